// A static server for build/web/ on 127.0.0.1: `node tests/web/server.js [DIR] [PORT]` for a
// person (make web-serve), or start() from the browser tests. Compresses with gzip when the
// browser takes it, as any web host would, and counts the bytes it sent.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.ttf': 'font/ttf', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

function start(dir, port = 0) {
  const root = path.resolve(dir);
  const gz = new Map();  // path -> gzipped bytes
  const counter = { bytes: 0, requests: 0 };
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && !file.endsWith('.png')) {
        if (!gz.has(file)) gz.set(file, zlib.gzipSync(body, { level: 9 }));
        body = gz.get(file);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      counter.bytes += body.length;
      ++counter.requests;
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve({ server, port: server.address().port, counter })));
}

module.exports = { start };

if (require.main === module) {
  const dir = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  start(dir, port).then(({ port: p }) => console.log(`Cattery: http://127.0.0.1:${p}/ (Ctrl-C stops)`));
}
