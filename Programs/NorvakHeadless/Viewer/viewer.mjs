// The before/after page's viewer. norvak writes the page with the level before and after its
// commands (binary glTF in base64) and the run's report inline; this draws both scenes side by
// side from one camera, tints the nodes whose assets changed, marks their pivots before (red)
// and after (green) in both views, and lays the report out in a table.
// Bundled with three.js by esbuild into norvak-viewer.js at build time.
import * as THREE from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';

const problems = [];
const reportProblem = (message) => {
  problems.push(String(message));
  document.body.dataset.problems = String(problems.length);
  document.body.dataset.problemText = problems.join(' | ');
};
window.addEventListener('error', (event) => reportProblem(event.message));
const consoleError = console.error.bind(console);
console.error = (...args) => {
  reportProblem(args.join(' '));
  consoleError(...args);
};
window.addEventListener('unhandledrejection', (event) => reportProblem(event.reason));

const style = document.createElement('style');
style.textContent = `
  body { margin: 0; font: 13px/1.4 system-ui, sans-serif; color: #222; background: #f4f4f2; }
  header { padding: 8px 14px; background: #2d3640; color: #fff; }
  header h1 { font-size: 16px; margin: 0; }
  main { display: grid; grid-template-columns: 1fr 1fr 420px; gap: 8px; padding: 8px; }
  figure { margin: 0; background: #fff; border: 1px solid #ccc; }
  figcaption { padding: 4px 8px; font-weight: 600; border-bottom: 1px solid #ddd; }
  canvas { display: block; width: 100%; height: 520px; }
  aside { background: #fff; border: 1px solid #ccc; padding: 6px 10px; max-height: 560px; overflow: auto; }
  table { border-collapse: collapse; width: 100%; margin-bottom: 10px; }
  th, td { text-align: left; vertical-align: top; padding: 2px 4px; border-bottom: 1px solid #eee; }
  th { background: #f0f0f0; }
  .legend span { display: inline-block; width: 10px; height: 10px; margin: 0 4px 0 10px; vertical-align: middle; }
`;
document.head.append(style);

const report = JSON.parse(document.getElementById('norvak-report').textContent);
const changed = new Set(report.changedNodes ?? []);

function el(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  Object.assign(node, attributes);
  node.append(...children.filter((child) => child !== null && child !== undefined));
  return node;
}

function table(caption, head, rows) {
  if (rows.length === 0) return null;
  return el('table', {}, el('caption', { textContent: caption }),
    el('tr', {}, ...head.map((text) => el('th', { textContent: text }))),
    ...rows.map((row) => el('tr', {}, ...row.map((text) => el('td', { textContent: text ?? '' })))));
}

function factsPanel() {
  const aside = el('aside', { id: 'facts' });
  const total = report.counters ?? {};
  aside.append(table('Run', ['Fact', 'Value'], [
    ['Input', report.input], ['Output', report.output ?? '(none)'], ['Dry run', report.dryRun ? 'yes' : 'no'],
    ['Exit code', String(report.exitCode)], ['Actors / assets', `${report.level.actors} / ${report.level.assets}`],
    ...Object.entries(total).map(([name, value]) => [name, String(value)]),
    ['Time', `${report.seconds.toFixed(3)} s`],
  ]));
  for (const command of report.commands) {
    aside.append(table(`> ${command.command}`, ['What', 'Detail'], [
      ...command.notifications.map((text) => ['Notification', text]),
      ...command.changedAssets.map((asset) => ['Baked in place', `${asset.name} (${asset.actors.join(', ')})`]),
      ...command.newAssets.map((asset) => ['New asset', `${asset.name} from ${asset.source} (${asset.actors.join(', ')})`]),
      ...command.prompts.map((prompt) => ['Prompt', `${prompt.asset}: ${prompt.answer} (${prompt.answeredBy})`]),
      ...command.skipped.map((skip) => ['Skipped', `${skip.actor}: ${skip.reason}`]),
      ...command.warnings.map((warning) => [warning.approximation ? 'Approximation' : 'Warning', warning.text]),
      ...(command.outcome ? [['Outcome', command.outcome]] : []),
    ]));
  }
  aside.append(table('Level warnings', ['Code', 'Text'], report.warnings.map((warning) => [warning.code, warning.text])));
  aside.append(table('Stages', ['Stage', 'Seconds'], report.stages.map((stage) => [stage.stage, stage.seconds.toFixed(4)])));
  return aside;
}

function decode(id) {
  const text = document.getElementById(id).textContent.trim();
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes.buffer;
}

// The viewer draws its own materials, so images are never needed: each is swapped for a blank
// one, since a level's images may live in files beside it or be broken.
const blankImage = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

function loadScene(buffer) {
  const manager = new THREE.LoadingManager();
  manager.setURLModifier((url) => (url.startsWith('data:application/') ? url : blankImage));
  return new Promise((resolve, reject) => new GLTFLoader(manager).parse(buffer, '', resolve, reject));
}

// The node names whose pivots are marked: every changed node found in either scene.
function pivotsOf(scene) {
  const pivots = new Map();
  scene.updateMatrixWorld(true);
  scene.traverse((node) => {
    if (changed.has(node.name) && !pivots.has(node.name)) pivots.set(node.name, node.getWorldPosition(new THREE.Vector3()));
  });
  return pivots;
}

// Collision shapes are part of their asset, not something to see.
const collisionPrefix = /^U(BX|SP|CP|CX)_/;

