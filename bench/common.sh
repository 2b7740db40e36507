# Shared steps of the whole-process benchmarks; sourced from the repository's root.

# bench_build TARGET WHAT: installs what is missing and builds TARGET in build/bench as a
# Release build, with BUILD_JOBS jobs (default: the core count).
bench_build() {
  scripts/setup >/dev/null
  echo "bench: building $2 (Release)"
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASINO_TESTS=OFF -DCASINO_BENCH=ON >/dev/null
  cmake --build build/bench --parallel "${BUILD_JOBS:-$(nproc)}" --target "$1" >/dev/null ||
    { echo "bench: the Release build failed" >&2; exit 1; }
}

# bench_work NAME: a scratch folder in $work, removed when the script ends.
bench_work() {
  work=$(mktemp -d "/tmp/casino-$1-bench-XXXXXX")
  trap 'rm -rf "$work"' EXIT
}
