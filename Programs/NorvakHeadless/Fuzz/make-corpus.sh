#!/usr/bin/env bash
# Writes the fuzz target's seed corpus: the example level as .gltf and .glb, the same level
# compressed and quantised by glTF-Transform, a few small levels made here, and the inputs
# earlier runs found (regressions/).
#   make-corpus.sh <norvak> <source dir> <out dir>
set -euo pipefail
norvak=$1 source=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything as one self-contained file: the target reads its input alone.
cp "$source/examples/level.gltf" "$out/example.gltf"
"$norvak" "$source/examples/level.gltf" -o "$work/example.glb" >/dev/null
cp "$work/example.glb" "$out/example.glb"
"$norvak" "$source/examples/level.gltf" --answer duplicate bake -o "$work/baked.glb" >/dev/null </dev/null
cp "$work/baked.glb" "$out/baked.glb"

transform="$source/node_modules/.bin/gltf-transform"
if [ -x "$transform" ]; then
  for step in draco meshopt quantize weld; do
    "$transform" "$step" "$work/example.glb" "$out/$step.glb" >/dev/null 2>&1 || echo "gltf-transform $step failed; left out"
  done
fi

# Small levels that reach the rarer paths: sparse data, instancing, a matrix node, an
# embedded buffer, an animated node.
node --input-type=module - "$out" <<'JS'
import { writeFileSync } from 'node:fs';
const out = process.argv[2];
const positions = new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0]);
const indices = new Uint16Array([0, 1, 2, 2, 1, 3]);
const sparseIndex = new Uint8Array([1, 0, 0, 0]);
const sparseValue = new Float32Array([2, 0, 0]);
const instancing = new Float32Array([0, 0, 0, 5, 0, 0]);
const parts = [positions, indices, sparseIndex, sparseValue, instancing].map((a) => Buffer.from(a.buffer));
const views = []; let offset = 0;
for (const p of parts) { views.push({ buffer: 0, byteOffset: offset, byteLength: p.length }); offset += (p.length + 3) & ~3; }
const bin = Buffer.alloc(offset);
parts.forEach((p, i) => p.copy(bin, views[i].byteOffset));
const level = {
  asset: { version: '2.0' }, scene: 0,
  extensionsUsed: ['EXT_mesh_gpu_instancing', 'MSFT_lod'],
  scenes: [{ nodes: [0, 1, 2, 3] }],
  nodes: [
    { name: 'Quad', mesh: 0, rotation: [0, 0.7071068, 0, 0.7071068], scale: [2, 1, 1], children: [4], extensions: { MSFT_lod: { ids: [5] } } },
    { name: 'Sparse', mesh: 1, matrix: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1] },
    { name: 'Many', mesh: 0, extensions: { EXT_mesh_gpu_instancing: { attributes: { TRANSLATION: 3 } } } },
    { name: 'Spin', mesh: 0, translation: [0, 2, 0] },
    { name: 'UBX_Quad_00', mesh: 0 },
    { name: 'Quad_LOD1', mesh: 1 },
  ],
  meshes: [
    { name: 'Quad', primitives: [{ attributes: { POSITION: 0 }, indices: 1 }] },
    { name: 'Moved', primitives: [{ attributes: { POSITION: 2 } }] },
  ],
  accessors: [
    { bufferView: 0, componentType: 5126, count: 4, type: 'VEC3', min: [0, 0, 0], max: [1, 1, 0] },
    { bufferView: 1, componentType: 5123, count: 6, type: 'SCALAR' },
    { componentType: 5126, count: 3, type: 'VEC3', sparse: { count: 1, indices: { bufferView: 2, componentType: 5121 }, values: { bufferView: 3 } } },
    { bufferView: 4, componentType: 5126, count: 2, type: 'VEC3' },
    { bufferView: 0, componentType: 5126, count: 2, type: 'SCALAR' },
  ],
  bufferViews: views,
  buffers: [{ byteLength: bin.length, uri: 'data:application/octet-stream;base64,' + bin.toString('base64') }],
  animations: [{ samplers: [{ input: 4, output: 4 }], channels: [{ sampler: 0, target: { node: 3, path: 'weights' } }] }],
};
writeFileSync(`${out}/features.gltf`, JSON.stringify(level));
JS

if [ -d "$source/Programs/NorvakHeadless/Fuzz/regressions" ]; then
  cp "$source/Programs/NorvakHeadless/Fuzz/regressions/"* "$out/" 2>/dev/null || true
fi
echo "corpus: $(ls "$out" | wc -l) files in $out"