// A mesh of one primitive is its node; the primitives of a larger one are its node's children
// (and the loader's copies of a mesh used twice carry no association at all).
function highlight(gltf) {
  gltf.scene.traverse((node) => {
    if (collisionPrefix.test(node.name)) node.visible = false;
    if (!node.isMesh) return;
    const isNode = gltf.parser.associations.get(node)?.nodes !== undefined;
    const owner = changed.has(node.name) || (!isNode && node.parent?.type === 'Group' && changed.has(node.parent.name));
    const material = new THREE.MeshStandardMaterial({
      color: owner ? 0xff9a2e : 0xb8bcc2, emissive: owner ? 0x5a2a00 : 0x000000, roughness: 0.7, metalness: 0.0,
      side: THREE.DoubleSide, transparent: !owner, opacity: owner ? 1 : 0.55,
    });
    node.material = material;
  });
}

function markPivots(scene, before, after, size) {
  const group = new THREE.Group();
  const add = (points, color, scale) => {
    for (const point of points.values()) {
      const marker = new THREE.Mesh(new THREE.SphereGeometry(size * scale, 16, 12),
        new THREE.MeshBasicMaterial({ color, depthTest: false, wireframe: scale > 1 }));
      marker.position.copy(point);
      marker.renderOrder = 10;
      group.add(marker);
      const axes = new THREE.AxesHelper(size * 4);
      axes.position.copy(point);
      group.add(axes);
    }
  };
  // The pivot before is drawn larger, so that it still shows where the two coincide.
  add(before, 0xe0282e, 1.8);
  add(after, 0x1fa83a, 1);
  scene.add(group);
}

function render(canvas, scene, box) {
  const renderer = new THREE.WebGLRenderer({ canvas, antialias: true, preserveDrawingBuffer: true });
  const width = canvas.clientWidth || 600;
  const height = canvas.clientHeight || 520;
  renderer.setSize(width, height, false);
  renderer.setClearColor(0xdfe6ee);
  const world = new THREE.Scene();
  world.add(scene);
  world.add(new THREE.HemisphereLight(0xffffff, 0x8090a0, 2.2));
  const sun = new THREE.DirectionalLight(0xffffff, 1.8);
  sun.position.set(3, 6, 4);
  world.add(sun);
  world.add(new THREE.GridHelper(box.getSize(new THREE.Vector3()).length() * 1.5, 20, 0x9aa4ae, 0xc4ccd4));
  const center = box.getCenter(new THREE.Vector3());
  const radius = Math.max(box.getSize(new THREE.Vector3()).length() / 2, 0.01);
  const camera = new THREE.PerspectiveCamera(40, width / height, radius / 100, radius * 100);
  camera.position.copy(center).add(new THREE.Vector3(1, 0.8, 1.3).normalize().multiplyScalar(radius * 2.6));
  camera.lookAt(center);
  renderer.render(world, camera);
  const gl = renderer.getContext();
  const pixel = new Uint8Array(4);
  let drawn = 0;
  for (let y = 0; y < 8; ++y) for (let x = 0; x < 8; ++x) {
    gl.readPixels(Math.floor(((x + 0.5) / 8) * gl.drawingBufferWidth), Math.floor(((y + 0.5) / 8) * gl.drawingBufferHeight), 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    drawn += Math.abs(pixel[0] - 0xdf) + Math.abs(pixel[1] - 0xe6) + Math.abs(pixel[2] - 0xee) > 24 ? 1 : 0;
  }
  return drawn;
}

async function main() {
  const name = report.input.split('/').pop();
  const legend = el('span', { className: 'legend' },
    el('span', { style: 'background:#ff9a2e' }), 'changed asset', el('span', { style: 'background:#e0282e' }), 'pivot before',
    el('span', { style: 'background:#1fa83a' }), 'pivot after');
  document.body.append(el('header', {}, el('h1', { textContent: `norvak: ${name}` }), legend));
  const canvases = { before: el('canvas', { id: 'before-canvas' }), after: el('canvas', { id: 'after-canvas' }) };
  document.body.append(el('main', {},
    el('figure', { id: 'before' }, el('figcaption', { textContent: 'Before' }), canvases.before),
    el('figure', { id: 'after' }, el('figcaption', { textContent: report.dryRun ? 'After (dry run, not written)' : 'After' }), canvases.after),
    factsPanel()));

  const [beforeGltf, afterGltf] = await Promise.all([loadScene(decode('norvak-before')), loadScene(decode('norvak-after'))]);
  const [before, after] = [beforeGltf.scene, afterGltf.scene];
  const pivotsBefore = pivotsOf(before);
  const pivotsAfter = pivotsOf(after);
  const box = new THREE.Box3().setFromObject(before).union(new THREE.Box3().setFromObject(after));
  if (box.isEmpty()) box.set(new THREE.Vector3(-1, -1, -1), new THREE.Vector3(1, 1, 1));
  const size = box.getSize(new THREE.Vector3()).length() / 120;
  for (const gltf of [beforeGltf, afterGltf]) {
    highlight(gltf);
    markPivots(gltf.scene, pivotsBefore, pivotsAfter, size);
  }
  document.body.dataset.drawnBefore = String(render(canvases.before, before, box));
  document.body.dataset.drawnAfter = String(render(canvases.after, after, box));
  // Where each view is on the page, for a test that looks at a screenshot.
  for (const [name, canvas] of Object.entries(canvases)) {
    const rect = canvas.getBoundingClientRect();
    document.body.dataset[`${name}Rect`] = [rect.left, rect.top, rect.width, rect.height].map(Math.round).join(',');
  }
  document.body.dataset.rendered = 'both';
}

main().catch(reportProblem);
