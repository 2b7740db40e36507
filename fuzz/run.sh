#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 60 s; the first
# argument changes it). The corpus grows in build/fuzz/corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; nothing to do" >&2
  exit 0
fi
CXX=clang++ cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/fuzz >/dev/null
for target in fuzz_form_body; do
  mkdir -p "build/fuzz/corpus/$target"
  echo "fuzz: $target for ${seconds}s"
  "build/fuzz/$target" -max_total_time="$seconds" -max_len=17000 "build/fuzz/corpus/$target"
done
