// Just enough PNG for the browser tests: 8-bit RGB or RGBA, not interlaced, to straight RGBA;
// and the comparison of two frames' canvas areas.
'use strict';
const zlib = require('zlib');

function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) throw new Error('unsupported PNG form');
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const rgba = new Uint8Array(width * height * 4);
  let prev = new Uint8Array(stride), cur = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      rgba[o] = cur[x * bpp];
      rgba[o + 1] = cur[x * bpp + 1];
      rgba[o + 2] = cur[x * bpp + 2];
      rgba[o + 3] = bpp === 4 ? cur[x * bpp + 3] : 255;
    }
    [prev, cur] = [cur, prev];
  }
  return { width, height, rgba };
}

// The letterboxed 1080 x 1920 canvas inside a frame, as both builds place it.
function canvasRect(width, height) {
  const scale = Math.min(width / 1080, height / 1920);
  const x = Math.round((width - 1080 * scale) / 2), y = Math.round((height - 1920 * scale) / 2);
  return { x, y, w: Math.floor(1080 * scale), h: Math.floor(1920 * scale) };
}

// How far two frames of one size differ inside the canvas: the share of pixels whose largest
// channel difference exceeds 64, and the mean channel difference (0..255).
function compareCanvas(a, b) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes differ: ${a.width}x${a.height}, ${b.width}x${b.height}`);
  const r = canvasRect(a.width, a.height);
  let differing = 0, sum = 0;
  for (let y = r.y; y < r.y + r.h; ++y) {
    for (let x = r.x; x < r.x + r.w; ++x) {
      const o = (y * a.width + x) * 4;
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(a.rgba[o + c] - b.rgba[o + c]);
        sum += d;
        if (d > worst) worst = d;
      }
      if (worst > 64) ++differing;
    }
  }
  const n = r.w * r.h;
  return { share: differing / n, mean: sum / (3 * n) };
}

module.exports = { decodePng, canvasRect, compareCanvas };
