#!/usr/bin/env bash
# Builds one libFuzzer target (fuzz/build_fuzz.sh) and runs it for a while,
# seeded with the real sample files.
#   fuzz/run_fuzz.sh [SECONDS] [TARGET]   (default 600, package_fuzzer)
# TARGET is package_fuzzer (ZIP layer), document_fuzzer (whole open, render
# and serialise) or save_fuzzer (open, edit, save through the archive
# writer, open again).
# Findings land in fuzz/artifacts/ (crash-*, leak-*, oom-*, timeout-*) and
# make the run fail; the grown corpus is kept in fuzz/corpus/TARGET/.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
target=${2:-package_fuzzer}
samples=$(bash "$repo/scripts/samples_dir")
build=${FUZZ_BUILD_DIR:-$repo/build-fuzz}

bash "$repo/fuzz/build_fuzz.sh" "$target"

corpus=$repo/fuzz/corpus/${target%_fuzzer}
artifacts=$repo/fuzz/artifacts
mkdir -p "$corpus" "$artifacts"
# The targets bound what an input may inflate to (fuzz_limits.h), so the
# default RSS limit leaves room for the sanitizers' own memory. The length
# bound takes every sample whole as a seed.
# The sanitizers name functions and lines in their reports through LLVM
# 16's symbolizer, which Debian keeps out of PATH.
export PATH="/usr/lib/llvm-16/bin:$PATH"
export LSAN_OPTIONS="suppressions=$repo/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$build/fuzz/$target" "$corpus" "$samples" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=5242880 -timeout=30 \
  -artifact_prefix="$artifacts/" -print_final_stats=1
