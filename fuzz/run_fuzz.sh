#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs the
# package fuzzer for a while, seeded with the real sample files.
#   fuzz/run_fuzz.sh [SECONDS] [TARGET]   (default 600, package_fuzzer)
# TARGET is package_fuzzer (ZIP layer) or document_fuzzer (whole open and
# serialise).
# Findings land in fuzz/artifacts/ (crash-*, leak-*, oom-*, timeout-*); the
# grown corpus is kept in fuzz/corpus/package/. Not part of CI.
#
# g++ 12's <expected> needs the C++20 concepts level that clang announces
# only from version 19, although clang 16 implements what it uses; the
# script therefore takes clang 16 and raises the announced level.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
target=${2:-package_fuzzer}
samples=${OFD_SAMPLES_DIR:-$repo/../shared/samples}
build=$repo/build-fuzz

if ! command -v clang++-16 >/dev/null || [[ ! -d /usr/lib/llvm-16/lib/clang/16/lib/linux ]]; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    clang-16 libclang-rt-16-dev >/dev/null
fi

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
flags+=" -fsanitize=fuzzer-no-link -D__cpp_concepts=202002L -Wno-macro-redefined"
cmake -S "$repo" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DOFD_BUILD_FUZZ=ON -DOFD_BUILD_BENCH=OFF -DOFD_BUILD_E2E=OFF \
  -DOFD_SAMPLES_DIR="$samples" >/dev/null
cmake --build "$build" --target "$target"

corpus=$repo/fuzz/corpus/${target%_fuzzer}
artifacts=$repo/fuzz/artifacts
mkdir -p "$corpus" "$artifacts"
# The default bounds let one input expand to 1 GiB; the RSS limit leaves room
# for that plus the sanitizers' own memory.
export LSAN_OPTIONS="suppressions=$repo/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$build/fuzz/$target" "$corpus" "$samples" \
  -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=1048576 -timeout=30 \
  -artifact_prefix="$artifacts/" -print_final_stats=1
