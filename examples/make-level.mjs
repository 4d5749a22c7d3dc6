// Writes level.gltf and level.bin, the sample level the main job runs on. Each part is here to
// exercise one rule of the import and export; the comment beside it says which.
//   node examples/make-level.mjs
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const chunks = [];
let byteLength = 0;
const bufferViews = [];
const accessors = [];

function addView(bytes, target) {
  const padding = (4 - (byteLength % 4)) % 4;
  if (padding) { chunks.push(Buffer.alloc(padding)); byteLength += padding; }
  bufferViews.push({ buffer: 0, byteOffset: byteLength, byteLength: bytes.length, target });
  chunks.push(Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength));
  byteLength += bytes.length;
  return bufferViews.length - 1;
}

function addAccessor(values, type, componentType, target) {
  const size = { SCALAR: 1, VEC2: 2, VEC3: 3, VEC4: 4 }[type];
  const array = componentType === 5126 ? new Float32Array(values)
    : componentType === 5125 ? new Uint32Array(values) : new Uint16Array(values);
  const accessor = { bufferView: addView(new Uint8Array(array.buffer), target), componentType, count: values.length / size, type };
  if (type === 'VEC3' && target === 34962 && accessors.length >= 0) {
    const min = [Infinity, Infinity, Infinity], max = [-Infinity, -Infinity, -Infinity];
    for (let i = 0; i < values.length; i += 3) {
      for (let k = 0; k < 3; ++k) { min[k] = Math.min(min[k], array[i + k]); max[k] = Math.max(max[k], array[i + k]); }
    }
    accessor.min = min; accessor.max = max;
  }
  if (type === 'SCALAR' && target === undefined) {
    accessor.min = [Math.min(...array)]; accessor.max = [Math.max(...array)];
  }
  accessors.push(accessor);
  return accessors.length - 1;
}

const positions = (v) => addAccessor(v, 'VEC3', 5126, 34962);
const vec3 = (v) => addAccessor(v, 'VEC3', 5126, 34962);
const vec4 = (v) => addAccessor(v, 'VEC4', 5126, 34962);
const vec2 = (v) => addAccessor(v, 'VEC2', 5126, 34962);
const indices16 = (v) => addAccessor(v, 'SCALAR', 5123, 34963);
const indices32 = (v) => addAccessor(v, 'SCALAR', 5125, 34963);

// A box with one quad per face, counter-clockwise seen from outside; optionally the +Y face in
// its own list so that it can be a second primitive.
function box(hx, hy, hz, splitTop) {
  const faces = [
    { n: [1, 0, 0], u: [0, 0, -1], v: [0, 1, 0] }, { n: [-1, 0, 0], u: [0, 0, 1], v: [0, 1, 0] },
    { n: [0, 1, 0], u: [1, 0, 0], v: [0, 0, -1] }, { n: [0, -1, 0], u: [1, 0, 0], v: [0, 0, 1] },
    { n: [0, 0, 1], u: [1, 0, 0], v: [0, 1, 0] }, { n: [0, 0, -1], u: [-1, 0, 0], v: [0, 1, 0] },
  ];
  const p = [], n = [], t = [], uv = [], c = [], rest = [], top = [];
  faces.forEach((f, index) => {
    const base = p.length / 3;
    for (const [su, sv] of [[-1, -1], [1, -1], [1, 1], [-1, 1]]) {
      const q = [0, 1, 2].map((k) => f.n[k] + su * f.u[k] + sv * f.v[k]);
      p.push(q[0] * hx, q[1] * hy, q[2] * hz);
      n.push(...f.n);
      t.push(...f.u, 1);
      uv.push((su + 1) / 2, (1 - sv) / 2);
      c.push(0.5 + 0.5 * f.n[0], 0.5 + 0.5 * f.n[1], 0.5 + 0.5 * f.n[2], 1);
    }
    const list = splitTop && index === 2 ? top : rest;
    list.push(base, base + 1, base + 2, base, base + 2, base + 3);
  });
  return { p, n, t, uv, c, rest, top };
}

