// Checks that a dry run's report says what the real run's report then says: the same commands
// baked, duplicated, skipped, asked and approximated the same things, and the same file is the
// output; only the dry run wrote nothing.
//   node compare-plan.mjs <dry-run report.json> <real report.json>
import { readFileSync } from 'node:fs';

const [plan, real] = process.argv.slice(2).map((file) => JSON.parse(readFileSync(file, 'utf8')));
const facts = (report) => report.commands.map((command) => ({
  command: command.command, operation: command.operation, notifications: command.notifications, counters: command.counters,
  changedAssets: command.changedAssets, newAssets: command.newAssets, skipped: command.skipped, prompts: command.prompts,
  warnings: command.warnings, outcome: command.outcome,
}));
const failures = [];
if (!plan.dryRun || plan.written) failures.push('the first report is no dry run, or it wrote');
if (real.dryRun || !real.written) failures.push('the second report is a dry run, or it did not write');
if (plan.output !== real.output) failures.push(`outputs differ: ${plan.output} / ${real.output}`);
if (plan.exitCode !== real.exitCode) failures.push(`exit codes differ: ${plan.exitCode} / ${real.exitCode}`);
const [a, b] = [facts(plan), facts(real)];
if (JSON.stringify(a) !== JSON.stringify(b)) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    if (JSON.stringify(a[i]) !== JSON.stringify(b[i])) failures.push(`command ${i}: plan ${JSON.stringify(a[i])}\n  real ${JSON.stringify(b[i])}`);
  }
}
if (JSON.stringify(plan.changedNodes) !== JSON.stringify(real.changedNodes)) failures.push('changed nodes differ');
for (const failure of failures) console.log(failure);
console.log(failures.length ? 'the dry run did not say what the real run did' : `the dry run said what the real run did (${a.length} command(s))`);
process.exit(failures.length ? 1 : 0);
