// A static server for build/web/ on 127.0.0.1: `node tests/web/server.js [DIR] [PORT]` for a
// person (make web-serve), or start() from the browser tests and the bench. It serves as a
// plain static host would: the build's precompressed .br or .gz copy when the browser takes
// that encoding (brotli first; `encodings` narrows what it offers), a Last-Modified date and
// no Cache-Control unless told (`cacheControl`), and counts the bytes and requests it sent.
// `down` makes it drop every connection, as a network that is gone; `root` serves another
// folder from then on (a new build put on the host); `hold` (a pattern of paths) leaves those
// requests unanswered, as a download that never ends.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.ttf': 'font/ttf', '.woff2': 'font/woff2', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

function start(dir, port = 0, options = {}) {
  const state = {
    root: path.resolve(dir), down: false, encodings: options.encodings || ['br', 'gzip'],
    cacheControl: options.cacheControl === undefined ? 'no-cache' : options.cacheControl, hold: options.hold || null,
  };
  const counter = { bytes: 0, requests: 0, paths: [], notModified: 0 };
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    if (state.down) { req.socket.destroy(); return; }
    let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    if (state.hold && state.hold.test(rel)) return;
    const root = state.root;
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404).end('not found'); return; }
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Last-Modified': st.mtime.toUTCString(), Vary: 'Accept-Encoding' };
      if (state.cacheControl) headers['Cache-Control'] = state.cacheControl;
      const since = Date.parse(req.headers['if-modified-since'] || '');
      if (since && Math.floor(st.mtimeMs / 1000) * 1000 <= since) {
        ++counter.notModified;
        res.writeHead(304, headers).end();
        return;
      }
      const accepted = req.headers['accept-encoding'] || '';
      let body = null;
      for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
        if (!state.encodings.includes(enc) || !new RegExp(`\\b${enc}\\b`).test(accepted)) continue;
        if (fs.existsSync(file + ext)) body = fs.readFileSync(file + ext);
        else if (enc === 'gzip' && !/\.(png|woff2)$/.test(file)) body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
        if (body) { headers['Content-Encoding'] = enc; break; }
      }
      if (!body) body = fs.readFileSync(file);
      headers['Content-Length'] = body.length;
      counter.bytes += body.length;
      ++counter.requests;
      counter.paths.push(rel);
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  const control = {
    setDown(v) {
      state.down = v;
      if (v) for (const s of sockets) s.destroy();
    },
    setRoot(d) { state.root = path.resolve(d); },
  };
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () =>
    resolve({ server, port: server.address().port, counter, control })));
}

module.exports = { start };

if (require.main === module) {
  const dir = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  start(dir, port).then(({ port: p }) => console.log(`Cattery: http://127.0.0.1:${p}/ (Ctrl-C stops)`));
}
