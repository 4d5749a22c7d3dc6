// Checks a norvak --html page as Chromium showed it: the page says both scenes were drawn and
// nothing went wrong (the DOM Chromium dumped), and in the screenshot each view holds a picture,
// not just its background.
//   node check-page.mjs <dom.html> <screenshot.png>
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

function decodePng(bytes) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const data = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit, non-interlaced screenshots are read');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error(`colour type ${data[9]} is not read`);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

const [domFile, pngFile] = process.argv.slice(2);
const body = /<body([^>]*)>/.exec(readFileSync(domFile, 'utf8'))?.[1] ?? '';
const attribute = (name) => new RegExp(`${name}="([^"]*)"`).exec(body)?.[1];
const failures = [];
if (attribute('data-rendered') !== 'both') failures.push(`the page did not draw both scenes (data-rendered=${attribute('data-rendered')})`);
if (attribute('data-problems')) failures.push(`the page reported errors: ${attribute('data-problem-text')}`);

const image = decodePng(readFileSync(pngFile));
for (const view of ['before', 'after']) {
  const rect = attribute(`data-${view}-rect`)?.split(',').map(Number);
  if (!rect) { failures.push(`no place for the ${view} view`); continue; }
  const [left, top, width, height] = rect;
  const colours = new Set();
  let drawn = 0, total = 0;
  for (let y = top + 2; y < Math.min(top + height - 2, image.height); y += 2) {
    for (let x = left + 2; x < Math.min(left + width - 2, image.width); x += 2) {
      const i = (y * image.width + x) * image.channels;
      const [r, g, b] = [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      drawn += Math.abs(r - 0xdf) + Math.abs(g - 0xe6) + Math.abs(b - 0xee) > 60 ? 1 : 0;
      ++total;
    }
  }
  const share = total ? drawn / total : 0;
  console.log(`${view}: ${(share * 100).toFixed(1)}% of the view drawn over the background, ${colours.size} colours`);
  if (share < 0.02 || colours.size < 16) failures.push(`the ${view} view is blank`);
}
for (const failure of failures) console.log(failure);
process.exit(failures.length ? 1 : 0);
