// Validates norvak reports against Schema/report.schema.json and checks that every command's
// counters say what its notification says (the notification is the plug-in's own summary; the
// counters are what the program saw happen). Exits 1 on the first report that fails.
//   node check-report.mjs <report.json>...
import Ajv2020 from 'ajv/dist/2020.js';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const schema = JSON.parse(readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', 'Schema', 'report.schema.json'), 'utf8'));
const validate = new Ajv2020({ allErrors: true, strict: true }).compile(schema);

const fragments = [
  [/ · (\d+) instanced component\(s\) skipped/, 'skippedInstanced'],
  [/ · (\d+) blueprint component\(s\) skipped/, 'skippedBlueprint'],
  [/ · (\d+) component\(s\) without a mesh skipped/, 'skippedNoMesh'],
  [/ · (\d+) skipped \(rotated, non-uniformly scaled parent\)/, 'skippedUnrepresentable'],
  [/ · (\d+) new asset\(s\)/, 'duplicated'],
  [/ · (\d+) asset\(s\) not baked/, 'notBaked'],
];

// The counters a summary line states; null for a line that is no summary.
export function countersOfNotification(text) {
  const counters = { baked: 0, skippedInstanced: 0, skippedBlueprint: 0, skippedNoMesh: 0, skippedUnrepresentable: 0, duplicated: 0, notBaked: 0 };
  if (text === 'No static mesh selected') return counters;
  const first = /^(?:Baked (\d+) mesh\(es\)|Pivot moved to .+? on (\d+) mesh\(es\))/.exec(text);
  if (!first) return null;
  counters.baked = Number(first[1] ?? first[2]);
  for (const [pattern, name] of fragments) {
    const match = pattern.exec(text);
    if (match) counters[name] = Number(match[1]);
  }
  return counters;
}

function checkLevel(report, where) {
  for (const command of report.commands) {
    if (command.operation === null) continue;
    if (command.notifications.length !== 1) throw new Error(`${where}: '${command.command}' has ${command.notifications.length} notifications`);
    const stated = countersOfNotification(command.notifications[0]);
    if (!stated) throw new Error(`${where}: '${command.command}': not a summary: ${command.notifications[0]}`);
    for (const [name, value] of Object.entries(stated)) {
      if (command.counters[name] !== value) {
        throw new Error(`${where}: '${command.command}': counters.${name} is ${command.counters[name]}, the notification says ${value}: ${command.notifications[0]}`);
      }
    }
  }
}

let failed = false;
for (const file of process.argv.slice(2)) {
  try {
    const report = JSON.parse(readFileSync(file, 'utf8'));
    if (!validate(report)) {
      throw new Error(`does not match the schema:\n${validate.errors.slice(0, 8).map((e) => `  ${e.instancePath} ${e.message} ${JSON.stringify(e.params)}`).join('\n')}`);
    }
    const levels = report.batch ? report.levels.filter((level) => level.report).map((level) => [level.report, level.level]) : [[report, file]];
    for (const [level, where] of levels) checkLevel(level, where);
    console.log(`${file}: valid, counters match the notifications (${levels.length} level(s))`);
  } catch (error) {
    console.log(`${file}: ${error.message}`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
