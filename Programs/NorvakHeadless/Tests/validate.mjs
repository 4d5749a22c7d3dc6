// Runs the Khronos glTF validator on each file given and prints one line per file; exits 1 when
// any file has an error. Warnings and infos are listed but do not fail.
//   node validate.mjs <file.gltf|file.glb>...
import validator from 'gltf-validator';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

let failed = false;
for (const file of process.argv.slice(2)) {
  const report = await validator.validateBytes(new Uint8Array(readFileSync(file)), {
    uri: file,
    externalResourceFunction: (uri) =>
      Promise.resolve(new Uint8Array(readFileSync(join(dirname(file), decodeURIComponent(uri))))),
  });
  const { numErrors, numWarnings, numInfos } = report.issues;
  console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings, ${numInfos} infos`);
  for (const message of report.issues.messages) {
    if (message.severity <= 1) {
      console.log(`  ${message.severity === 0 ? 'error' : 'warning'} ${message.code} ${message.pointer ?? ''}: ${message.message}`);
    }
  }
  failed ||= numErrors > 0;
}
process.exit(failed ? 1 : 0);
