#!/usr/bin/env bash
# The main job on the shipped example level: sets up the machine, builds, then runs the headless
# editor with the plug-in on examples/level.gltf — bake every static mesh actor (a shared mesh
# gets a "_Baked" duplicate), move Pillar's pivot to its bottom, show the actor context menu,
# undo and redo the pivot — and writes the result to build/example/level_baked.gltf, the run's
# report to build/example/level_baked.json and the before/after page to build/example/level_baked.html.
#   scripts/run-example.sh [extra norvak arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target norvak NorvakTransform

mkdir -p build/example
set -x
build/default/bin/norvak examples/level.gltf \
  --answer duplicate bake \
  --select Pillar pivot bottom \
  menu undo redo \
  -o build/example/level_baked.gltf \
  --report build/example/level_baked.json \
  --html build/example/level_baked.html "$@"
