// The page around the game: the canvas and its letterbox, the draw list drawn with Canvas 2D,
// the SVG pictures decoded by the browser and kept per size, the fonts, WebAudio, vibration,
// pointer, touch and keys, the page's visibility, the saved folder in IndexedDB, the debug
// overlay and, with ?test=1, the test hook. The C++ side calls in through WebPage.js.
'use strict';

(() => {
  const W = 1080, H = 1920;  // the canvas in screen units, y up
  const params = new URLSearchParams(location.search);
  const testMode = params.get('test') === '1';
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  let Module = null;
  let vp = { scale: 0.5, ox: 0, oy: 0, dpr: 1 };  // device pixels
  let everComplete = false, resolveReady = null;
  const ready = new Promise((r) => { resolveReady = r; });
  const stats = { drawn: 0, drawMs: 0, lastDrawMs: 0, firstCompleteMs: -1, voicesHeard: 0 };

  // ---- layout: the canvas covers the window; the game sits in the safe area, letterboxed
  const safeProbe = document.getElementById('safe');
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const cssW = window.innerWidth, cssH = window.innerHeight;
    canvas.width = Math.max(1, Math.round(cssW * dpr));
    canvas.height = Math.max(1, Math.round(cssH * dpr));
    const cs = getComputedStyle(safeProbe);
    const inset = (p) => (parseFloat(cs[p]) || 0) * dpr;
    const top = inset('paddingTop'), bottom = inset('paddingBottom');
    const left = inset('paddingLeft'), right = inset('paddingRight');
    const sw = Math.max(1, canvas.width - left - right), sh = Math.max(1, canvas.height - top - bottom);
    const scale = Math.min(sw / W, sh / H);
    vp = { scale, ox: left + (sw - W * scale) / 2, oy: top + (sh - H * scale) / 2, dpr };
    if (Module) Module._cattery_web_dirty();
  }
  const px = (sx) => vp.ox + sx * vp.scale;
  const py = (sy) => vp.oy + (H - sy) * vp.scale;

  // ---- pictures
  const sprites = new Map();  // id -> { img, state: 'loading' | 'ready' | 'failed', name }
  const looks = new Map();    // key -> canvas, in least-recently-used order
  let lookBytes = 0;
  const kMaxLookBytes = 160 << 20;

  function sprite(id, svg, width, height, name) {
    const s = { img: new Image(), state: 'loading', name };
    sprites.set(id, s);
    if (!svg) {
      s.state = 'failed';
      return;
    }
    // Stretched to the size asked, as on the desktop: no aspect fitting, a viewBox always.
    svg = svg.replace(/<svg\b([^>]*)>/, (all, attrs) => {
      let a = attrs.replace(/\spreserveAspectRatio="[^"]*"/, '');
      if (!/\sviewBox=/.test(a)) a += ` viewBox="0 0 ${width} ${height}"`;
      return `<svg${a} preserveAspectRatio="none">`;
    });
    const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    s.img.src = url;
    s.img.decode().then(() => {
      s.state = 'ready';
    }, () => {
      s.state = 'failed';
      console.error(`Picture ${name} cannot be read`);
    }).finally(() => {
      URL.revokeObjectURL(url);
      if (Module) Module._cattery_web_dirty();
    });
  }

  function bucket(pixels) {
    if (pixels <= 16) return Math.max(pixels, 1);
    let top = 1;
    while (top * 2 <= pixels) top *= 2;
    const step = Math.max(Math.floor(top / 8), 1);
    return Math.ceil(pixels / step) * step;
  }

  // Pictures are made at the size they are drawn and drawn 1:1 on whole pixels, a plain copy
  // for the browser; filtering every picture through a scale costs it more than all the rest of
  // a frame. A picture whose size keeps changing (a tweened scale) uses the size buckets until
  // a size has been asked for over kSettleFrames drawn frames, so it is not made again every
  // frame; the last kSizesKept sizes of each picture are remembered, so a cat breathing through
  // a few sizes settles at each of them.
  const kSettleFrames = 30, kSizesKept = 12;
  const drawnSizes = new Map();  // sprite id -> Map(w * 65536 + h -> { first, last } drawn frames)
  function settled(id, w, h) {
    const now = stats.drawn, key = w * 65536 + h;
    let sizes = drawnSizes.get(id);
    if (!sizes) {  // first sight
      drawnSizes.set(id, new Map([[key, { first: now - kSettleFrames, last: now }]]));
      return true;
    }
    let d = sizes.get(key);
    if (!d) {
      if (sizes.size >= kSizesKept) {  // the least recently asked goes
        let oldest = null, last = Infinity;
        for (const [k, v] of sizes) if (v.last < last) { last = v.last; oldest = k; }
        sizes.delete(oldest);
      }
      d = { first: now, last: now };
      sizes.set(key, d);
    }
    d.last = now;
    return now - d.first >= kSettleFrames;
  }

  // The part of a picture that is not wholly transparent, grown by a pixel (filtered samples
  // reach half a pixel past it), as [x, y, w, h]: the canvas works through every pixel it is
  // asked to draw, and most of a tail's picture is empty. Found once per picture by reading it
  // back, which costs the canvas most of a millisecond: none before the first complete frame,
  // then for up to kCropMs of each frame; until then the whole picture.
  const kCropMs = 1.5;
  let cropUntil = 0;  // performance.now() past which no more crops are found this frame
  function cropOf(c) {
    if (c.crop) return c.crop;
    if (!everComplete || performance.now() > cropUntil) return [0, 0, c.width, c.height];
    const w = c.width, h = c.height;
    const p = c.getContext('2d').getImageData(0, 0, w, h).data;
    let x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (let y = 0; y < h; ++y) {
      for (let x = 0, i = y * w * 4 + 3; x < w; ++x, i += 4) {
        if (!p[i]) continue;
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        y1 = y;
      }
    }
    if (x1 < 0) return (c.crop = [0, 0, 0, 0]);
    x0 = Math.max(0, x0 - 1); y0 = Math.max(0, y0 - 1);
    return (c.crop = [x0, y0, Math.min(w, x1 + 2) - x0, Math.min(h, y1 + 2) - y0]);
  }

  // A picture is drawn from an ImageBitmap of it once the browser has made one: a canvas as
  // the source is snapshotted again on every draw, a good part of a frame's script time. The
  // bitmap shares the canvas' pixels, which are never drawn again.
  const source = (c) => c.bitmap || c;
  function remember(key, c) {
    c.key = key;
    looks.set(key, c);
    lookBytes += c.width * c.height * 4;
    if (window.createImageBitmap) {
      createImageBitmap(c).then((b) => {
        if (looks.get(key) === c) c.bitmap = b; else b.close();
      }, () => {});  // drawn from the canvas
    }
    for (const [k, old] of looks) {
      if (lookBytes <= kMaxLookBytes) break;
      looks.delete(k);
      lookBytes -= old.width * old.height * 4;
      if (old.bitmap) old.bitmap.close();
    }
    return c;
  }
  function recall(key) {
    const c = looks.get(key);
    if (c) {  // to the most recent end
      looks.delete(key);
      looks.set(key, c);
    }
    return c;
  }
  function surface(w, h) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  // The picture at w x h pixels in a look: 0 plain, 2 greyed.
  function look(id, s, w, h, kind) {
    const key = `${id}/${w}x${h}/${kind}`;
    let c = recall(key);
    if (c) return c;
    c = surface(w, h);
    const g = c.getContext('2d', { willReadFrequently: kind !== 0 });
    g.drawImage(s.img, 0, 0, w, h);
    if (kind === 2) {  // desaturated and darkened, alpha kept: the unavailable look
      const d = g.getImageData(0, 0, w, h), p = d.data;
      for (let i = 0; i < p.length; i += 4) {
        const l = Math.min(255, Math.floor((0.299 * p[i] + 0.587 * p[i + 1] + 0.114 * p[i + 2]) * 0.6));
        p[i] = p[i + 1] = p[i + 2] = l;
      }
      g.putImageData(d, 0, 0);
    }
    return remember(key, c);
  }

  // The plain look times a colour (alpha is applied when drawing).
  function tinted(id, s, w, h, kind, r, gr, b) {
    const rgb = `rgb(${Math.round(r * 255)},${Math.round(gr * 255)},${Math.round(b * 255)})`;
    const key = `${id}/${w}x${h}/${kind}/${rgb}`;
    let c = recall(key);
    if (c) return c;
    const base = look(id, s, w, h, kind);
    c = surface(w, h);
    const g = c.getContext('2d');
    g.drawImage(base, 0, 0);
    g.globalCompositeOperation = 'multiply';
    g.fillStyle = rgb;
    g.fillRect(0, 0, w, h);
    g.globalCompositeOperation = 'destination-in';
    g.drawImage(base, 0, 0);
    return remember(key, c);
  }

  // Mirrored pictures are made in their pixels, so that they are drawn as plain 1:1 copies like
  // the upright ones: the browser's canvas mirrors a picture through its filtered path, several
  // times the cost of a copy. A turn too small to move any pixel more than kMaxShift from its
  // place is drawn upright, as on the desktop (a swaying tail passes through such turns).
  const kMaxShift = 0.2;
  function upright(degrees, w, h) {
    const corner = 0.5 * Math.hypot(Math.max(w, 1), Math.max(h, 1));
    const halfStep = kMaxShift / corner * 180 / Math.PI;
    const d = ((degrees % 360) + 360) % 360;
    return d < halfStep || d > 360 - halfStep;
  }
  function mirrored(pic, flip) {
    const k = `${pic.key}/flip${flip}`;
    let c = recall(k);
    if (c) return c;
    c = surface(pic.width, pic.height);
    const g = c.getContext('2d');
    g.setTransform(flip & FLIP_X ? -1 : 1, 0, 0, flip & FLIP_Y ? -1 : 1, flip & FLIP_X ? pic.width : 0, flip & FLIP_Y ? pic.height : 0);
    g.drawImage(pic, 0, 0);
    return remember(k, c);
  }

  // Squared distance transform of one line (Felzenszwalb and Huttenlocher).
  function distance1D(f, d, n, v, z) {
    let k = 0;
    v[0] = 0;
    z[0] = -Infinity;
    z[1] = Infinity;
    for (let q = 1; q < n; ++q) {
      if (f[q] === Infinity) continue;
      let s;
      for (;;) {
        const p = v[k];
        if (f[p] === Infinity) { s = -Infinity; } else { s = ((f[q] + q * q) - (f[p] + p * p)) / (2 * q - 2 * p); }
        if (s <= z[k] && k > 0) { --k; continue; }
        break;
      }
      if (f[v[k]] === Infinity) { v[k] = q; z[k] = -Infinity; z[k + 1] = Infinity; continue; }
      ++k;
      v[k] = q;
      z[k] = s;
      z[k + 1] = Infinity;
    }
    k = 0;
    for (let q = 0; q < n; ++q) {
      while (z[k + 1] < q) ++k;
      const p = v[k];
      d[q] = f[p] === Infinity ? Infinity : (q - p) * (q - p) + f[p];
    }
  }

  // The picture's shape grown by `radius` pixels in the outline's colour, `radius` larger on
  // each side; a soft one-pixel edge, as the desktop draws it.
  function outlineMask(id, s, w, h, radius, r, g, b) {
    const key = `${id}/${w}x${h}/mask${radius}/${r},${g},${b}`;
    let c = recall(key);
    if (c) return c;
    const src = look(id, s, w, h, 0).getContext('2d', { willReadFrequently: true }).getImageData(0, 0, w, h).data;
    const MW = w + 2 * radius, MH = h + 2 * radius;
    const grid = new Float64Array(MW * MH).fill(Infinity);
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) if (src[(y * w + x) * 4 + 3] >= 128) grid[(y + radius) * MW + x + radius] = 0;
    }
    const n = Math.max(MW, MH);
    const f = new Float64Array(n), d = new Float64Array(n), v = new Int32Array(n), z = new Float64Array(n + 1);
    for (let x = 0; x < MW; ++x) {
      for (let y = 0; y < MH; ++y) f[y] = grid[y * MW + x];
      distance1D(f, d, MH, v, z);
      for (let y = 0; y < MH; ++y) grid[y * MW + x] = d[y];
    }
    for (let y = 0; y < MH; ++y) {
      for (let x = 0; x < MW; ++x) f[x] = grid[y * MW + x];
      distance1D(f, d, MW, v, z);
      for (let x = 0; x < MW; ++x) grid[y * MW + x] = d[x];
    }
    c = surface(MW, MH);
    const gc = c.getContext('2d');
    const out = gc.createImageData(MW, MH), p = out.data;
    const R = Math.round(r * 255), G = Math.round(g * 255), B = Math.round(b * 255);
    for (let y = 0; y < MH; ++y) {
      for (let x = 0; x < MW; ++x) {
        const cover = Math.min(1, Math.max(0, radius + 1 - Math.sqrt(grid[y * MW + x])));
        const sx = x - radius, sy = y - radius;
        const own = sx >= 0 && sy >= 0 && sx < w && sy < h ? src[(sy * w + sx) * 4 + 3] / 255 : 0;
        const i = (y * MW + x) * 4;
        p[i] = R; p[i + 1] = G; p[i + 2] = B;
        p[i + 3] = Math.round(Math.max(cover, own) * 255);
      }
    }
    gc.putImageData(out, 0, 0);
    return remember(key, c);
  }

  // ---- the draw list (records laid out as in WebBackend.cpp)
  const F = {
    kind: 0, x: 1, y: 2, w: 3, h: 4, rot: 5, flags: 6, r: 7, g: 8, b: 9, a: 10,
    cx0: 11, cy0: 12, cx1: 13, cy1: 14, sprite: 15, material: 16, mr: 17, mg: 18, mb: 19, ma: 20, mw: 21,
    fill: 22, amount: 23, text: 24, textLength: 25, fontSize: 26, align: 27, or: 28, og: 29, ob: 30, oa: 31, ow: 32,
  };
  const FLIP_X = 1, FLIP_Y = 2, FROM_END = 4, BOLD = 8, WRAP = 16, HAS_CLIP = 32;
  const clamp01 = (v) => Math.min(1, Math.max(0, v));
  const css = (r, g, b, a) => `rgba(${Math.round(clamp01(r) * 255)},${Math.round(clamp01(g) * 255)},${Math.round(clamp01(b) * 255)},${clamp01(a)})`;

  // Whether the game's area leaves bands of the canvas outside it.
  function letterboxed() {
    const e = 1e-3;
    return vp.ox > e || vp.oy > e || W * vp.scale < canvas.width - vp.ox - e || H * vp.scale < canvas.height - vp.oy - e;
  }
  // A command is clipped when it has a clip of its own, fills a part of itself (a clip in its
  // frame) or, on a letterboxed canvas, may reach past the game's area.
  function needsClip(R, o, boxed) {
    if ((R[o + F.flags] & HAS_CLIP) || R[o + F.fill]) return true;
    if (!boxed) return false;
    if (R[o + F.kind] === 1) return true;  // a string may run past its box
    const reach = Math.hypot(R[o + F.w], R[o + F.h]) / 2 + Math.max(0, R[o + F.mw]) + 2;  // turned, outlined
    const x = R[o + F.x], y = R[o + F.y];
    return x - reach < 0 || y - reach < 0 || x + reach > W || y + reach > H;
  }

  // Clip to the canvas and the command's own rectangle (screen units), in pixels.
  function clipTo(R, o) {
    let x0 = 0, y0 = 0, x1 = W, y1 = H;
    if (R[o + F.flags] & HAS_CLIP) {
      x0 = Math.max(x0, R[o + F.cx0]); y0 = Math.max(y0, R[o + F.cy0]);
      x1 = Math.min(x1, R[o + F.cx1]); y1 = Math.min(y1, R[o + F.cy1]);
    }
    const l = Math.floor(px(x0)), t = Math.floor(py(y1));
    ctx.beginPath();
    ctx.rect(l, t, Math.max(0, Math.ceil(px(x1)) - l), Math.max(0, Math.ceil(py(y0)) - t));
    ctx.clip();
  }

  // The local frame of a command: origin at its centre, pixels, y down, turned.
  function place(R, o) {
    ctx.translate(px(R[o + F.x]), py(R[o + F.y]));
    const rot = R[o + F.rot];
    if (rot) ctx.rotate(-rot * Math.PI / 180);
  }

  // The part a fill shows, as a clip in the local frame (W x H pixels about the centre).
  function clipFill(method, amount, fromEnd, w, h) {
    amount = clamp01(amount);
    ctx.beginPath();
    if (method === 1) {  // horizontal
      if (fromEnd) ctx.rect(w / 2 - w * amount, -h / 2, w * amount, h); else ctx.rect(-w / 2, -h / 2, w * amount, h);
    } else if (method === 2) {  // vertical, from the bottom unless from the end
      if (fromEnd) ctx.rect(-w / 2, -h / 2, w, h * amount); else ctx.rect(-w / 2, h / 2 - h * amount, w, h * amount);
    } else {  // radial from twelve o'clock, clockwise (counter-clockwise from the end)
      const a0 = -Math.PI / 2, sweep = 2 * Math.PI * amount;
      ctx.moveTo(0, 0);
      ctx.arc(0, 0, w + h, a0, fromEnd ? a0 - sweep : a0 + sweep, fromEnd);
      ctx.closePath();
    }
    ctx.clip();
  }

  function drawImage(R, o) {
    const w = R[o + F.w], h = R[o + F.h];
    if (w <= 0 || h <= 0) return true;
    const flags = R[o + F.flags], method = R[o + F.fill], alpha = clamp01(R[o + F.a]);
    const W_ = w * vp.scale, H_ = h * vp.scale;
    const id = R[o + F.sprite];
    if (!id) {  // a plain rectangle in the colour
      place(R, o);
      if (method) clipFill(method, R[o + F.amount], flags & FROM_END, W_, H_);
      ctx.fillStyle = css(R[o + F.r], R[o + F.g], R[o + F.b], alpha);
      ctx.fillRect(-W_ / 2, -H_ / 2, W_, H_);
      return true;
    }
    const s = sprites.get(id);
    if (!s || s.state === 'failed') return true;  // skipped, as on the desktop
    if (s.state !== 'ready') return false;
    const material = R[o + F.material];
    const wr = Math.max(1, Math.round(W_)), hr = Math.max(1, Math.round(H_));
    const exact = settled(id, wr, hr);
    const wpx = exact ? wr : bucket(Math.ceil(W_)), hpx = exact ? hr : bucket(Math.ceil(H_));
    const kind = material === 2 ? 2 : 0;
    const r = R[o + F.r], g = R[o + F.g], b = R[o + F.b];
    const plain = r >= 0.999 && g >= 0.999 && b >= 0.999;
    const pic = plain ? look(id, s, wpx, hpx, kind) : tinted(id, s, wpx, hpx, kind, r, g, b);
    const flip = flags & (FLIP_X | FLIP_Y), rot = R[o + F.rot];
    if (exact && !method && material !== 1 && (!rot || upright(rot, wr, hr))) {
      // A copy on whole pixels, its centre on the command's nearest pixel corner.
      const made = flip ? mirrored(pic, flip) : pic;
      const left = Math.round(px(R[o + F.x]) - made.width / 2), top = Math.round(py(R[o + F.y]) - made.height / 2);
      const [sx, sy, sw, sh] = cropOf(made);
      if (sw) {
        ctx.globalAlpha = alpha;
        ctx.drawImage(source(made), sx, sy, sw, sh, left + sx, top + sy, sw, sh);
      }
      pendingBand = made;
      return true;
    }
    place(R, o);
    if (material === 1 && !method && R[o + F.mw] > 0) {
      const radius = Math.max(1, Math.round(R[o + F.mw] * vp.scale));
      const mask = outlineMask(id, s, wpx, hpx, radius, R[o + F.mr], R[o + F.mg], R[o + F.mb]);
      const gx = W_ / wpx * radius, gy = H_ / hpx * radius;
      ctx.globalAlpha = clamp01(R[o + F.ma]) * alpha;
      ctx.drawImage(source(mask), -W_ / 2 - gx, -H_ / 2 - gy, W_ + 2 * gx, H_ + 2 * gy);
    }
    if (method) clipFill(method, R[o + F.amount], flags & FROM_END, W_, H_);
    ctx.globalAlpha = alpha;
    if (flip) ctx.scale(flags & FLIP_X ? -1 : 1, flags & FLIP_Y ? -1 : 1);
    const dw = exact ? wr : W_, dh = exact ? hr : H_, kx = dw / pic.width, ky = dh / pic.height;
    const [sx, sy, sw, sh] = cropOf(pic);
    if (sw) ctx.drawImage(source(pic), sx, sy, sw, sh, -dw / 2 + sx * kx, -dh / 2 + sy * ky, sw * kx, sh * ky);
    pendingBand = pic;
    return true;
  }

  const lineSkip = 1.25;  // Quicksand's line height per pixel of size
  function wrapLines(text, width) {
    const out = [];
    for (const para of text.split('\n')) {
      if (width <= 0) { out.push(para); continue; }
      let line = '';
      for (const word of para.split(' ')) {
        const next = line ? `${line} ${word}` : word;
        if (line && ctx.measureText(next).width > width) {
          out.push(line);
          line = word;
        } else {
          line = next;
        }
      }
      out.push(line);
    }
    return out;
  }

  function drawText(R, o) {
    const size = Math.round(R[o + F.fontSize] * vp.scale);
    if (size <= 0) return;
    const text = Module.UTF8ToString(R[o + F.text], R[o + F.textLength]);
    if (!text) return;
    const flags = R[o + F.flags], align = R[o + F.align];
    const outline = R[o + F.ow] > 0 ? Math.max(1, Math.round(R[o + F.ow] * vp.scale)) : 0;
    ctx.font = `${flags & BOLD ? 700 : 500} ${size}px Quicksand, "DejaVu Sans", sans-serif`;
    const lines = wrapLines(text, flags & WRAP ? Math.max(1, Math.floor(R[o + F.w] * vp.scale)) : 0);
    let tw = 0;
    for (const l of lines) tw = Math.max(tw, ctx.measureText(l).width);
    tw += 2 * outline;
    const boxW = R[o + F.w] * vp.scale;
    let x0 = -tw / 2;  // the string's left edge in the command's frame
    if (align === 0) x0 = -boxW / 2;
    if (align === 2) x0 = boxW / 2 - tw;
    place(R, o);
    ctx.translate(x0 + tw / 2, 0);
    const lh = size * lineSkip, top = -lh * lines.length / 2;
    ctx.textBaseline = 'middle';
    ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    const lx = align === 0 ? -tw / 2 + outline : align === 2 ? tw / 2 - outline : 0;
    ctx.globalAlpha = clamp01(R[o + F.a]);
    if (outline) {
      ctx.lineJoin = 'round';
      ctx.lineWidth = 2 * outline;
      ctx.strokeStyle = css(R[o + F.or], R[o + F.og], R[o + F.ob], R[o + F.oa]);
      lines.forEach((l, i) => ctx.strokeText(l, lx, top + lh * (i + 0.5)));
    }
    ctx.fillStyle = css(R[o + F.r], R[o + F.g], R[o + F.b], 1);
    lines.forEach((l, i) => ctx.fillText(l, lx, top + lh * (i + 0.5)));
  }

  // On a screen wider than the canvas, pictures that span its whole width from its top or its
  // bottom edge (the background, the bars) go on into the side bands: their edge columns stretched out to the screen's
  // edges. Then, on a taller screen, the top and bottom rows go on likewise, so the background
  // and the bars reach the edges on any shape of screen.
  let pendingBand = null;  // the picture just drawn, for its side bands outside the canvas' clip
  function sideBands(R, o, pic) {
    const l = Math.ceil(vp.ox), r = Math.floor(vp.ox + W * vp.scale);  // the canvas' whole columns
    if (l <= 0 || R[o + F.rot] || R[o + F.fill] || (R[o + F.flags] & (FLIP_X | FLIP_Y))) return;
    const x0 = R[o + F.x] - R[o + F.w] / 2, x1 = R[o + F.x] + R[o + F.w] / 2;
    const y0 = R[o + F.y] - R[o + F.h] / 2, y1 = R[o + F.y] + R[o + F.h] / 2;
    if (x0 > 0.5 || x1 < W - 0.5 || (y0 > 0.5 && y1 < H - 0.5)) return;  // across, and at the top or the bottom
    const top = py(R[o + F.y] + R[o + F.h] / 2), height = R[o + F.h] * vp.scale;
    const t = Math.max(top, vp.oy), b = Math.min(top + height, vp.oy + H * vp.scale);
    if (b <= t) return;
    const sy = (t - top) / height * pic.height, sh = (b - t) / height * pic.height;
    const left = (0 - x0) / (x1 - x0) * pic.width, right = (W - x0) / (x1 - x0) * pic.width;
    ctx.globalAlpha = clamp01(R[o + F.a]);
    ctx.drawImage(pic, Math.min(left, pic.width - 1), sy, 1, sh, 0, t, l, b - t);
    ctx.drawImage(pic, Math.max(right - 1, 0), sy, 1, sh, r, t, canvas.width - r, b - t);
    ctx.globalAlpha = 1;
  }
  function topAndBottomBands() {
    const t = Math.ceil(vp.oy), b = Math.floor(vp.oy + H * vp.scale);  // the canvas' whole rows
    if (t > 0) ctx.drawImage(canvas, 0, t, canvas.width, 1, 0, 0, canvas.width, t);
    if (b < canvas.height) ctx.drawImage(canvas, 0, b - 1, canvas.width, 1, 0, b, canvas.width, canvas.height - b);
  }

  function draw(heap, base, count, stride) {
    const started = performance.now();
    cropUntil = started + kCropMs;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    const boxed = letterboxed();
    if (boxed) {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    ctx.fillStyle = 'rgb(30,26,38)';
    ctx.fillRect(vp.ox, vp.oy, W * vp.scale, H * vp.scale);
    let complete = true;
    for (let i = 0; i < count; ++i) {
      const o = base + i * stride;
      // Most commands need no clip: a save, a clip and a restore each would be most of the
      // canvas calls of a frame.
      const clipped = needsClip(heap, o, boxed);
      if (clipped) {
        ctx.save();
        clipTo(heap, o);
      }
      if (heap[o + F.kind] === 1) drawText(heap, o); else if (!drawImage(heap, o)) complete = false;
      if (clipped) ctx.restore();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      if (pendingBand) {
        sideBands(heap, o, pendingBand);
        pendingBand = null;
      }
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    topAndBottomBands();
    stats.lastDrawMs = performance.now() - started;
    stats.drawMs += stats.lastDrawMs;
    ++stats.drawn;
    if (complete && !everComplete) {
      everComplete = true;
      stats.firstCompleteMs = performance.now();
      // After the frame is on the screen.
      requestAnimationFrame(() => resolveReady());
    }
    return complete ? 1 : 0;
  }

  // ---- sound
  let audio = null;
  const clips = new Map();   // id -> AudioBuffer
  const voices = new Map();  // source -> Set of { node, gain }
  let nextVoice = 1;
  function audioContext() {
    if (!audio) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (AC) audio = new AC();
    }
    return audio;
  }
  function clip(id, samples, rate) {
    const a = audioContext();
    if (!a) return;
    const buf = a.createBuffer(1, Math.max(1, samples.length), rate);
    const ch = buf.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) ch[i] = samples[i] / 32768;
    clips.set(id, buf);
  }
  function play(source, id, loop, volume) {
    const a = audioContext(), buf = clips.get(id);
    if (!a || !buf) return -1;
    // Before the first press the context is held: one-shots then would all sound at once later.
    if (a.state !== 'running' && !loop) return -1;
    const node = a.createBufferSource();
    node.buffer = buf;
    node.loop = loop;
    const gain = a.createGain();
    gain.gain.value = volume;
    node.connect(gain).connect(a.destination);
    const v = { node, gain };
    if (!voices.has(source)) voices.set(source, new Set());
    voices.get(source).add(v);
    node.onended = () => voices.get(source)?.delete(v);
    node.start();
    if (a.state === 'running') ++stats.voicesHeard;
    return nextVoice++;
  }
  function stop(source) {
    for (const v of voices.get(source) || []) v.node.stop();
    voices.delete(source);
  }
  function volume(source, value) {
    for (const v of voices.get(source) || []) v.gain.gain.value = value;
  }
  function unlockAudio() {
    const a = audioContext();
    if (a && a.state !== 'running') a.resume();
  }

  function vibrate(ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  }

  // ---- input
  let pointer = null;  // the pointer that acts; others are ignored until it lifts
  function screenOf(e) {
    const rect = canvas.getBoundingClientRect();
    const x = (e.clientX - rect.left) * vp.dpr, y = (e.clientY - rect.top) * vp.dpr;
    return [(x - vp.ox) / vp.scale, H - (y - vp.oy) / vp.scale];
  }
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    unlockAudio();
    if (pointer !== null || (e.pointerType === 'mouse' && e.button !== 0) || !Module) return;
    pointer = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    Module._cattery_web_pointer(0, ...screenOf(e));
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId === pointer) Module._cattery_web_pointer(1, ...screenOf(e));
  });
  const up = (e) => {
    if (e.pointerId !== pointer) return;
    pointer = null;
    Module._cattery_web_pointer(2, ...screenOf(e));
  };
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
  for (const ev of ['contextmenu', 'gesturestart', 'dblclick']) document.addEventListener(ev, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  const keys = { Escape: 0, F1: 1, F2: 2, F12: 3, Enter: 4, Backspace: 5, ArrowLeft: 6, ArrowRight: 7, ArrowUp: 8, ArrowDown: 9, ' ': 10 };
  function key(e, down) {
    if (!Module || e.target.closest?.('#panel')) return;
    unlockAudio();
    const k = e.key in keys ? keys[e.key] : 11;
    if (k !== 11) e.preventDefault();
    Module._cattery_web_key(k, down ? 1 : 0, e.repeat ? 1 : 0);
    if (down && e.key.length === 1 && !e.ctrlKey && !e.metaKey) Module.ccall('cattery_web_text', null, ['string'], [e.key]);
  }
  window.addEventListener('keydown', (e) => key(e, true));
  window.addEventListener('keyup', (e) => key(e, false));

  // ---- visibility and the saved folder
  function persist() {
    if (Module) Module.FS.syncfs(false, (err) => { if (err) console.error('The saved folder cannot be written:', err); });
  }
  document.addEventListener('visibilitychange', () => {
    if (!Module) return;
    Module._cattery_web_visible(document.hidden ? 0 : 1);
    if (document.hidden) persist();
  });
  window.addEventListener('pagehide', persist);
  window.addEventListener('resize', layout);
  window.visualViewport?.addEventListener('resize', layout);

  // ---- the debug overlay, built from the panel's own options
  const panelEl = document.getElementById('panel');
  function panel(visible) {
    panelEl.hidden = !visible;
    if (visible) buildPanel();
  }
  function buildPanel() {
    const groups = JSON.parse(Module.ccall('cattery_web_panel_state', 'string', [], []));
    panelEl.replaceChildren();
    const edit = (name, kind, value) => {
      Module.ccall('cattery_web_panel_edit', 'number', ['string', 'string', 'string'], [name, kind, String(value)]);
      buildPanel();
    };
    const close = document.createElement('button');
    close.textContent = 'Close (F1)';
    close.onclick = () => edit('', 'visible', '0');
    panelEl.append(close);
    for (const g of groups) {
      const fs = document.createElement('fieldset');
      const lg = document.createElement('legend');
      lg.textContent = g.label;
      fs.append(lg);
      for (const e of g.entries) {
        const row = document.createElement('label');
        if (e.kind === 'op') {
          const b = document.createElement('button');
          b.textContent = e.name;
          b.onclick = () => edit(e.name, 'op', '');
          fs.append(b);
          continue;
        }
        row.append(`${e.name} `);
        const input = document.createElement('input');
        if (e.kind === 'bool') {
          input.type = 'checkbox';
          input.checked = e.value;
          input.onchange = () => edit(e.name, 'bool', input.checked ? 1 : 0);
        } else {
          input.type = e.kind === 'int' ? 'number' : 'text';
          input.value = e.value;
          input.onchange = () => edit(e.name, e.kind, input.value);
        }
        row.append(input);
        fs.append(row);
      }
      panelEl.append(fs);
    }
  }

  // ---- start
  window.catteryPage = { draw, sprite, clip, play, stop, volume, vibrate, panel, stats };
  layout();
  const fonts = Promise.all([
    new FontFace('Quicksand', 'url(fonts/Quicksand-Medium.ttf)', { weight: '500' }),
    new FontFace('Quicksand', 'url(fonts/Quicksand-Bold.ttf)', { weight: '700' }),
  ].map((f) => f.load().then((face) => document.fonts.add(face), () => console.error('A font cannot be loaded'))));
  const args = [];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  for (const k of ['ads', 'ad-fill', 'ad-delay']) if (params.has(k)) args.push(`--${k}=${params.get(k)}`);
  CatteryModule({
    arguments: args,
    print: (t) => console.log(t),
    printErr: (t) => console.log(t),
    preRun: [(m) => {
      // The saved folder comes back from IndexedDB before the game reads it; each change is
      // written back after the frame that made it.
      // The restore itself writes the files into /data, which would start a write-back of a
      // half-restored folder (and so delete the rest from IndexedDB): write-backs wait for it.
      const idbfs = m.FS.filesystems.IDBFS, queuePersist = idbfs.queuePersist;
      let restoring = true, held = null;
      idbfs.queuePersist = (mount) => {
        if (restoring) held = mount; else queuePersist(mount);
      };
      m.FS.mkdir('/data');
      m.FS.mount(idbfs, { autoPersist: true }, '/data');
      m.addRunDependency('saved folder');
      m.FS.syncfs(true, (err) => {
        if (err) console.error('The saved folder cannot be read:', err);
        restoring = false;
        if (held) queuePersist(held);
        m.removeRunDependency('saved folder');
      });
      m.addRunDependency('fonts');
      fonts.then(() => m.removeRunDependency('fonts'));
    }],
  }).then((m) => {
    Module = m;
    if (params.get('debug') === '1') m.ccall('cattery_web_panel_edit', 'number', ['string', 'string', 'string'], ['', 'visible', '1']);
  });

  if (testMode) {
    const pageRect = (c) => {
      const x0 = px(c.min[0]) / vp.dpr, y0 = py(c.max[1]) / vp.dpr;
      const x1 = px(c.max[0]) / vp.dpr, y1 = py(c.min[1]) / vp.dpr;
      return { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
    };
    const probe = (name) => JSON.parse(Module.ccall('cattery_web_probe', 'string', ['string'], [name]));
    window.cattery = {
      ready,
      level: () => probe('level'),
      // Each cage's tap area in page (CSS) pixels and its seats, in the solver's cage order.
      cages: () => probe('cages').map((c) => ({ ...pageRect(c), seats: c.seats, busy: c.busy })),
      // The result screen: shown, and the rectangles of its way on (free claim, next level).
      result: () => {
        const r = probe('result');
        return { shown: r.shown, buttons: r.buttons.map(pageRect) };
      },
      // True while a change to the saved folder is still on its way to IndexedDB.
      saving: () => !!Module.FS.lookupPath('/data').node.mount.idbPersistState,
      // The debug panel's entries by name, as the overlay edits them.
      panel: (name, kind, value = '') =>
        Module.ccall('cattery_web_panel_edit', 'number', ['string', 'string', 'string'], [name, kind, String(value)]) === 1,
      audioState: () => (audio ? audio.state : 'none'),
      // Frames drawn and skipped by the game, and whether they come from the rest timer.
      frames: () => probe('frames'),
      stats,
    };
  }
  // The offline cache (tests leave it out unless they ask with &sw=1).
  if ((!testMode || params.get('sw') === '1') && 'serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.error('No offline cache:', e.message));
  }
})();
