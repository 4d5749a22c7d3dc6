// Checks that levels show the same geometry: every vertex of every mesh node of the default
// scene, in world space, lies near a vertex of the reference level and the other way round.
// The tolerance is a fraction of the reference's size, for compression's quantisation.
//   node compare-world.mjs <reference.glb> <other.glb>...
import { NodeIO } from '@gltf-transform/core';
import { ALL_EXTENSIONS } from '@gltf-transform/extensions';

const tolerance = 5e-4;
const io = new NodeIO().registerExtensions(ALL_EXTENSIONS);

async function worldPoints(file) {
  const document = await io.read(file);
  const points = [];
  const scene = document.getRoot().getDefaultScene() ?? document.getRoot().listScenes()[0];
  scene.traverse((node) => {
    const mesh = node.getMesh();
    if (!mesh) return;
    const m = node.getWorldMatrix();
    for (const primitive of mesh.listPrimitives()) {
      const position = primitive.getAttribute('POSITION');
      const p = [0, 0, 0];
      for (let i = 0; i < position.getCount(); ++i) {
        position.getElement(i, p);
        points.push([
          m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
          m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
          m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14],
        ]);
      }
    }
  });
  return points;
}

// The largest distance from a point of A to the nearest point of B.
function farthestMiss(a, b) {
  let worst = 0;
  for (const p of a) {
    let best = Infinity;
    for (const q of b) {
      best = Math.min(best, Math.hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]));
    }
    worst = Math.max(worst, best);
  }
  return worst;
}

const [referenceFile, ...others] = process.argv.slice(2);
const reference = await worldPoints(referenceFile);
const low = [Infinity, Infinity, Infinity], high = [-Infinity, -Infinity, -Infinity];
for (const p of reference) for (let k = 0; k < 3; ++k) { low[k] = Math.min(low[k], p[k]); high[k] = Math.max(high[k], p[k]); }
const limit = tolerance * Math.hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
let failed = reference.length === 0;
for (const file of others) {
  const points = await worldPoints(file);
  const miss = Math.max(farthestMiss(reference, points), farthestMiss(points, reference));
  const ok = points.length > 0 && miss <= limit;
  console.log(`${file}: ${points.length} points (reference ${reference.length}), farthest miss ${miss.toExponential(2)}, limit ${limit.toExponential(2)}: ${ok ? 'same' : 'DIFFERENT'}`);
  failed ||= !ok;
}
process.exit(failed ? 1 : 0);
