#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite with CTest.
#   scripts/test.sh          normal build (build/default)
#   scripts/test.sh asan     AddressSanitizer + UndefinedBehaviorSanitizer build (build/asan)
#   scripts/test.sh clang    the same sanitizers, built by clang++ (build/clang)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
jobs="${JOBS:-$(nproc)}"

scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