// A six-sided prism along +Y with caps; with a non-uniform, mirrored scale its normals and
// winding show whether the bake keeps them consistent.
function prism(radius, height) {
  const p = [], n = [], uv = [], idx = [];
  const sides = 6;
  for (let i = 0; i < sides; ++i) {
    const a0 = (2 * Math.PI * i) / sides, a1 = (2 * Math.PI * (i + 1)) / sides;
    const base = p.length / 3;
    const mid = (a0 + a1) / 2;
    for (const [a, y] of [[a0, 0], [a1, 0], [a1, height], [a0, height]]) {
      p.push(radius * Math.sin(a), y, radius * Math.cos(a));
      n.push(Math.sin(mid), 0, Math.cos(mid));
      uv.push(a / (2 * Math.PI), y / height);
    }
    idx.push(base, base + 1, base + 2, base, base + 2, base + 3);
  }
  for (const [y, ny] of [[0, -1], [height, 1]]) {
    const center = p.length / 3;
    p.push(0, y, 0); n.push(0, ny, 0); uv.push(0.5, 0.5);
    for (let i = 0; i < sides; ++i) {
      const a = (2 * Math.PI * i) / sides;
      p.push(radius * Math.sin(a), y, radius * Math.cos(a)); n.push(0, ny, 0); uv.push(0.5 + 0.5 * Math.sin(a), 0.5 + 0.5 * Math.cos(a));
    }
    for (let i = 0; i < sides; ++i) {
      const a = center + 1 + i, b = center + 1 + ((i + 1) % sides);
      if (ny > 0) idx.push(center, a, b); else idx.push(center, b, a);
    }
  }
  return { p, n, uv, idx };
}

function hull(radius, height) {
  const p = [], idx = [];
  for (const y of [0, height]) for (let i = 0; i < 6; ++i) {
    const a = (2 * Math.PI * i) / 6; p.push(radius * Math.sin(a), y, radius * Math.cos(a));
  }
  for (let i = 0; i < 6; ++i) { const j = (i + 1) % 6; idx.push(i, j, 6 + j, i, 6 + j, 6 + i); }
  for (let i = 1; i < 5; ++i) { idx.push(0, i + 1, i); idx.push(6, 6 + i, 6 + i + 1); }
  return { p, idx };
}

function quat(axis, degrees) {
  const h = (degrees * Math.PI) / 360, s = Math.sin(h);
  const l = Math.hypot(...axis);
  return [axis[0] / l * s, axis[1] / l * s, axis[2] / l * s, Math.cos(h)];
}

const crate = box(0.5, 0.5, 0.5, true);
const crateLod = box(0.5, 0.5, 0.5, false);
const pillar = prism(0.4, 2);
const pillarHull = hull(0.45, 2);
const lamp = box(0.1, 0.2, 0.1, false);
const collisionBox = box(0.55, 0.55, 0.55, false);
const flag = { p: [0, 0, 0, 1, 0, 0, 1, 0.6, 0, 0, 0.6, 0], n: [0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1], idx: [0, 1, 2, 0, 2, 3] };

const crateAttributes = {
  POSITION: positions(crate.p), NORMAL: vec3(crate.n), TANGENT: vec4(crate.t),
  TEXCOORD_0: vec2(crate.uv), COLOR_0: vec4(crate.c),
};
const meshes = [
  // Two primitives: two polygon groups with their own materials.
  { name: 'SM_Crate', primitives: [
    { attributes: crateAttributes, indices: indices16(crate.rest), material: 0 },
    { attributes: crateAttributes, indices: indices16(crate.top), material: 1 },
  ] },
  { name: 'SM_Crate_LOD1', primitives: [{ attributes: { POSITION: positions(crateLod.p), NORMAL: vec3(crateLod.n), TEXCOORD_0: vec2(crateLod.uv) }, indices: indices16(crateLod.rest), material: 0 }] },
  // 32-bit indices, no tangents: the importer must not invent data it was not given.
  { name: 'SM_Pillar', primitives: [{ attributes: { POSITION: positions(pillar.p), NORMAL: vec3(pillar.n), TEXCOORD_0: vec2(pillar.uv) }, indices: indices32(pillar.idx), material: 2 }] },
  { name: 'SM_Lamp', primitives: [{ attributes: { POSITION: positions(lamp.p), NORMAL: vec3(lamp.n) }, indices: indices16(lamp.rest) }] },
  { name: 'UBX_SM_Crate_00', primitives: [{ attributes: { POSITION: positions(collisionBox.p) }, indices: indices16(collisionBox.rest) }] },
  { name: 'UCX_SM_Pillar_00', primitives: [{ attributes: { POSITION: positions(pillarHull.p) }, indices: indices16(pillarHull.idx) }] },
  { name: 'SM_Flag', primitives: [{ attributes: { POSITION: positions(flag.p), NORMAL: vec3(flag.n) }, indices: indices16(flag.idx), material: 0 }] },
];

