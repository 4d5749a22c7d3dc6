// Writes a benchmark level as .glb, in one of two shapes:
//   node make-level.mjs <out.glb>
//     16 wavy grids of 250 x 250 vertices (1,000,000 vertices in all, with normals, UVs and
//     32-bit indices), placed by 24 nodes with rotations and non-uniform scales; meshes 0-7 are
//     each shared by two nodes.
//   node make-level.mjs <out.glb> --actors <N>
//     a flat level of N nodes (a multiple of 10): N / 10 grids of 10 x 10 vertices, each used
//     by ten nodes at ten different rotations and scales, so every mesh is asked to take ten
//     shapes.
import { writeFileSync } from 'node:fs';

const out = process.argv[2] ?? 'bench-level.glb';
const actorsFlag = process.argv.indexOf('--actors');
const actors = actorsFlag > 0 ? Number(process.argv[actorsFlag + 1]) : 0;
if (actorsFlag > 0 && !(Number.isInteger(actors) && actors > 0 && actors % 10 === 0)) {
  console.error('make-level: --actors takes a positive multiple of 10');
  process.exit(1);
}
const side = actors ? 10 : 250;
const numMeshes = actors ? actors / 10 : 16;
const chunks = [];
let length = 0;
const bufferViews = [];
const accessors = [];

function add(array, target, extra) {
  const bytes = Buffer.from(array.buffer, array.byteOffset, array.byteLength);
  bufferViews.push({ buffer: 0, byteOffset: length, byteLength: bytes.length, target });
  chunks.push(bytes);
  length += bytes.length;
  accessors.push({ bufferView: bufferViews.length - 1, ...extra });
  return accessors.length - 1;
}

const meshes = [];
for (let m = 0; m < numMeshes; ++m) {
  const count = side * side;
  const positions = new Float32Array(count * 3);
  const normals = new Float32Array(count * 3);
  const uvs = new Float32Array(count * 2);
  const min = [Infinity, Infinity, Infinity];
  const max = [-Infinity, -Infinity, -Infinity];
  for (let j = 0; j < side; ++j) {
    for (let i = 0; i < side; ++i) {
      const v = j * side + i;
      const x = i / (side - 1) - 0.5, z = j / (side - 1) - 0.5;
      const y = 0.05 * Math.sin(8 * x + m) * Math.cos(6 * z);
      positions.set([x, y, z], v * 3);
      const nx = -0.05 * 8 * Math.cos(8 * x + m) * Math.cos(6 * z), nz = 0.05 * 6 * Math.sin(8 * x + m) * Math.sin(6 * z);
      const l = Math.hypot(nx, 1, nz);
      normals.set([nx / l, 1 / l, nz / l], v * 3);
      uvs.set([i / (side - 1), j / (side - 1)], v * 2);
      for (let k = 0; k < 3; ++k) { min[k] = Math.min(min[k], positions[v * 3 + k]); max[k] = Math.max(max[k], positions[v * 3 + k]); }
    }
  }
  const indices = new Uint32Array((side - 1) * (side - 1) * 6);
  let n = 0;
  for (let j = 0; j < side - 1; ++j) {
    for (let i = 0; i < side - 1; ++i) {
      const a = j * side + i, b = a + 1, c = a + side, d = c + 1;
      indices.set([a, c, b, b, c, d], n);
      n += 6;
    }
  }
  meshes.push({
    name: `Grid_${m}`,
    primitives: [{
      attributes: {
        POSITION: add(positions, 34962, { componentType: 5126, count, type: 'VEC3', min, max }),
        NORMAL: add(normals, 34962, { componentType: 5126, count, type: 'VEC3' }),
        TEXCOORD_0: add(uvs, 34962, { componentType: 5126, count, type: 'VEC2' }),
      },
      indices: add(indices, 34963, { componentType: 5125, count: indices.length, type: 'SCALAR' }),
    }],
  });
}

function rotation(degrees, k) {
  const angle = degrees * Math.PI / 180, axis = [Math.sin(k), 1, Math.cos(k)];
  const l = Math.hypot(...axis), s = Math.sin(angle / 2);
  return [axis[0] / l * s, axis[1] / l * s, axis[2] / l * s, Math.cos(angle / 2)];
}

const nodes = [];
if (actors) {
  const row = Math.ceil(Math.sqrt(actors));
  for (let k = 0; k < actors; ++k) {
    const mesh = Math.floor(k / 10), shape = k % 10;
    nodes.push({
      name: `Prop_${k}`, mesh,
      translation: [(k % row) * 2, 0, Math.floor(k / row) * 2],
      rotation: rotation(shape * 36 + 5, mesh),
      scale: [1 + (shape % 3) * 0.5, 1 + (shape % 2) * 0.25, 1 + (shape % 5) * 0.1],
    });
  }
} else {
  for (let k = 0; k < 24; ++k) {
    nodes.push({
      name: `Tile_${k}`, mesh: k < 16 ? k : k - 16,
      translation: [(k % 6) * 2, 0, Math.floor(k / 6) * 2],
      rotation: rotation(k * 37, k),
      scale: [1 + (k % 3) * 0.5, 1, 1 + (k % 2)],
    });
  }
}

const json = {
  asset: { version: '2.0', generator: 'NorvakTransform bench/headless/make-level.mjs' },
  scene: 0, scenes: [{ nodes: nodes.map((_, i) => i) }], nodes, meshes, accessors, bufferViews,
  buffers: [{ byteLength: length }],
};
const bin = Buffer.concat(chunks);
const jsonBytes = Buffer.from(JSON.stringify(json));
const jsonPadded = Buffer.concat([jsonBytes, Buffer.alloc((4 - (jsonBytes.length % 4)) % 4, 0x20)]);
const binPadded = Buffer.concat([bin, Buffer.alloc((4 - (bin.length % 4)) % 4)]);
const header = Buffer.alloc(12);
header.writeUInt32LE(0x46546c67, 0); header.writeUInt32LE(2, 4);
header.writeUInt32LE(12 + 8 + jsonPadded.length + 8 + binPadded.length, 8);
const chunk = (type, data) => { const h = Buffer.alloc(8); h.writeUInt32LE(data.length, 0); h.writeUInt32LE(type, 4); return Buffer.concat([h, data]); };
writeFileSync(out, Buffer.concat([header, chunk(0x4e4f534a, jsonPadded), chunk(0x004e4942, binPadded)]));
console.log(`wrote ${out}: ${numMeshes * side * side} vertices in ${numMeshes} meshes, ${nodes.length} nodes`);
