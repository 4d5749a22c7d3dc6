// Writes a small level (one .gltf, buffers embedded) in which every way a run can skip or
// approximate happens at least once, for the pipeline checks:
//   node make-pipeline-level.mjs <out.gltf> [variant]
// variant "plain" leaves out the nodes that are only there to be skipped (for the page).
import { writeFileSync } from 'node:fs';

const out = process.argv[2];
const plain = process.argv[3] === 'plain';
const chunks = [];
let length = 0;
const bufferViews = [];
const accessors = [];

function add(array, type, componentType, extra = {}) {
  const bytes = Buffer.from(array.buffer, array.byteOffset, array.byteLength);
  const padding = (4 - (length % 4)) % 4;
  if (padding) { chunks.push(Buffer.alloc(padding)); length += padding; }
  bufferViews.push({ buffer: 0, byteOffset: length, byteLength: bytes.length });
  chunks.push(bytes);
  length += bytes.length;
  const size = { SCALAR: 1, VEC3: 3, VEC4: 4 }[type];
  accessors.push({ bufferView: bufferViews.length - 1, componentType, count: array.length / size, type, ...extra });
  return accessors.length - 1;
}

function box(hx, hy, hz) {
  const p = [];
  for (const z of [-hz, hz]) for (const y of [-hy, hy]) for (const x of [-hx, hx]) p.push(x, y, z);
  const idx = [0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5];
  const positions = add(new Float32Array(p), 'VEC3', 5126, { min: [-hx, -hy, -hz], max: [hx, hy, hz] });
  const indices = add(new Uint16Array(idx), 'SCALAR', 5123);
  return { positions, indices, count: 8 };
}

function mesh(name, hx, hy, hz, skinned) {
  const b = box(hx, hy, hz);
  const attributes = { POSITION: b.positions };
  if (skinned) {
    attributes.JOINTS_0 = add(new Uint8Array(b.count * 4), 'VEC4', 5121);
    attributes.WEIGHTS_0 = add(new Float32Array(Array.from({ length: b.count }, () => [1, 0, 0, 0]).flat()), 'VEC4', 5126);
  }
  return { name, primitives: [{ attributes, indices: b.indices }] };
}

function quat(axis, degrees) {
  const h = (degrees * Math.PI) / 360, s = Math.sin(h), l = Math.hypot(...axis);
  return [axis[0] / l * s, axis[1] / l * s, axis[2] / l * s, Math.cos(h)];
}

const meshes = [
  mesh('SM_Box', 0.5, 0.5, 0.5),        // 0: shared by two actors
  mesh('SM_Post', 0.2, 1, 0.2),         // 1: with a rotated socket, a sphere and a capsule
  mesh('USP_SM_Post_00', 0.3, 0.3, 0.3),
  mesh('UCP_SM_Post_00', 0.2, 1, 0.2),
  mesh('SM_Skin', 0.3, 0.3, 0.3, true), // 4: skinned
  mesh('SM_Leaf', 0.2, 0.2, 0.2),       // 5: under a sheared node, and under a rotated, squashed parent
  mesh('SM_Trunk', 0.4, 0.4, 0.4),      // 6
];

const nodes = [];
const scene = [];
function node(n, root = true) { nodes.push(n); if (root) scene.push(nodes.length - 1); return nodes.length - 1; }

// The shared box: one copy turned, one squashed, so the selection asks for two shapes.
node({ name: 'Box_A', mesh: 0, translation: [-3, 0.5, 0], rotation: quat([0, 1, 0], 35), scale: [2, 2, 2] });
node({ name: 'Box_B', mesh: 0, translation: [-1, 0.5, 0], rotation: quat([1, 0, 0], 20), scale: [1, 0.5, 1.5] });
// A post turned and stretched: its rotated socket and its sphere and capsule can only be approximated.
const socket = node({ name: 'SOCKET_Top', translation: [0, 1, 0], rotation: quat([0, 0, 1], 30) }, false);
const sphere = node({ name: 'USP_SM_Post_00', mesh: 2, translation: [0, 0.8, 0] }, false);
const capsule = node({ name: 'UCP_SM_Post_00', mesh: 3 }, false);
node({ name: 'Post', mesh: 1, translation: [1.5, 1, 0], rotation: quat([0, 1, 0], 40), scale: [1, 2, 0.5], children: [socket, sphere, capsule] });
if (!plain) {
  // A parent turned and squashed: its child cannot keep an unsheared transform once baked.
  const leaf = node({ name: 'Leaf', mesh: 5, translation: [0, 1, 0], rotation: quat([0, 0, 1], 25) }, false);
  node({ name: 'Trunk', mesh: 6, translation: [3.5, 0.4, 0], rotation: quat([0, 1, 0], 30), scale: [1, 3, 1], children: [leaf] });
  // Skinned: kept as it is.
  const bone = node({ name: 'Bone', translation: [0, 0, 3] });
  node({ name: 'Skinned', mesh: 4, skin: 0, translation: [0, 0.3, 3] });
  // A matrix with shear, and a mesh below it: both kept as they are.
  const underShear = node({ name: 'UnderShear', mesh: 5, translation: [0, 1, 0] }, false);
  node({ name: 'Sheared', mesh: 5, matrix: [1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, -3, 0.2, 3, 1], children: [underShear] });
  // Instanced: the plug-in leaves instanced components alone.
  const offsets = add(new Float32Array([0, 0, 0, 0.8, 0, 0, 1.6, 0, 0]), 'VEC3', 5126);
  node({ name: 'Fence', mesh: 6, translation: [-3, 0.4, -3], extensions: { EXT_mesh_gpu_instancing: { attributes: { TRANSLATION: offsets } } } });
  globalThis.skins = [{ joints: [bone] }];
}

const binary = Buffer.concat(chunks);
const gltf = {
  asset: { version: '2.0', generator: 'NorvakTransform make-pipeline-level.mjs' },
  extensionsUsed: plain ? undefined : ['EXT_mesh_gpu_instancing'],
  scene: 0,
  scenes: [{ nodes: scene }],
  nodes,
  meshes,
  skins: globalThis.skins,
  accessors,
  bufferViews,
  buffers: [{ byteLength: binary.length, uri: `data:application/octet-stream;base64,${binary.toString('base64')}` }],
};
writeFileSync(out, JSON.stringify(gltf, null, 1) + '\n');
