#!/usr/bin/env bash
# Builds both libFuzzer targets with clang 16 into build-fuzz-check/ (or
# $FUZZ_BUILD_DIR) without running them, so that CI notices when they stop
# compiling. Unoptimised and without the sanitizers that run_fuzz.sh adds:
# this checks that the code builds, quickly. Does nothing, with one line,
# where clang 16 is not installed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$repo/build-fuzz-check}

if ! command -v clang++-16 >/dev/null; then
  echo "fuzz targets not built: clang++-16 is not installed"
  exit 0
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# See run_fuzz.sh for the announced concepts level.
flags="-O0 -g0 -fsanitize=fuzzer-no-link -D__cpp_concepts=202002L -Wno-macro-redefined"
cmake -S "$repo" -B "$build" -G Ninja "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DOFD_BUILD_FUZZ=ON -DOFD_BUILD_BENCH=OFF -DOFD_BUILD_E2E=OFF \
  -DOFD_SAMPLES_DIR="${OFD_SAMPLES_DIR:-$repo/../shared/samples}" >/dev/null
cmake --build "$build" --target package_fuzzer document_fuzzer -j "${FUZZ_BUILD_JOBS:-$(nproc)}"
