#!/usr/bin/env bash
# Builds the read-path fuzz target (the clang preset's tree, that target alone) and runs it on
# a seed corpus made from examples/ and small generated levels.
#   scripts/fuzz.sh            a bounded smoke run of a fixed number of inputs (CI)
#   scripts/fuzz.sh 3600       fuzz for that many seconds on 2 workers; findings go to
#                              build/clang/fuzz/artifacts, new inputs to build/clang/fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset clang >/dev/null
cmake --build --preset clang -j "${JOBS:-$(nproc)}" --target NorvakReadFuzzer norvak
work=build/clang/fuzz
mkdir -p "$work/corpus" "$work/artifacts"
Programs/NorvakHeadless/Fuzz/make-corpus.sh build/clang/bin/norvak "$PWD" "$work/seed" >/dev/null
options=(-dict=Programs/NorvakHeadless/Fuzz/gltf.dict -artifact_prefix="$work/artifacts/" -rss_limit_mb=3072)
# A small quarantine keeps a long run's memory flat; leaks are still reported.
export ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ $# -eq 0 ]; then
  build/clang/bin/NorvakReadFuzzer "${options[@]}" -seed=1 -runs="${FUZZ_RUNS:-3000}" "$work/corpus" "$work/seed"
else
  build/clang/bin/NorvakReadFuzzer "${options[@]}" -fork=2 -ignore_crashes=1 -max_total_time="$1" "$work/corpus" "$work/seed"
  ls "$work/artifacts"
fi