const crateARotation = quat([0, 1, 0], 30);
const crateBRotation = quat([1, 1, 0], 45);
const nodes = [
  // 0: rotated, uniformly scaled, with a child actor, a socket, box collision and a second LOD.
  { name: 'Crate_A', mesh: 0, translation: [2, 0.5, 0], rotation: crateARotation, scale: [1.5, 1.5, 1.5], children: [1, 2, 3],
    extensions: { MSFT_lod: { ids: [7] } }, extras: { MSFT_screencoverage: [0.5, 0.2, 0.01], note: 'kept as it is' } },
  // 1: a socket of SM_Crate, in the mesh's own space.
  { name: 'SOCKET_Handle', translation: [0, 0.55, 0], rotation: quat([0, 0, 1], 90) },
  // 2: simple box collision of SM_Crate.
  { name: 'UBX_SM_Crate_00', mesh: 4 },
  // 3: a child actor; it must stay where it is when its parent is baked.
  { name: 'Lamp', mesh: 3, translation: [0, 0.7, 0.3] },
  // 4: the same mesh as Crate_A (shared), with a non-uniform scale under a rotation.
  { name: 'Crate_B', mesh: 0, translation: [-2, 0.5, 1], rotation: crateBRotation, scale: [1, 2, 0.5],
    extensions: { MSFT_lod: { ids: [8] } }, extras: { MSFT_screencoverage: [0.5, 0.2, 0.01] } },
  // 5: mirrored and non-uniform: the determinant is negative, so winding must flip in a bake.
  { name: 'Pillar', mesh: 2, translation: [0, 0, -3], rotation: quat([0, 1, 0], 20), scale: [-1, 1.5, 1], children: [6] },
  // 6: convex collision of SM_Pillar.
  { name: 'UCX_SM_Pillar_00', mesh: 5 },
  // 7, 8: the second LOD of each crate, outside the scene as MSFT_lod wants.
  { name: 'Crate_A_LOD1', mesh: 1, translation: [2, 0.5, 0], rotation: crateARotation, scale: [1.5, 1.5, 1.5] },
  { name: 'Crate_B_LOD1', mesh: 1, translation: [-2, 0.5, 1], rotation: crateBRotation, scale: [1, 2, 0.5] },
  // 9: animated: written back as it is and never offered to the commands.
  { name: 'Flag', mesh: 6, translation: [0, 2.2, -3] },
  // 10: a light, an extension the program does not understand.
  { name: 'Sun', rotation: quat([1, 0, 0], -60), extensions: { KHR_lights_punctual: { light: 0 } } },
];

const times = addAccessor([0, 1, 2], 'SCALAR', 5126, undefined);
const turns = addAccessor([...quat([0, 1, 0], 0), ...quat([0, 1, 0], 20), ...quat([0, 1, 0], 0)], 'VEC4', 5126, undefined);

// A 2x2 PNG, embedded: the image must come back byte for byte.
const png = 'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGNgYGD4z8DAwMDAxMDAAAAhBAEBqJ3V1QAAAABJRU5ErkJggg==';

const binary = Buffer.concat(chunks);
const gltf = {
  asset: { version: '2.0', generator: 'NorvakTransform examples/make-level.mjs' },
  extensionsUsed: ['MSFT_lod', 'KHR_lights_punctual', 'KHR_materials_emissive_strength'],
  extensions: { KHR_lights_punctual: { lights: [{ type: 'directional', name: 'SunLight', color: [1, 0.95, 0.9], intensity: 3 }] } },
  scene: 0,
  scenes: [{ name: 'Level', nodes: [0, 4, 5, 9, 10], extras: { author: 'NorvakTransform' } }],
  nodes,
  meshes,
  materials: [
    { name: 'Wood', pbrMetallicRoughness: { baseColorFactor: [0.6, 0.4, 0.2, 1], metallicFactor: 0, roughnessFactor: 0.8 } },
    { name: 'Lid', pbrMetallicRoughness: { baseColorFactor: [0.3, 0.2, 0.1, 1], metallicFactor: 0 }, emissiveFactor: [1, 0.5, 0],
      extensions: { KHR_materials_emissive_strength: { emissiveStrength: 2.5 } } },
    { name: 'Stone', pbrMetallicRoughness: { baseColorTexture: { index: 0 }, metallicFactor: 0.1, roughnessFactor: 0.9 }, doubleSided: true },
  ],
  textures: [{ source: 0, sampler: 0 }],
  samplers: [{ magFilter: 9728, minFilter: 9728 }],
  images: [{ name: 'Checker', uri: `data:image/png;base64,${png}` }],
  animations: [{ name: 'Wave', channels: [{ sampler: 0, target: { node: 9, path: 'rotation' } }], samplers: [{ input: times, output: turns, interpolation: 'LINEAR' }] }],
  accessors,
  bufferViews,
  buffers: [{ byteLength: binary.length, uri: 'level.bin' }],
};

writeFileSync(join(here, 'level.bin'), binary);
writeFileSync(join(here, 'level.gltf'), JSON.stringify(gltf, null, 2) + '\n');
console.log(`wrote level.gltf and level.bin (${binary.length} bytes)`);
