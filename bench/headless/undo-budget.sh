#!/usr/bin/env bash
# Peak memory of a long command list on the benchmark level (1,000,000 vertices): the undo
# history keeps to its budget, so 100 pivots cost about what a few do.
#   undo-budget.sh <norvak> [pairs]
set -euo pipefail
norvak=$1 pairs=${2:-50}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
node "$here/make-level.mjs" "$work/level.glb" >/dev/null
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
commands=()
for _ in $(seq 1 "$pairs"); do commands+=(pivot bottom pivot top); done
loaded=$(peak "$norvak" "$work/level.glb")
one=$(peak "$norvak" "$work/level.glb" --answer apply-to-all pivot bottom)
long=$(peak "$norvak" "$work/level.glb" --answer apply-to-all "${commands[@]}")
echo "peak RSS: loaded $((loaded / 1024)) MB; one pivot $((one / 1024)) MB; $((2 * pairs)) pivots $((long / 1024)) MB" \
  "(undo budget ${NORVAK_UNDO_BUFFER_SIZE:-256} MB)"
