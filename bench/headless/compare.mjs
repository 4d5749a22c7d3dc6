// End-to-end benchmark, paired run by run: load a generated level, bake every mesh node's
// rotation and scale into its mesh (shared meshes duplicated), save. Each pair runs `norvak`
// and the glTF-Transform script on the same level one after the other (which goes first
// alternates), and reports the medians of wall time and peak memory (resident set) of both
// and their ratios. Levels: the 1,000,000-vertex level, and flat levels of 1,000 to 64,000
// actors whose 100-vertex meshes are each used by ten actors at different transforms.
//   node compare.mjs <norvak binary> [runs] [level ...]     levels: 1m a1000 a4000 a16000 a64000
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const norvak = process.argv[2];
const runs = Number(process.argv[3] ?? 5);
const allLevels = ['1m', 'a1000', 'a4000', 'a16000', 'a64000'];
const chosen = process.argv.length > 4 ? process.argv.slice(4) : allLevels;
if (!norvak || !(runs > 0) || chosen.some((name) => !allLevels.includes(name))) {
  console.error(`usage: node compare.mjs <norvak binary> [runs] [${allLevels.join('|')} ...]`);
  process.exit(1);
}
const work = process.env.BENCH_WORK_DIR ?? join(here, '..', '..', 'build', 'bench-headless');
mkdirSync(work, { recursive: true });

function levelFile(name) {
  const file = join(work, name === '1m' ? 'bench-level.glb' : `bench-${name}.glb`);
  if (!existsSync(file)) {
    const shape = name === '1m' ? [] : ['--actors', name.slice(1)];
    execFileSync('node', [join(here, 'make-level.mjs'), file, ...shape], { stdio: 'inherit' });
  }
  return file;
}

// Wall time measured here; peak resident set from GNU time, which reports it in KiB.
function measure(command, args) {
  const start = process.hrtime.bigint();
  const result = spawnSync('/usr/bin/time', ['-f', '%M', command, ...args], { encoding: 'utf8', stdio: ['ignore', 'ignore', 'pipe'], maxBuffer: 1 << 26 });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  if (result.status !== 0) {
    throw new Error(`${command} ${args.join(' ')} failed (${result.status}): ${result.stderr.slice(-2000)}`);
  }
  const lines = result.stderr.trim().split('\n');
  return { seconds, mib: Number(lines[lines.length - 1]) / 1024 };
}

// norvak returns before the kernel has freed a large run's memory, which a helper process of
// the same name holds until then: the next run waits for it, so that neither program's run
// pays for the other's.
function waitForExitHelpers() {
  const busy = () => readdirSync('/proc').some((entry) => {
    if (!/^[0-9]+$/.test(entry)) return false;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      return stat.includes('(norvak)') && !/\) [ZX] /.test(stat);
    } catch {
      return false;
    }
  });
  const sleeper = new Int32Array(new SharedArrayBuffer(4));
  for (let tries = 0; busy() && tries < 2000; ++tries) Atomics.wait(sleeper, 0, 0, 5);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const results = {};
console.log(`load + bake all + save, ${runs} paired run(s) per level, medians`);
console.log('level        norvak s   script s   speed-up   norvak MiB   script MiB   memory ratio');
for (const name of chosen) {
  const level = levelFile(name);
  const ours = [];
  const peer = [];
  for (let run = 0; run < runs; ++run) {
    const runOurs = () => {
      ours.push(measure(norvak, [level, '--answer', 'duplicate', 'bake', '-o', join(work, 'norvak-out.glb')]));
      waitForExitHelpers();
    };
    const runPeer = () => peer.push(measure('node', [join(here, 'peer-bake.mjs'), level, join(work, 'peer-out.glb')]));
    if (run % 2 === 0) { runOurs(); runPeer(); } else { runPeer(); runOurs(); }
  }
  const r = {
    ours: median(ours.map((m) => m.seconds)), peer: median(peer.map((m) => m.seconds)),
    oursMiB: median(ours.map((m) => m.mib)), peerMiB: median(peer.map((m) => m.mib)),
    speedUps: ours.map((m, i) => peer[i].seconds / m.seconds),
  };
  results[name] = r;
  console.log(`${name.padEnd(10)} ${r.ours.toFixed(3).padStart(9)} ${r.peer.toFixed(3).padStart(10)} ${(r.peer / r.ours).toFixed(2).padStart(9)}x`
    + ` ${r.oursMiB.toFixed(0).padStart(12)} ${r.peerMiB.toFixed(0).padStart(12)} ${(r.oursMiB / r.peerMiB).toFixed(2).padStart(13)}x`
    + `   (pairs: ${r.speedUps.map((s) => s.toFixed(2)).join(' ')})`);
}
if (results.a16000 && results.a64000) {
  console.log(`norvak 64,000 / 16,000 actors: ${(results.a64000.ours / results.a16000.ours).toFixed(2)}x the time`);
}

// The goals, on the medians above.
const goals = [];
if (results.a16000) goals.push(['16,000 actors at least 5x faster than the script', results.a16000.peer / results.a16000.ours >= 5]);
if (results.a16000 && results.a64000) goals.push(['64,000 actors at most 5x the 16,000-actor time', results.a64000.ours / results.a16000.ours <= 5]);
if (results['1m']) {
  goals.push(['1,000,000 vertices at least 5x faster than the script', results['1m'].peer / results['1m'].ours >= 5]);
  goals.push(['1,000,000 vertices at a peak no higher than the script', results['1m'].oursMiB <= results['1m'].peerMiB]);
}
for (const [goal, met] of goals) {
  console.log(`${met ? 'met    ' : 'NOT MET'}  ${goal}`);
}
