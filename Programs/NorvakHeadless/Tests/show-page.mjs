// Opens a norvak --html page in headless Chromium and keeps what it showed: the DOM once the page
// says it is done (both scenes drawn, or a problem) and a screenshot. Waiting on the page itself
// rather than on a fixed time budget keeps the check steady on a busy machine.
//   node show-page.mjs <chromium> <page.html> <dom.html> <screenshot.png>
import { writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [executablePath, pageFile, domFile, pngFile] = process.argv.slice(2);
const browser = await chromium.launch({
  executablePath,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', '--hide-scrollbars'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1500, height: 800 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.goto(pathToFileURL(pageFile).href);
  await page.waitForFunction(() => document.body?.dataset.rendered === 'both' || document.body?.dataset.problems,
    null, { timeout: 120000 }).catch(() => {});
  writeFileSync(domFile, await page.content());
  await page.screenshot({ path: pngFile });
  if (errors.length) {
    console.error(`console errors: ${errors.join(' | ')}`);
    process.exitCode = 1;
  }
} finally {
  await browser.close();
}
