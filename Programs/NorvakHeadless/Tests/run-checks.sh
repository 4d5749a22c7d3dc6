#!/usr/bin/env bash
# One end-to-end check: runs norvak on the example level and validates every file it wrote.
#   run-checks.sh <check> <norvak> <source dir> <work dir>
set -euo pipefail
check=$1 norvak=$2 source=$3 work=$4
if [ ! -d "$source/node_modules/gltf-validator" ]; then
  echo "gltf-validator is not installed (run npm ci in $source)"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
level="$source/examples/level.gltf"
run() {
  echo "+ norvak $*"
  local status=0
  "$norvak" "$@" 2>&1 | tee "$work/last.log" || status=${PIPESTATUS[0]}
  return "$status"
}
case "$check" in
  RoundTripIsValid) run "$level" -o "$work/level.gltf" && run "$level" -o "$work/level.glb" ;;
  BakeIsValid) run "$level" --answer apply-to-all bake -o "$work/baked.gltf" && run "$level" --answer apply-to-all bake -o "$work/baked.glb" ;;
  PivotIsValid) run "$level" --answer apply-to-all pivot bottom pivot world-origin -o "$work/pivot.gltf" ;;
  DuplicateIsValid) run "$level" --answer duplicate bake -o "$work/duplicate.glb" ;;
  # The chords reach the commands through the Slate application; undo then redo must give back
  # exactly what the bake wrote, and the menu must list the bake with its chord.
  ChordMenuUndoRedo)
    run "$level" --answer duplicate bake -o "$work/bake.glb"
    run "$level" --answer duplicate press "Ctrl+Shift+B" menu undo redo -o "$work/chord.glb"
    log="$work/last.log"
    grep -q "^  handled" "$log" || { echo "the chord was not handled"; exit 1; }
    grep -Eq "^ +Bake Transform +Ctrl\+Shift\+B" "$log" || { echo "the menu lacks Bake Transform with its chord"; exit 1; }
    grep -q "^> undo: Bake Transform" "$log" || { echo "undo did not name the bake"; exit 1; }
    grep -q "^> redo: Bake Transform" "$log" || { echo "redo did not name the bake"; exit 1; }
    cmp "$work/bake.glb" "$work/chord.glb" || { echo "undo and redo did not give back the bake"; exit 1; }
    # A pivot chord does what its command does.
    run "$level" pivot bottom -o "$work/pivot.glb"
    run "$level" press "Ctrl+NumPad7" -o "$work/pivot-chord.glb"
    cmp "$work/pivot.glb" "$work/pivot-chord.glb" || { echo "Ctrl+NumPad7 did not move the pivot to the bottom"; exit 1; }
    ;;
  # Levels compressed by glTF-Transform read as the original: the same world positions within
  # the compression's quantisation, written uncompressed; a bake of each validates.
  CompressedLevels)
    mkdir -p "$work/in"
    transform="$source/node_modules/.bin/gltf-transform"
    "$transform" draco "$level" "$work/in/draco.glb" >/dev/null
    "$transform" meshopt "$level" "$work/in/meshopt.glb" >/dev/null
    for kind in draco meshopt; do
      run "$work/in/$kind.glb" -o "$work/$kind.glb"
      grep -q "decoded; written uncompressed" "$work/last.log" || { echo "$kind: no word of the decoding"; exit 1; }
      run "$work/in/$kind.glb" --answer duplicate bake -o "$work/$kind-baked.glb"
    done
    run "$level" --answer duplicate bake -o "$work/plain-baked.glb"
    node "$source/Programs/NorvakHeadless/Tests/compare-world.mjs" "$level" "$work/draco.glb" "$work/meshopt.glb"
    # Draco keeps the node tree, so its bake must match the original's.
    node "$source/Programs/NorvakHeadless/Tests/compare-world.mjs" "$work/plain-baked.glb" "$work/draco-baked.glb"
    ;;
  *) echo "unknown check $check"; exit 2 ;;
esac
written=("$work"/*.gltf "$work"/*.glb)
files=()
for f in "${written[@]}"; do [ -e "$f" ] && files+=("$f"); done
[ ${#files[@]} -gt 0 ] || { echo "norvak wrote nothing"; exit 1; }
node "$source/Programs/NorvakHeadless/Tests/validate.mjs" "${files[@]}"
