// Lays out the browser build's site from its parts (scripts/web-build runs it):
//
//   node scripts/web-layout.js STAGING_DIR OUT_DIR
//
// STAGING_DIR holds the page (index.html, its scripts, the manifest, icons/), the compiled
// cattery.js, cattery.wasm and cattery.data, fonts/*.woff2 and first-pictures.txt. In OUT_DIR:
//   - the game's files and the page's scripts named by their contents (cattery.1a2b3c4d.wasm),
//     so a host may let browsers keep them for ever, and a new build never meets an old copy;
//   - index.html with those names, the list the loading picture counts the bytes of, and where
//     in the data the first screen's pictures lie (the page decodes them while the rest loads);
//   - sw.js, the offline cache, knowing this build's version and files;
//   - a .gz and a .br copy beside every file that compresses, for hosts that serve them.
// The same parts always give the same site, byte for byte.
'use strict';
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const [staging, out] = process.argv.slice(2);
if (!staging || !out) {
  console.error('usage: node scripts/web-layout.js STAGING_DIR OUT_DIR');
  process.exit(2);
}

const digest = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
// gzip copies from Zopfli where it is installed (standard gzip, about a tenth smaller than
// zlib's best on the wasm and the data: a phone's first visit crosses the network sooner),
// else from zlib. Each file is compressed once.
const zopfli = (() => {
  try {
    execFileSync('zopfli', ['-h'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
})();
const gzipped = new Map();  // digest -> the gzip copy
function gzip(bytes) {
  const key = digest(bytes);
  if (gzipped.has(key)) return gzipped.get(key);
  let z;
  if (zopfli && bytes.length > 0) {
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'web-layout-'));
    try {
      fs.writeFileSync(path.join(tmp, 'f'), bytes);
      z = execFileSync('zopfli', ['--i5', '-c', path.join(tmp, 'f')], { maxBuffer: 1 << 30 });
    } finally {
      fs.rmSync(tmp, { recursive: true, force: true });
    }
  } else {
    z = zlib.gzipSync(bytes, { level: 9 });
  }
  gzipped.set(key, z);
  return z;
}
const brotli = (bytes) => zlib.brotliCompressSync(bytes, {
  params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
});
// Already compressed in their own format: copies would only cost the host room.
const compresses = (name) => !/\.(png|woff2)$/.test(name);

function walk(dir, rel = '') {
  const found = [];
  for (const e of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const r = rel ? `${rel}/${e.name}` : e.name;
    if (e.isDirectory()) found.push(...walk(dir, r)); else found.push(r);
  }
  return found.sort();
}

const files = new Map();  // name in the site -> bytes
const renamed = new Map();  // staging name -> name in the site
const kinds = { 'cattery.js': 'script', 'cattery.wasm': 'wasm', 'cattery.data': 'data' };
const fixed = new Set(['index.html', 'sw.js', 'manifest.webmanifest']);
const firstPicturesList = 'first-pictures.txt';
for (const name of walk(staging)) {
  if (name === firstPicturesList) continue;
  const bytes = fs.readFileSync(path.join(staging, name));
  // Named by contents: the game's files, the page's scripts, the fonts. The rest (the page
  // itself, the offline cache, the manifest and icons, which installed apps refer to by
  // name) keep their names.
  const hashed = !fixed.has(name) && !name.startsWith('icons/') && /\.(js|wasm|data|woff2)$/.test(name);
  const site = hashed ? name.replace(/(\.[^./]+)$/, `.${digest(bytes).slice(0, 10)}$1`) : name;
  renamed.set(name, site);
  files.set(site, bytes);
}

// What the loading picture waits for, with each file's size as it arrives and as it crosses
// the network (gzip, the common case), so that the bar moves with the bytes on the wire.
const loaded = [];
for (const [name, site] of renamed) {
  const bytes = files.get(site);
  let kind = kinds[name];
  let weight;
  if (/^fonts\/.*\.woff2$/.test(name)) {
    kind = 'font';
    weight = /Bold/.test(name) ? '700' : '500';
  }
  if (!kind) continue;
  loaded.push({ kind, name: site, size: bytes.length, wire: compresses(name) ? gzip(bytes).length : bytes.length,
    ...(weight ? { weight } : {}) });
}
for (const kind of ['script', 'wasm', 'data']) {
  if (!loaded.some((f) => f.kind === kind)) throw new Error(`web-layout: no ${Object.keys(kinds).find((k) => kinds[k] === kind)} in ${staging}`);
}

// The first screen's pictures: their bytes in the data, from the data's table of contents in
// the script (emscripten's loadPackage({files: [{filename, start, end}, ...]})).
const script = files.get(renamed.get('cattery.js')).toString();
const placed = new Map();
for (const m of script.matchAll(/\{filename:"\/assets\/([^"]+)",start:(\d+),end:(\d+)\}/g)) placed.set(m[1], [Number(m[2]), Number(m[3])]);
const firstPicturesFile = path.join(staging, firstPicturesList);
const pictures = !fs.existsSync(firstPicturesFile) ? [] : fs.readFileSync(firstPicturesFile, 'utf8').split('\n')
  .map((l) => l.trim()).filter((l) => l && !l.startsWith('#')).map((name) => {
    const at = placed.get(name);
    if (!at) throw new Error(`web-layout: ${name} (${firstPicturesList}) is not in the data`);
    return { name, start: at[0], end: at[1] };
  });

// The version: a digest of every file but the offline cache's own script.
const version = digest(Buffer.concat([...files].filter(([n]) => n !== 'sw.js' && n !== 'index.html')
  .flatMap(([n, b]) => [Buffer.from(`${n}\0`), b]))).slice(0, 16);

let index = files.get('index.html').toString();
index = index.replace('@BUILD@', JSON.stringify({ version, files: loaded, pictures }));
for (const [name, site] of renamed) {
  if (name !== site) index = index.split(`"${name}"`).join(`"${site}"`);
}
files.set('index.html', Buffer.from(index));

// The offline cache holds what the game needs; the manifest's screenshots and large icons
// are for the browser's install prompt and the home screen, which keep their own copies.
const cached = [...files.keys()].filter((n) => n !== 'sw.js' && n !== 'index.html' && !n.startsWith('screenshots/') &&
  !/^icons\/.*512/.test(n));
const hashedNames = [...renamed].filter(([n, s]) => n !== s).map(([, s]) => s);
const worker = files.get('sw.js').toString()
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...cached]).slice(1, -1))
  .replace('@HASHED@', JSON.stringify(hashedNames).slice(1, -1));
files.set('sw.js', Buffer.from(worker));

fs.rmSync(out, { recursive: true, force: true });
for (const [name, bytes] of files) {
  const target = path.join(out, name);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.writeFileSync(target, bytes);
  if (!compresses(name)) continue;
  fs.writeFileSync(`${target}.gz`, gzip(bytes));
  fs.writeFileSync(`${target}.br`, brotli(bytes));
}
const wire = (f) => [...files].reduce((sum, [n, b]) => sum + (compresses(n) ? f(b).length : b.length), 0);
console.log(`web-layout: ${out}: ${files.size} files, version ${version}, ` +
  `${(wire(gzip) / 1024).toFixed(0)} KB gzip, ${(wire(brotli) / 1024).toFixed(0)} KB brotli`);
