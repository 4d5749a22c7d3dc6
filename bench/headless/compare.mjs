// End-to-end benchmark, side by side in one run: load a generated level of 1,000,000 vertices,
// bake every mesh node's rotation and scale into its mesh (shared meshes duplicated), save.
// Runs `norvak` and the glTF-Transform script the same number of times and prints both medians
// and the ratio.
//   node compare.mjs <norvak binary> [runs]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const norvak = process.argv[2];
const runs = Number(process.argv[3] ?? 5);
const work = join(process.env.BENCH_WORK_DIR ?? join(here, '..', '..', 'build', 'bench-headless'));
mkdirSync(work, { recursive: true });
const level = join(work, 'bench-level.glb');
if (!existsSync(level)) execFileSync('node', [join(here, 'make-level.mjs'), level], { stdio: 'inherit' });

function time(command, args) {
  const samples = [];
  for (let run = 0; run < runs; ++run) {
    const start = process.hrtime.bigint();
    execFileSync(command, args, { stdio: ['ignore', 'ignore', 'inherit'] });
    samples.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  samples.sort((a, b) => a - b);
  return { median: samples[Math.floor(samples.length / 2)], best: samples[0] };
}

const ours = time(norvak, [level, '--answer', 'duplicate', 'bake', '-o', join(work, 'norvak-out.glb')]);
const peer = time('node', [join(here, 'peer-bake.mjs'), level, join(work, 'peer-out.glb')]);
console.log(`load + bake all + save, 1,000,000 vertices, ${runs} runs each (median / best):`);
console.log(`  norvak                      ${ours.median.toFixed(0)} ms / ${ours.best.toFixed(0)} ms`);
console.log(`  @gltf-transform/functions   ${peer.median.toFixed(0)} ms / ${peer.best.toFixed(0)} ms`);
console.log(`  ratio (peer / norvak)       ${(peer.median / ours.median).toFixed(2)}x`);
