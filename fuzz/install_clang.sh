#!/usr/bin/env bash
# Installs clang 16 with its sanitizer and libFuzzer runtimes, and LLVM 16's
# symbolizer that names functions and lines in their reports, where they are
# missing (Debian 12 has them in its main archive). The fuzz targets need
# clang 16: Debian's default clang 14 cannot compile the code
# (std::expected). Idempotent: does nothing when all are there.
set -euo pipefail

if command -v clang++-16 >/dev/null && [[ -d /usr/lib/llvm-16/lib/clang/16/lib/linux ]] &&
  [[ -x /usr/lib/llvm-16/bin/llvm-symbolizer ]]; then
  exit 0
fi
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "fuzz: installing clang-16 libclang-rt-16-dev llvm-16"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
  clang-16 libclang-rt-16-dev llvm-16 >/dev/null
