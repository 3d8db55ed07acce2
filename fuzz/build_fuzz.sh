#!/usr/bin/env bash
# Builds libFuzzer targets with clang 16, AddressSanitizer and UBSan into
# build-fuzz/ (or $FUZZ_BUILD_DIR), installing clang 16 first if missing.
#   fuzz/build_fuzz.sh [TARGET...]   (default: every target)
# $FUZZ_BUILD_JOBS bounds the parallel jobs (default: every processor).
#
# g++ 12's <expected> needs the C++20 concepts level that clang announces
# only from version 19, although clang 16 implements what it uses; the
# build therefore takes clang 16 and raises the announced level.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$repo/build-fuzz}
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(package_fuzzer document_fuzzer save_fuzzer); fi

bash "$repo/fuzz/install_clang.sh"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
flags+=" -fsanitize=fuzzer-no-link -D__cpp_concepts=202002L -Wno-macro-redefined"
cmake -S "$repo" -B "$build" -G Ninja "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DOFD_BUILD_FUZZ=ON -DOFD_BUILD_BENCH=OFF -DOFD_BUILD_E2E=OFF \
  -DOFD_SAMPLES_DIR="$(bash "$repo/scripts/samples_dir")" >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "${FUZZ_BUILD_JOBS:-$(nproc)}"
