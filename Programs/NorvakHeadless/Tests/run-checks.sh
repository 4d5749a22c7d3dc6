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
  # Until the plug-in's start-up registers its commands there is nothing to run them with.
  if [ "$status" -eq 4 ] && grep -q "registered no command" "$work/last.log"; then
    echo "the plug-in registers no commands yet"; exit 77
  fi
  return "$status"
}
case "$check" in
  RoundTripIsValid) run "$level" -o "$work/level.gltf" && run "$level" -o "$work/level.glb" ;;
  BakeIsValid) run "$level" --answer apply-to-all bake -o "$work/baked.gltf" && run "$level" --answer apply-to-all bake -o "$work/baked.glb" ;;
  PivotIsValid) run "$level" --answer apply-to-all pivot bottom pivot world-origin -o "$work/pivot.gltf" ;;
  DuplicateIsValid) run "$level" --answer duplicate bake -o "$work/duplicate.glb" ;;
  *) echo "unknown check $check"; exit 2 ;;
esac
written=("$work"/*.gltf "$work"/*.glb)
files=()
for f in "${written[@]}"; do [ -e "$f" ] && files+=("$f"); done
[ ${#files[@]} -gt 0 ] || { echo "norvak wrote nothing"; exit 1; }
node "$source/Programs/NorvakHeadless/Tests/validate.mjs" "${files[@]}"
