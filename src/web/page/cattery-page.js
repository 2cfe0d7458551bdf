// The page around the game: the canvas and its letterbox, the draw list drawn with Canvas 2D,
// the SVG pictures decoded by the browser and kept per size, the fonts, WebAudio, vibration,
// pointer, touch and keys, the page's visibility, the debug overlay and, with ?test=1, the
// test hook. The saved folder is cattery-storage.js's. The C++ side calls in through WebPage.js.
'use strict';

(() => {
  const W = 1080, H = 1920;  // the canvas in screen units, y up
  const params = new URLSearchParams(location.search);
  const testMode = params.get('test') === '1';
  // Script errors, for the tests of every browser engine (some tell their drivers nothing).
  const errors = [];
  if (testMode) {
    window.addEventListener('error', (e) => errors.push(e.message));
    window.addEventListener('unhandledrejection', (e) => errors.push(String(e.reason?.message || e.reason)));
  }
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  let Module = null;
  let vp = { scale: 0.5, ox: 0, oy: 0, dpr: 1 };  // device pixels
  let everComplete = false, resolveReady = null;
  const ready = new Promise((r) => { resolveReady = r; });
  const stats = { drawn: 0, drawMs: 0, lastDrawMs: 0, firstCompleteMs: -1, voicesHeard: 0 };

  // ---- layout: the canvas covers the window; the game sits in the safe area, letterboxed
  const safeProbe = document.getElementById('safe');
  // Device pixels per CSS pixel, at most kMaxRatio: a phone denser than that (3 and more) shows
  // no more to the eye, and every frame of a canvas costs the browser in proportion to its pixels.
  const kMaxRatio = 2;
  function layout() {
    const dpr = Math.min(window.devicePixelRatio || 1, kMaxRatio);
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
  stats.painted = 0;      // frames whose pixels changed
  stats.regionShare = 0;  // the share of the game's area drawn, summed over the frames
  const sprites = new Map();  // id -> { img, state: 'loading' | 'ready' | 'failed', name }
  const looks = new Map();    // key -> canvas, in least-recently-used order
  let lookBytes = 0;
  const kMaxLookBytes = 32 << 20, kKeepFrames = 1800;

  // Stretched to the size asked, as on the desktop: no aspect fitting, a viewBox always.
  function stretched(svg, width, height) {
    return svg.replace(/<svg\b([^>]*)>/, (all, attrs) => {
      let a = attrs.replace(/\spreserveAspectRatio="[^"]*"/, '');
      if (!/\sviewBox=/.test(a)) a += ` viewBox="0 0 ${width} ${height}"`;
      return `<svg${a} preserveAspectRatio="none">`;
    });
  }
  function decode(img, svg) {
    const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    img.src = url;
    return img.decode().finally(() => URL.revokeObjectURL(url));
  }

  // The first screen's pictures, decoded while the rest of the game downloads (the build says
  // where they lie in the data): after the game has started, their decoding on a phone's CPU
  // would be most of the wait for its first frame. Those not asked for are let go a few seconds
  // after the first complete frame.
  const early = new Map();  // name -> { svg, img, decoded }
  const earlyNames = [];
  function decodeEarly(data) {
    const text = new TextDecoder();
    for (const p of boot.build.pictures || []) {
      const raw = text.decode(new Uint8Array(data, p.start, p.end - p.start));
      const size = (k) => Number((raw.match(new RegExp(`<svg\\b[^>]*\\s${k}="([\\d.]+)"`)) || [])[1] || 0);
      const svg = stretched(raw, size('width'), size('height'));
      const img = new Image(), decoded = decode(img, svg);
      const e = { svg, img, decoded, done: false };
      decoded.then(() => { e.done = true; }, () => {});  // one never asked for fails silently
      early.set(p.name, e);
      earlyNames.push(p.name);
    }
  }
  const coldPictures = [];  // asked for before the first complete frame, and not decoded early
  const askedPictures = new Set();

  function sprite(id, svg, width, height, name) {
    const s = { img: new Image(), state: 'loading', name };
    sprites.set(id, s);
    if (!svg) {
      s.state = 'failed';
      return;
    }
    svg = stretched(svg, width, height);
    askedPictures.add(name);
    const e = early.get(name);
    early.delete(name);
    let decoded;
    if (e && e.svg === svg) {
      s.img = e.img;
      decoded = e.decoded;
      if (e.done) s.state = 'ready';  // drawn in the frame that asks for it
    } else {
      if (!everComplete) coldPictures.push(name);
      decoded = decode(s.img, svg);
    }
    decoded.then(() => {
      s.state = 'ready';
    }, () => {
      s.state = 'failed';
      console.error(`Picture ${name} cannot be read`);
    }).finally(() => {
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
  // bitmap shares the canvas' pixels, which are never drawn again. Those of the first complete
  // frame are asked for after it: each costs the page's thread a copy, and that frame draws
  // every picture once.
  const source = (c) => c.bitmap || c;
  const bitmapsOwed = [];
  function makeBitmap(c) {
    createImageBitmap(c).then((b) => {
      if (looks.get(c.key) === c) c.bitmap = b; else b.close();
    }, () => {});  // drawn from the canvas
  }
  function remember(key, c) {
    c.key = key;
    c.uid = ++uids;
    c.used = stats.drawn;
    looks.set(key, c);
    lookBytes += c.width * c.height * 4;
    if (window.createImageBitmap) {
      if (everComplete) makeBitmap(c); else bitmapsOwed.push(c);
    }
    dropStale();
    return c;
  }
  function forget(c) {
    looks.delete(c.key);
    lookBytes -= c.width * c.height * 4;
    c.gone = true;
    if (c.bitmap) c.bitmap.close();
  }
  // What is kept follows what is shown: pictures not drawn for kKeepFrames frames go, then the
  // least recently drawn while all of them hold more than kMaxLookBytes; none drawn this frame.
  function dropStale() {
    for (const c of looks.values()) if (c.used + kKeepFrames < stats.drawn) forget(c);
    while (lookBytes > kMaxLookBytes) {
      let oldest = null;
      for (const c of looks.values()) if (c.used < stats.drawn && (!oldest || c.used < oldest.used)) oldest = c;
      if (!oldest) break;
      forget(oldest);
    }
  }
  function recall(key) {
    const c = looks.get(key);
    if (c) c.used = stats.drawn;
    return c;
  }
  function surface(w, h) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  // Pictures are made for at most kMakeMs of a frame (none before the first complete frame is
  // limited): a pick or a flight asks for a dozen new sizes at once, and a slow phone would
  // miss its frame. A picture not made in time is drawn from another size of it, scaled, or
  // waits, and the frame is drawn again until every picture is there.
  // The browser rasterises a picture's SVG when the picture is first drawn, later in the frame,
  // so the pixels made count as well as the time.
  const kMakeMs = 3, kMakePixels = 48 << 10;
  let makeUntil = 0, madePixels = 0;
  function canMake(w, h) {
    if (!everComplete) return true;
    if (performance.now() > makeUntil || (madePixels > 0 && madePixels + w * h > kMakePixels)) return false;
    madePixels += w * h;
    return true;
  }
  const madeOf = new Map();  // sprite id -> the looks made of it, for stand-ins
  // The look of sprite `id` (in `kind`, plain or tinted by `tint`) made at the size nearest to
  // w x h, or null.
  function standIn(id, kind, tint, w, h) {
    let best = null, gap = Infinity;
    for (const c of madeOf.get(id) || []) {
      if (c.gone || c.kind !== kind || c.tint !== tint) continue;
      const d = Math.abs(c.width - w) + Math.abs(c.height - h);
      if (d < gap) { best = c; gap = d; }
    }
    if (best) best.used = stats.drawn;
    return best;
  }
  function madeLook(id, c, kind, tint) {
    c.kind = kind;
    c.tint = tint;
    let list = madeOf.get(id);
    if (!list) madeOf.set(id, (list = []));
    for (let i = list.length - 1; i >= 0; --i) if (list[i].gone) list.splice(i, 1);
    list.push(c);
    return c;
  }

  // The picture at w x h pixels in a look: 0 plain, 2 greyed.
  function look(id, s, w, h, kind) {
    const key = `${id}/${w}x${h}/${kind}`;
    let c = recall(key);
    if (c) return c;
    if (!canMake(w, h)) return null;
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
    return madeLook(id, remember(key, c), kind, '');
  }

  // The plain look times a colour (alpha is applied when drawing).
  function tinted(id, s, w, h, kind, r, gr, b) {
    const rgb = `rgb(${Math.round(r * 255)},${Math.round(gr * 255)},${Math.round(b * 255)})`;
    const key = `${id}/${w}x${h}/${kind}/${rgb}`;
    let c = recall(key);
    if (c) return c;
    const base = look(id, s, w, h, kind);
    if (!base || !canMake(w, h)) return null;
    c = surface(w, h);
    const g = c.getContext('2d');
    g.drawImage(base, 0, 0);
    g.globalCompositeOperation = 'multiply';
    g.fillStyle = rgb;
    g.fillRect(0, 0, w, h);
    g.globalCompositeOperation = 'destination-in';
    g.drawImage(base, 0, 0);
    return madeLook(id, remember(key, c), kind, rgb);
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
    if (!canMake(pic.width, pic.height)) return null;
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
    const base = look(id, s, w, h, 0);
    if (!base || !canMake(w + 2 * radius, h + 2 * radius)) return null;
    const src = base.getContext('2d', { willReadFrequently: true }).getImageData(0, 0, w, h).data;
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
    node: 33, ordinal: 34,
  };
  const FLIP_X = 1, FLIP_Y = 2, FROM_END = 4, BOLD = 8, WRAP = 16, HAS_CLIP = 32;
  const clamp01 = (v) => Math.min(1, Math.max(0, v));
  const css = (r, g, b, a) => `rgba(${Math.round(clamp01(r) * 255)},${Math.round(clamp01(g) * 255)},${Math.round(clamp01(b) * 255)},${clamp01(a)})`;
  let out = ctx;  // the canvas drawn on: the page's, or the check's (testMode)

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

  // The canvas and the command's own rectangle (screen units), in whole pixels: P's clip.
  function clipOf(R, o, P) {
    let x0 = 0, y0 = 0, x1 = W, y1 = H;
    if (R[o + F.flags] & HAS_CLIP) {
      x0 = Math.max(x0, R[o + F.cx0]); y0 = Math.max(y0, R[o + F.cy0]);
      x1 = Math.min(x1, R[o + F.cx1]); y1 = Math.min(y1, R[o + F.cy1]);
    }
    P.cl = Math.floor(px(x0));
    P.ct = Math.floor(py(y1));
    P.cr = Math.max(P.cl, Math.ceil(px(x1)));
    P.cb = Math.max(P.ct, Math.ceil(py(y0)));
  }
  function clipRect(l, t, r, b) {
    out.beginPath();
    out.rect(l, t, r - l, b - t);
    out.clip();
  }

  // The local frame of a command: origin at its centre, pixels, y down, turned.
  function place(R, o) {
    out.translate(px(R[o + F.x]), py(R[o + F.y]));
    const rot = R[o + F.rot];
    if (rot) out.rotate(-rot * Math.PI / 180);
  }

  // The part a fill shows, as a clip in the local frame (W x H pixels about the centre).
  function clipFill(method, amount, fromEnd, w, h) {
    amount = clamp01(amount);
    out.beginPath();
    if (method === 1) {  // horizontal
      if (fromEnd) out.rect(w / 2 - w * amount, -h / 2, w * amount, h); else out.rect(-w / 2, -h / 2, w * amount, h);
    } else if (method === 2) {  // vertical, from the bottom unless from the end
      if (fromEnd) out.rect(-w / 2, -h / 2, w, h * amount); else out.rect(-w / 2, h / 2 - h * amount, w, h * amount);
    } else {  // radial from twelve o'clock, clockwise (counter-clockwise from the end)
      const a0 = -Math.PI / 2, sweep = 2 * Math.PI * amount;
      out.moveTo(0, 0);
      out.arc(0, 0, w + h, a0, fromEnd ? a0 - sweep : a0 + sweep, fromEnd);
      out.closePath();
    }
    out.clip();
  }

  // ---- a frame: each command resolved into what it draws (a plan), compared with the frame
  // before, and drawn whole or only inside the regions whose pixels change. A plan's
  // signature holds everything its pixels depend on (the picture made, whole pixels of a
  // copy, every number of a turned or scaled draw); its box the pixels it may change.
  const PLAIN = 0, COPY = 1, TRANSFORMED = 2, TEXT = 3, RECT = 4, COVER = 5;
  let uids = 0;  // every picture made gets one (its signature's part)
  const hashF = new Float64Array(1), hashU = new Uint32Array(hashF.buffer);
  let h1 = 0, h2 = 0;
  function mix(v) {
    hashF[0] = v;
    h1 = Math.imul(h1 ^ hashU[0], 0x01000193);
    h1 = Math.imul(h1 ^ hashU[1], 0x01000193);
    h2 = Math.imul(h2 + hashU[0], 0x5bd1e995) ^ (h2 >>> 13);
    h2 = Math.imul(h2 + hashU[1], 0x5bd1e995) ^ (h2 >>> 15);
  }
  function mixText(t) {
    for (let i = 0; i < t.length; ++i) mix(t.charCodeAt(i));
  }
  // The pixels a turned w x h rectangle about (cx, cy) may touch, grown by `grow`.
  function turnedBox(P, cx, cy, w, h, degrees, grow) {
    const r = degrees * Math.PI / 180, c = Math.abs(Math.cos(r)), s = Math.abs(Math.sin(r));
    const hw = (w * c + h * s) / 2 + grow, hh = (w * s + h * c) / 2 + grow;
    P.x0 = Math.floor(cx - hw); P.y0 = Math.floor(cy - hh);
    P.x1 = Math.ceil(cx + hw); P.y1 = Math.ceil(cy + hh);
  }

  function newPlan() {
    return { kind: PLAIN, o: 0, key: 0, sig1: 0, sig2: 0, x0: 0, y0: 0, x1: 0, y1: 0, clipped: false, cl: 0, ct: 0, cr: 0, cb: 0,
      pic: null, mask: null, band: null, left: 0, top: 0, sx: 0, sy: 0, sw: 0, sh: 0, alpha: 1, dw: 0, dh: 0, kx: 1, ky: 1,
      W_: 0, H_: 0, gx: 0, gy: 0, maskAlpha: 0, fill: 'black', text: '', lines: null, font: '', tw: 0, size: 0, outline: 0,
      sid: 0, wr: 0, hr: 0, final: false,
      memo: { id: 0, w: 0, h: 0, kind: 0, r: 0, g: 0, b: 0, pic: null, made: null, flip: 0 } };
  }

  // Resolves an image command into P; false while its picture is still decoding.
  function resolveImage(R, o, P) {
    const w = R[o + F.w], h = R[o + F.h];
    if (w <= 0 || h <= 0) return true;
    const flags = R[o + F.flags], method = R[o + F.fill], alpha = clamp01(R[o + F.a]);
    const W_ = w * vp.scale, H_ = h * vp.scale;
    const id = R[o + F.sprite], rot = R[o + F.rot];
    P.alpha = alpha;
    P.W_ = W_;
    P.H_ = H_;
    if (!id) {  // a plain rectangle in the colour
      P.kind = RECT;
      P.final = true;
      P.fill = css(R[o + F.r], R[o + F.g], R[o + F.b], alpha);
      turnedBox(P, px(R[o + F.x]), py(R[o + F.y]), W_, H_, rot, 2);
      mix(RECT); mix(R[o + F.x]); mix(R[o + F.y]); mix(rot); mix(W_); mix(H_); mix(method); mix(R[o + F.amount]); mix(flags);
      mix(R[o + F.r]); mix(R[o + F.g]); mix(R[o + F.b]); mix(alpha);
      return true;
    }
    const s = sprites.get(id);
    if (!s || s.state === 'failed') return true;  // skipped, as on the desktop
    if (s.state !== 'ready') return false;
    const material = R[o + F.material];
    const wr = Math.max(1, Math.round(W_)), hr = Math.max(1, Math.round(H_));
    const exact = settled(id, wr, hr);
    P.sid = id;
    P.wr = wr;
    P.hr = hr;
    const wpx = exact ? wr : bucket(Math.ceil(W_)), hpx = exact ? hr : bucket(Math.ceil(H_));
    const kind = material === 2 ? 2 : 0;
    const r = R[o + F.r], g = R[o + F.g], b = R[o + F.b];
    const plain = r >= 0.999 && g >= 0.999 && b >= 0.999;
    const flip = flags & (FLIP_X | FLIP_Y);
    // The same picture as this command drew two frames ago (most are): no key to build.
    const M = P.memo;
    let pic, whole = true;
    if (M.pic && !M.pic.gone && M.id === id && M.w === wpx && M.h === hpx && M.kind === kind && M.r === r && M.g === g && M.b === b) {
      pic = M.pic;
      pic.used = stats.drawn;
    } else {
      pic = plain ? look(id, s, wpx, hpx, kind) : tinted(id, s, wpx, hpx, kind, r, g, b);
      if (pic) {
        M.id = id; M.w = wpx; M.h = hpx; M.kind = kind; M.r = r; M.g = g; M.b = b; M.pic = pic; M.made = null;
      } else {  // not made in time: another size of it, scaled, this frame
        whole = false;
        pic = standIn(id, kind, plain ? '' : `rgb(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)})`, wpx, hpx);
        if (!pic) return false;
      }
    }
    let made = pic;
    if (whole && flip && exact) {
      if (M.made && !M.made.gone && M.flip === flip) {
        made = M.made;
        made.used = stats.drawn;
      } else if ((made = mirrored(pic, flip))) {
        M.made = made;
        M.flip = flip;
      } else {
        whole = false;  // mirrored as it is drawn, this frame
      }
    }
    const stand = pic.width !== wpx || pic.height !== hpx;  // a stand-in of another size
    if (whole && !stand && exact && !method && material !== 1 && (!rot || upright(rot, wr, hr))) {
      // A copy on whole pixels, its centre on the command's nearest pixel corner.
      P.band = made;
      const left = Math.round(px(R[o + F.x]) - made.width / 2), top = Math.round(py(R[o + F.y]) - made.height / 2);
      const crop = cropOf(made), sx = crop[0], sy = crop[1], sw = crop[2], sh = crop[3];
      if (!sw) return true;
      P.kind = COPY;
      P.pic = made;
      P.left = left; P.top = top; P.sx = sx; P.sy = sy; P.sw = sw; P.sh = sh;
      P.x0 = left + sx; P.y0 = top + sy; P.x1 = left + sx + sw; P.y1 = top + sy + sh;
      mix(COPY); mix(made.uid); mix(left); mix(top); mix(sx); mix(sy); mix(sw); mix(sh); mix(alpha);
      P.final = made.crop !== undefined;
      return true;
    }
    P.kind = TRANSFORMED;
    P.pic = pic;
    P.band = pic;
    P.mask = null;
    P.gx = P.gy = 0;
    mix(TRANSFORMED); mix(pic.uid); mix(R[o + F.x]); mix(R[o + F.y]); mix(rot); mix(W_); mix(H_); mix(flags); mix(method);
    mix(R[o + F.amount]); mix(alpha); mix(exact ? 1 : 0);
    if (material === 1 && !method && R[o + F.mw] > 0) {
      // The outline's mask is made at the size bucket and drawn scaled: a breathing cat's
      // sizes share a few of them.
      const radius = Math.max(1, Math.round(R[o + F.mw] * vp.scale));
      const mw = bucket(wpx), mh = bucket(hpx);
      P.mask = outlineMask(id, s, mw, mh, radius, R[o + F.mr], R[o + F.mg], R[o + F.mb]);
      if (P.mask) {
        P.gx = W_ / mw * radius;
        P.gy = H_ / mh * radius;
        P.maskAlpha = clamp01(R[o + F.ma]) * alpha;
        mix(P.mask.uid); mix(P.maskAlpha);
      } else {
        whole = false;  // the outline, next frame
      }
    }
    P.dw = exact && !stand ? wr : W_;
    P.dh = exact && !stand ? hr : H_;
    P.kx = P.dw / pic.width;
    P.ky = P.dh / pic.height;
    const crop = cropOf(pic), sx = crop[0], sy = crop[1], sw = crop[2], sh = crop[3];
    P.sx = sx; P.sy = sy; P.sw = sw; P.sh = sh;
    mix(sx); mix(sy); mix(sw); mix(sh);
    // Its box: the visible part's rectangle in the command's frame (mirrored, turned), or the
    // mask's whole one, grown by what filtering reaches.
    let lx0 = -P.dw / 2 + sx * P.kx, ly0 = -P.dh / 2 + sy * P.ky, lx1 = lx0 + sw * P.kx, ly1 = ly0 + sh * P.ky;
    if (flags & FLIP_X) {
      const t = lx0;
      lx0 = -lx1;
      lx1 = -t;
    }
    if (flags & FLIP_Y) {
      const t = ly0;
      ly0 = -ly1;
      ly1 = -t;
    }
    if (P.mask || method) {
      lx0 = Math.min(lx0, -W_ / 2 - P.gx); ly0 = Math.min(ly0, -H_ / 2 - P.gy);
      lx1 = Math.max(lx1, W_ / 2 + P.gx); ly1 = Math.max(ly1, H_ / 2 + P.gy);
    }
    const a = -rot * Math.PI / 180, c = Math.cos(a), sn = Math.sin(a);
    const cx = px(R[o + F.x]) + (lx0 + lx1) / 2 * c - (ly0 + ly1) / 2 * sn, cy = py(R[o + F.y]) + (lx0 + lx1) / 2 * sn + (ly0 + ly1) / 2 * c;
    turnedBox(P, cx, cy, lx1 - lx0, ly1 - ly0, rot, 2);
    P.final = whole && exact && !stand && pic.crop !== undefined;
    return whole;
  }

  function paintImage(R, o, P) {
    if (P.kind === COPY) {
      out.globalAlpha = P.alpha;
      out.drawImage(source(P.pic), P.sx, P.sy, P.sw, P.sh, P.left + P.sx, P.top + P.sy, P.sw, P.sh);
      return;
    }
    const flags = R[o + F.flags], method = R[o + F.fill];
    place(R, o);
    if (P.kind === RECT) {
      if (method) clipFill(method, R[o + F.amount], flags & FROM_END, P.W_, P.H_);
      out.fillStyle = P.fill;
      out.fillRect(-P.W_ / 2, -P.H_ / 2, P.W_, P.H_);
      return;
    }
    const W_ = P.W_, H_ = P.H_;
    if (P.mask) {
      out.globalAlpha = P.maskAlpha;
      out.drawImage(source(P.mask), -W_ / 2 - P.gx, -H_ / 2 - P.gy, W_ + 2 * P.gx, H_ + 2 * P.gy);
    }
    if (method) clipFill(method, R[o + F.amount], flags & FROM_END, W_, H_);
    out.globalAlpha = P.alpha;
    if (flags & (FLIP_X | FLIP_Y)) out.scale(flags & FLIP_X ? -1 : 1, flags & FLIP_Y ? -1 : 1);
    if (P.sw) {
      out.drawImage(source(P.pic), P.sx, P.sy, P.sw, P.sh, -P.dw / 2 + P.sx * P.kx, -P.dh / 2 + P.sy * P.ky, P.sw * P.kx, P.sh * P.ky);
    }
  }

  const lineSkip = 1.25;  // Quicksand's line height per pixel of size
  function wrapLines(text, width) {
    const lines = [];
    for (const para of text.split('\n')) {
      if (width <= 0) { lines.push(para); continue; }
      let line = '';
      for (const word of para.split(' ')) {
        const next = line ? `${line} ${word}` : word;
        if (line && out.measureText(next).width > width) {
          lines.push(line);
          line = word;
        } else {
          line = next;
        }
      }
      lines.push(line);
    }
    return lines;
  }

  function resolveText(R, o, P) {
    const size = Math.round(R[o + F.fontSize] * vp.scale);
    if (size <= 0) return;
    const text = Module.UTF8ToString(R[o + F.text], R[o + F.textLength]);
    if (!text) return;
    const flags = R[o + F.flags];
    const outline = R[o + F.ow] > 0 ? Math.max(1, Math.round(R[o + F.ow] * vp.scale)) : 0;
    P.font = `${flags & BOLD ? 700 : 500} ${size}px Quicksand, "DejaVu Sans", sans-serif`;
    out.font = P.font;
    const lines = wrapLines(text, flags & WRAP ? Math.max(1, Math.floor(R[o + F.w] * vp.scale)) : 0);
    let tw = 0;
    for (const l of lines) tw = Math.max(tw, out.measureText(l).width);
    tw += 2 * outline;
    P.kind = TEXT;
    P.text = text;
    P.lines = lines;
    P.tw = tw;
    P.size = size;
    P.outline = outline;
    // Its box about the string's own centre (the alignment moves it within the command's).
    const align = R[o + F.align], boxW = R[o + F.w] * vp.scale;
    const shift = align === 0 ? -boxW / 2 + tw / 2 : align === 2 ? boxW / 2 - tw / 2 : 0;
    const rot = R[o + F.rot], a = -rot * Math.PI / 180;
    const cx = px(R[o + F.x]) + shift * Math.cos(a), cy = py(R[o + F.y]) + shift * Math.sin(a);
    turnedBox(P, cx, cy, tw, size * lineSkip * lines.length, rot, outline + size * 0.5 + 2);
    mix(TEXT); mixText(text); mix(size); mix(flags); mix(align); mix(outline); mix(R[o + F.x]); mix(R[o + F.y]); mix(rot); mix(boxW);
    for (const f of [F.r, F.g, F.b, F.a, F.or, F.og, F.ob, F.oa]) mix(R[o + f]);
  }

  function paintText(R, o, P) {
    const align = R[o + F.align], outline = P.outline, tw = P.tw, lines = P.lines, size = P.size;
    out.font = P.font;
    const boxW = R[o + F.w] * vp.scale;
    let x0 = -tw / 2;  // the string's left edge in the command's frame
    if (align === 0) x0 = -boxW / 2;
    if (align === 2) x0 = boxW / 2 - tw;
    place(R, o);
    out.translate(x0 + tw / 2, 0);
    const lh = size * lineSkip, top = -lh * lines.length / 2;
    out.textBaseline = 'middle';
    out.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    const lx = align === 0 ? -tw / 2 + outline : align === 2 ? tw / 2 - outline : 0;
    out.globalAlpha = clamp01(R[o + F.a]);
    if (outline) {
      out.lineJoin = 'round';
      out.lineWidth = 2 * outline;
      out.strokeStyle = css(R[o + F.or], R[o + F.og], R[o + F.ob], R[o + F.oa]);
      lines.forEach((l, i) => out.strokeText(l, lx, top + lh * (i + 0.5)));
    }
    out.fillStyle = css(R[o + F.r], R[o + F.g], R[o + F.b], 1);
    lines.forEach((l, i) => out.fillText(l, lx, top + lh * (i + 0.5)));
  }

  // On a screen wider than the canvas, pictures that span its whole width from its top or its
  // bottom edge (the background, the bars) go on into the side bands: their edge columns stretched out to the screen's
  // edges. Then, on a taller screen, the top and bottom rows go on likewise, so the background
  // and the bars reach the edges on any shape of screen.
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
    out.globalAlpha = clamp01(R[o + F.a]);
    out.drawImage(pic, Math.min(left, pic.width - 1), sy, 1, sh, 0, t, l, b - t);
    out.drawImage(pic, Math.max(right - 1, 0), sy, 1, sh, r, t, canvas.width - r, b - t);
    out.globalAlpha = 1;
  }
  function topAndBottomBands() {
    const t = Math.ceil(vp.oy), b = Math.floor(vp.oy + H * vp.scale);  // the canvas' whole rows
    if (t > 0) out.drawImage(out.canvas, 0, t, canvas.width, 1, 0, 0, canvas.width, t);
    if (b < canvas.height) out.drawImage(out.canvas, 0, b - 1, canvas.width, 1, 0, b, canvas.width, canvas.height - b);
  }

  // The frame's plans and the frame before's (kept for their objects), and the regions.
  let plans = [], previous = [], planCount = 0, previousCount = 0, previousValid = false, previousKey = '';
  const previousAt = new Map();  // a command's node and ordinal -> its index the frame before
  let matched = new Int32Array(256), tails = new Int32Array(256), tailAt = new Int32Array(256), parent = new Int32Array(256);
  let kept = new Uint8Array(512);
  const regions = [];  // [l, t, r, b] in whole pixels
  const spare = [];    // their arrays, kept for the next frames

  let lastRecords = new Float64Array(0), lastStride = 0;  // the records drawn the frame before
  function sameRecord(heap, o, at, stride) {
    if (heap[o + F.kind] === 1) return false;  // a string's record points at its text, which may change in place
    for (let k = 0; k < stride; ++k) if (heap[o + k] !== lastRecords[at + k]) return false;
    return true;
  }
  function takeOver(from, P) {
    if ((from.pic && from.pic.gone) || (from.mask && from.mask.gone) || (from.band && from.band.gone)) return false;
    P.kind = from.kind; P.sig1 = from.sig1; P.sig2 = from.sig2;
    P.x0 = from.x0; P.y0 = from.y0; P.x1 = from.x1; P.y1 = from.y1;
    P.clipped = from.clipped; P.cl = from.cl; P.ct = from.ct; P.cr = from.cr; P.cb = from.cb;
    P.pic = from.pic; P.mask = from.mask; P.band = from.band; P.left = from.left; P.top = from.top;
    P.sx = from.sx; P.sy = from.sy; P.sw = from.sw; P.sh = from.sh; P.alpha = from.alpha;
    P.dw = from.dw; P.dh = from.dh; P.kx = from.kx; P.ky = from.ky; P.W_ = from.W_; P.H_ = from.H_;
    P.gx = from.gx; P.gy = from.gy; P.maskAlpha = from.maskAlpha; P.fill = from.fill;
    P.sid = from.sid; P.wr = from.wr; P.hr = from.hr; P.final = from.final;
    if (P.pic) {
      P.pic.used = stats.drawn;
      settled(P.sid, P.wr, P.hr);  // its size stays among those remembered
    }
    if (P.mask) P.mask.used = stats.drawn;
    if (P.band) P.band.used = stats.drawn;
    return true;
  }

  function paintPlan(R, P) {
    if (P.kind === PLAIN) return;
    if (P.clipped) {
      out.save();
      clipRect(P.cl, P.ct, P.cr, P.cb);
    }
    if (P.kind === COVER) {
      out.fillStyle = P.fill;
      out.fillRect(0, 0, canvas.width, canvas.height);
    } else if (P.kind === TEXT) {
      paintText(R, P.o, P);
    } else {
      paintImage(R, P.o, P);
    }
    if (P.clipped) out.restore();
    out.setTransform(1, 0, 0, 1, 0, 0);
    out.globalAlpha = 1;
  }

  function paintWhole(R, boxed) {
    out.setTransform(1, 0, 0, 1, 0, 0);
    out.globalAlpha = 1;
    if (boxed) {
      out.fillStyle = '#000';
      out.fillRect(0, 0, canvas.width, canvas.height);
    }
    out.fillStyle = 'rgb(30,26,38)';
    out.fillRect(vp.ox, vp.oy, W * vp.scale, H * vp.scale);
    for (let i = 0; i < planCount; ++i) {
      const P = plans[i];
      paintPlan(R, P);
      if (P.band) sideBands(R, P.o, P.band);
    }
    topAndBottomBands();
  }

  // Regions that overlap, or whose union costs little more than the two, become one, until
  // no two overlap: each pixel is then drawn once.
  function mergeRegions() {
    for (let merged = true; merged;) {
      merged = false;
      for (let i = 0; i < regions.length; ++i) {
        const a = regions[i];
        for (let j = i + 1; j < regions.length;) {
          const b = regions[j];
          const l = Math.min(a[0], b[0]), t = Math.min(a[1], b[1]), r = Math.max(a[2], b[2]), bo = Math.max(a[3], b[3]);
          const overlap = a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
          const areas = (a[2] - a[0]) * (a[3] - a[1]) + (b[2] - b[0]) * (b[3] - b[1]);
          if (overlap || (r - l) * (bo - t) <= areas * 1.25 + 256) {
            a[0] = l; a[1] = t; a[2] = r; a[3] = bo;
            regions[j] = regions[regions.length - 1];
            regions.pop();
            spare.push(b);
            merged = true;
          } else {
            ++j;
          }
        }
      }
    }
  }

  let coverChanged = false;  // a darkening over the bands too came, went or changed: drawn whole
  // Whether a pixel-aligned clip leaves every pixel inside it as drawn unclipped. Firefox's canvas
  // draws a clipped turned or scaled picture a pixel differently here and there.
  const clipsExact = !/Firefox\//.test(navigator.userAgent);
  // The regions whose pixels change: the boxes, now and before, of the commands not drawn
  // the same, in the same order among the others, as the frame before.
  function findRegions(gameL, gameT, gameR, gameB) {
    while (regions.length) spare.push(regions.pop());
    coverChanged = false;
    if (matched.length < planCount) {
      const n = planCount * 2;
      matched = new Int32Array(n); tails = new Int32Array(n); tailAt = new Int32Array(n); parent = new Int32Array(n);
    }
    if (kept.length < planCount + previousCount) kept = new Uint8Array((planCount + previousCount) * 2);
    kept.fill(0, 0, planCount + previousCount);
    let n = 0;  // the longest increasing run of matched indices (patience sorting)
    for (let i = 0; i < planCount; ++i) {
      const P = plans[i], j = previousAt.get(P.key);
      matched[i] = j !== undefined && previous[j].sig1 === P.sig1 && previous[j].sig2 === P.sig2 ? j : -1;
      if (matched[i] < 0) continue;
      let lo = 0, hi = n;
      while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (tails[mid] < matched[i]) lo = mid + 1; else hi = mid;
      }
      parent[i] = lo > 0 ? tailAt[lo - 1] : -1;
      tails[lo] = matched[i];
      tailAt[lo] = i;
      if (lo === n) ++n;
    }
    for (let i = n ? tailAt[n - 1] : -1; i >= 0; i = parent[i]) {
      kept[i] = 1;
      kept[planCount + matched[i]] = 1;
    }
    const add = (P) => {
      if (P.kind === PLAIN) return;
      if (P.kind === COVER) coverChanged = true;
      let l = P.x0, t = P.y0, r = P.x1, b = P.y1;
      if (P.clipped) { l = Math.max(l, P.cl); t = Math.max(t, P.ct); r = Math.min(r, P.cr); b = Math.min(b, P.cb); }
      l = Math.max(l, gameL); t = Math.max(t, gameT); r = Math.min(r, gameR); b = Math.min(b, gameB);
      if (r <= l || b <= t) return;
      const q = spare.pop() || [0, 0, 0, 0];
      q[0] = l; q[1] = t; q[2] = r; q[3] = b;
      regions.push(q);
    };
    for (let i = 0; i < planCount; ++i) if (!kept[i]) add(plans[i]);
    for (let i = 0; i < previousCount; ++i) if (!kept[planCount + i]) add(previous[i]);
    mergeRegions();
    if (clipsExact) return;
    // A region that cuts through a turned or scaled picture or a string takes it in whole, until
    // none does: this browser's canvas draws such a draw a little differently when it is clipped.
    for (let grew = true; grew;) {
      grew = false;
      for (let i = 0; i < planCount; ++i) {
        const P = plans[i];
        if (P.kind !== TRANSFORMED && P.kind !== TEXT) continue;
        let l = Math.max(P.x0, gameL), t = Math.max(P.y0, gameT), r = Math.min(P.x1, gameR), b = Math.min(P.y1, gameB);
        if (P.clipped) { l = Math.max(l, P.cl); t = Math.max(t, P.ct); r = Math.min(r, P.cr); b = Math.min(b, P.cb); }
        if (r <= l || b <= t) continue;
        for (const q of regions) {
          if (!(l < q[2] && q[0] < r && t < q[3] && q[1] < b) || (l >= q[0] && t >= q[1] && r <= q[2] && b <= q[3])) continue;
          q[0] = Math.min(q[0], l); q[1] = Math.min(q[1], t); q[2] = Math.max(q[2], r); q[3] = Math.max(q[3], b);
          grew = true;
        }
      }
      if (grew) mergeRegions();
    }
  }

  // A frame of `count` records: drawn whole (the first, after a resize, or when most of it
  // changes) or only inside its changed regions. 0: incomplete (a picture still decoding);
  // 1: drawn; 2: no pixel changed, nothing drawn.
  // A plain rectangle over the whole game (a popup's darkening): on a letterboxed canvas it
  // darkens the bands too, as the desktop window's stretched edges do.
  function coversGame(R, o) {
    if (R[o + F.kind] !== 0 || R[o + F.sprite] || R[o + F.rot] || R[o + F.fill] || (R[o + F.flags] & HAS_CLIP)) return false;
    const hw = R[o + F.w] / 2, hh = R[o + F.h] / 2, x = R[o + F.x], y = R[o + F.y];
    return x - hw <= 0.5 && y - hh <= 0.5 && x + hw >= W - 0.5 && y + hh >= H - 0.5;
  }

  // Whether every picture a frame's records name has been decoded (or has failed).
  function picturesReady(heap, base, count, stride) {
    for (let i = 0; i < count; ++i) {
      const o = base + i * stride, id = heap[o + F.sprite];
      if (heap[o + F.kind] === 0 && id && sprites.get(id)?.state === 'loading') return false;
    }
    return true;
  }

  function draw(heap, base, count, stride) {
    // Until the first complete frame the loading picture covers the canvas: a frame with a
    // picture still decoding would be drawn for nobody, and hold up the decoding.
    if (!everComplete && !picturesReady(heap, base, count, stride)) return 0;
    const started = performance.now();
    cropUntil = started + kCropMs;
    makeUntil = started + kMakeMs;
    madePixels = 0;
    out.setTransform(1, 0, 0, 1, 0, 0);
    out.globalAlpha = 1;
    const boxed = letterboxed();
    let complete = true;
    while (plans.length < count) plans.push(newPlan());
    planCount = count;
    const key = `${canvas.width}x${canvas.height}/${vp.scale}/${vp.ox}/${vp.oy}`;
    // A command whose record is the one drawn the frame before, resolved for good then (its
    // picture made at its size, its crop found), draws the same: its plan is taken over.
    const reuse = previousValid && key === previousKey && stride === lastStride;
    previousAt.clear();
    for (let i = 0; i < previousCount; ++i) previousAt.set(previous[i].key, i);
    if (lastRecords.length < count * stride) lastRecords = new Float64Array(count * stride * 2);
    for (let i = 0; i < count; ++i) {
      const o = base + i * stride, P = plans[i];
      P.key = heap[o + F.node] * 64 + heap[o + F.ordinal];
      const j = reuse ? previousAt.get(P.key) : undefined;
      if (j !== undefined && previous[j].final && sameRecord(heap, o, j * stride, stride) && takeOver(previous[j], P)) {
        P.o = o;
        continue;
      }
      P.kind = PLAIN;
      P.final = false;
      P.o = o;
      P.band = null;
      P.x0 = P.y0 = P.x1 = P.y1 = 0;
      h1 = 0x811c9dc5;
      h2 = 0x12345678;
      if (boxed && coversGame(heap, o)) {
        P.kind = COVER;
        P.clipped = false;
        P.fill = css(heap[o + F.r], heap[o + F.g], heap[o + F.b], heap[o + F.a]);
        P.x1 = canvas.width;
        P.y1 = canvas.height;
        P.final = true;
        mix(COVER); mix(heap[o + F.r]); mix(heap[o + F.g]); mix(heap[o + F.b]); mix(heap[o + F.a]);
        P.sig1 = h1;
        P.sig2 = h2;
        continue;
      }
      P.clipped = needsClip(heap, o, boxed);
      if (P.clipped) {
        clipOf(heap, o, P);
        mix(P.cl); mix(P.ct); mix(P.cr); mix(P.cb);
      }
      if (heap[o + F.kind] === 1) resolveText(heap, o, P); else if (!resolveImage(heap, o, P)) complete = false;
      P.sig1 = h1;
      P.sig2 = h2;
    }
    lastRecords.set(heap.subarray(base, base + count * stride));
    lastStride = stride;
    const gameL = Math.max(0, Math.floor(vp.ox)), gameT = Math.max(0, Math.floor(vp.oy));
    const gameR = Math.min(canvas.width, Math.ceil(vp.ox + W * vp.scale)), gameB = Math.min(canvas.height, Math.ceil(vp.oy + H * vp.scale));
    // A command not drawn yet (a picture decoding, or made next frame) has no box: when it comes,
    // its box is drawn like any other change.
    let whole = !previousValid || key !== previousKey;
    let area = 0;
    if (!whole) {
      findRegions(gameL, gameT, gameR, gameB);
      // Bands beside the game's area copy its edges: a region reaching an edge with a band
      // beyond it is drawn with them, whole.
      const bandL = Math.ceil(vp.ox) > 0, bandR = Math.floor(vp.ox + W * vp.scale) < canvas.width;
      const bandT = Math.ceil(vp.oy) > 0, bandB = Math.floor(vp.oy + H * vp.scale) < canvas.height;
      for (const q of regions) {
        area += (q[2] - q[0]) * (q[3] - q[1]);
        if ((bandL && q[0] <= Math.ceil(vp.ox)) || (bandR && q[2] >= Math.floor(vp.ox + W * vp.scale) - 1) ||
            (bandT && q[1] <= Math.ceil(vp.oy)) || (bandB && q[3] >= Math.floor(vp.oy + H * vp.scale) - 1)) whole = true;
      }
      // Most of it changes: one pass over every command costs less than one a region.
      if (area > 0.6 * (gameR - gameL) * (gameB - gameT) || coverChanged) whole = true;
    }
    let result = 1;
    if (whole) {
      paintWhole(heap, boxed);
      stats.regionShare += 1;
      while (regions.length) spare.push(regions.pop());
    } else if (!regions.length) {
      result = 2;
    } else {
      for (const q of regions) {
        out.save();
        clipRect(q[0], q[1], q[2], q[3]);
        out.fillStyle = 'rgb(30,26,38)';
        out.fillRect(q[0], q[1], q[2] - q[0], q[3] - q[1]);
        for (let i = 0; i < planCount; ++i) {
          const P = plans[i];
          if (P.kind !== PLAIN && P.x0 < q[2] && q[0] < P.x1 && P.y0 < q[3] && q[1] < P.y1) paintPlan(heap, P);
        }
        out.restore();
      }
      stats.regionShare += area / Math.max(1, (gameR - gameL) * (gameB - gameT));
    }
    if (testMode && checking) checkFrame(heap, boxed);
    // The plans become the frame before's; their objects are reused two frames on.
    [previous, plans] = [plans, previous];
    previousCount = planCount;
    previousValid = true;
    previousKey = key;
    stats.lastDrawMs = performance.now() - started;
    stats.drawMs += stats.lastDrawMs;
    ++stats.drawn;
    if (result === 1) ++stats.painted;
    if (complete && !everComplete) {
      everComplete = true;
      stats.firstCompleteMs = performance.now();
      setTimeout(() => early.clear(), 5000);
      // After the frame is on the screen.
      requestAnimationFrame(() => {
        resolveReady();
        for (const c of bitmapsOwed.splice(0)) makeBitmap(c);
      });
    }
    return complete ? result : 0;
  }

  // The test hook's check: every frame is drawn whole as well, on a canvas of its own, and the
  // two compared pixel for pixel.
  let checking = false, checkCanvas = null;
  const checks = { frames: 0, differing: 0, pixels: 0 };
  function checkFrame(heap, boxed) {
    if (!checkCanvas || checkCanvas.width !== canvas.width || checkCanvas.height !== canvas.height) {
      checkCanvas = surface(canvas.width, canvas.height);
      checkCanvas.ctx = checkCanvas.getContext('2d', { alpha: false, willReadFrequently: true });
    }
    const shown = out;
    out = checkCanvas.ctx;
    paintWhole(heap, boxed);
    out = shown;
    const a = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    const b = checkCanvas.ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++differing;
    ++checks.frames;
    if (differing) ++checks.differing;
    checks.pixels += differing;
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
  // Browsers let a sound context start only inside a user activation, which comes with a
  // tap's end (pointerup, touchend, click) or a key, not with its start: the context is asked
  // to run at each of them until it does.
  let hiddenSuspend = false;  // suspended by the page being hidden, to run again on its return
  function unlockAudio() {
    const a = audioContext();
    if (a && a.state !== 'running' && !document.hidden) a.resume().catch(() => {});
  }
  for (const ev of ['pointerdown', 'pointerup', 'touchend', 'click', 'keydown']) {
    window.addEventListener(ev, unlockAudio, { capture: true, passive: true });
  }
  // A hidden page (another tab, the phone's home screen, a locked screen) is silent: the
  // engine pauses, and the sound context is suspended with it, music and all.
  function audioHidden(hidden) {
    if (!audio) return;
    if (hidden && audio.state === 'running') {
      hiddenSuspend = true;
      audio.suspend().catch(() => {});
    } else if (!hidden && hiddenSuspend) {
      hiddenSuspend = false;
      audio.resume().catch(() => {});
    }
  }
  // The sounds are made one at a time while the game idles after its first frame, those the
  // screens play first: none is made on the way to the first frame.
  const idle = window.requestIdleCallback ? (f) => requestIdleCallback(f, { timeout: 300 }) : (f) => setTimeout(f, 30);
  function makeSounds() {
    if (Module && Module._cattery_web_idle_work()) idle(makeSounds);
  }
  // For good: the game stopped (another tab took it over).
  function silence() {
    if (audio) audio.suspend();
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
  // The page never scrolls or zooms; the debug panel scrolls by finger.
  document.addEventListener('touchmove', (e) => {
    if (!e.target.closest?.('#panel')) e.preventDefault();
  }, { passive: false });

  const keys = { Escape: 0, F1: 1, F2: 2, F12: 3, Enter: 4, Backspace: 5, ArrowLeft: 6, ArrowRight: 7, ArrowUp: 8, ArrowDown: 9, ' ': 10 };
  function key(e, down) {
    if (!Module || e.target.closest?.('#panel')) return;
    const k = e.key in keys ? keys[e.key] : 11;
    if (k !== 11) e.preventDefault();
    Module._cattery_web_key(k, down ? 1 : 0, e.repeat ? 1 : 0);
    if (down && e.key.length === 1 && !e.ctrlKey && !e.metaKey) Module.ccall('cattery_web_text', null, ['string'], [e.key]);
  }
  window.addEventListener('keydown', (e) => key(e, true));
  window.addEventListener('keyup', (e) => key(e, false));

  // ---- visibility (the saved folder is written back at once when the page is hidden)
  // The game runs while it can be seen: not while the page is hidden, nor behind the card
  // that asks a phone held sideways to be turned upright.
  const sideways = window.matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 540px)');
  let shownToGame = true;
  function visibility() {
    const hidden = document.hidden;
    audioHidden(hidden);
    const shown = !hidden && !sideways.matches;
    if (Module && shown !== shownToGame) Module._cattery_web_visible(shown ? 1 : 0);
    shownToGame = shown;
    if (hidden) catteryStorage.flush();
  }
  document.addEventListener('visibilitychange', visibility);
  sideways.addEventListener?.('change', visibility);
  window.addEventListener('pagehide', () => {
    audioHidden(true);
    catteryStorage.flush();
  });
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) visibility();  // back from the browser's page cache
  });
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
  window.catteryPage = { draw, sprite, clip, play, stop, volume, vibrate, panel, silence, stats };
  layout();
  const boot = window.catteryBoot;
  boot.data.then(decodeEarly).catch((e) => console.error('The first pictures cannot be decoded early:', e.message));
  const fonts = Promise.all(boot.fonts.map((f) => f.then((font) => {
    document.fonts.add(new FontFace('Quicksand', font.data, { weight: font.weight }));
  }).catch(() => console.error('A font cannot be loaded'))));
  // The saved folder of this copy of the game: two copies on one site (under two paths) keep
  // their own. At the site's root it is the folder every earlier build used.
  const sitePath = location.pathname.replace(/[^/]*$/, '').replace(/\/$/, '');
  const savedDir = sitePath ? `/saved${sitePath.replace(/[^A-Za-z0-9._/-]/g, '_')}` : '/data';
  const args = [`--data-dir=${savedDir}`];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  for (const k of ['ads', 'ad-fill', 'ad-delay']) if (params.has(k)) args.push(`--${k}=${params.get(k)}`);
  if (params.get('debug') === '1') args.push('--debug');
  const fileOf = (kind) => boot.build.files.find((f) => f.kind === kind).name;
  // One tab plays at a time: the game starts once this one holds the saved folder.
  catteryStorage.askToPersist();
  Promise.all([boot.script, boot.data, catteryStorage.claim(savedDir)]).then(([, data]) => CatteryModule({
    arguments: args,
    print: (t) => console.log(t),
    printErr: (t) => console.log(t),
    locateFile: (name) => (name === 'cattery.data' ? fileOf('data') : name === 'cattery.wasm' ? fileOf('wasm') : name),
    // The page has the game's data and wasm on their way already (index.html), each fetched once.
    getPreloadedPackage: () => data,
    instantiateWasm: (imports, receive) => {
      boot.wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => console.error('The game cannot start:', e));
      return {};
    },
    preRun: [(m) => {
      catteryStorage.mount(m, savedDir);  // the saved folder back from IndexedDB before the game reads it
      m.addRunDependency('fonts');
      fonts.then(() => m.removeRunDependency('fonts'));
    }],
  })).then((m) => {
    Module = m;
    catteryStorage.started(m);
    shownToGame = !document.hidden && !sideways.matches;
    if (!shownToGame) m._cattery_web_visible(0);
  });
  ready.then(() => {
    boot.done();
    idle(makeSounds);
    offlineCache();
  });

  // The offline cache (tests leave it out unless they ask with &sw=1). On a first visit the
  // files the page fetched go into this build's cache, so that the worker need not fetch
  // them again; then the worker is registered, off the way to the first frame.
  function offlineCache() {
    const responses = [...boot.responses];
    boot.responses.clear();
    const wanted = (!testMode || params.get('sw') === '1') && 'serviceWorker' in navigator && location.protocol !== 'file:' &&
      window.caches;
    if (!wanted || navigator.serviceWorker.controller) {
      for (const [, r] of responses) r.body?.cancel().catch(() => {});
      return;
    }
    const scope = new URL('./', location.href).href;
    caches.open(`cattery ${scope} ${boot.build.version}`)
      .then((cache) => Promise.all(responses.map(([name, r]) => cache.put(new URL(name, scope).href, r))))
      .catch((e) => console.error('The offline cache cannot be filled:', e.message))
      .then(() => navigator.serviceWorker.register('sw.js'))
      .catch((e) => console.error('No offline cache:', e.message));
  }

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
      // Every tap target a press can reach now, by name, with its area in page (CSS) pixels.
      targets: () => probe('targets').map((t) => ({ name: t.name, ...pageRect(t) })),
      // The first screen's pictures: those the first complete frame waited to decode, and those
      // decoded early that the game has not asked for (yet).
      firstPictures: () => ({ cold: coldPictures, unused: earlyNames.filter((n) => !askedPictures.has(n)) }),
      // The result screen: shown, and the rectangles of its way on (free claim, next level).
      result: () => {
        const r = probe('result');
        return { shown: r.shown, buttons: r.buttons.map(pageRect) };
      },
      // True while a change to the saved folder is still on its way to IndexedDB.
      saving: () => catteryStorage.busy(),
      // The game's notice that progress cannot be saved ('' while saves work).
      notice: () => probe('notice'),
      // The buttons that carry progress in and out, where shown, and the card's words.
      progress: () => {
        const p = probe('progress');
        const buttons = {};
        for (const [k, r] of Object.entries(p.buttons)) buttons[k] = pageRect(r);
        return { buttons, card: p.card || null };
      },
      // The debug panel's entries by name, as the overlay edits them.
      panel: (name, kind, value = '') =>
        Module.ccall('cattery_web_panel_edit', 'number', ['string', 'string', 'string'], [name, kind, String(value)]) === 1,
      audioState: () => (audio ? audio.state : 'none'),
      errors: () => errors,
      // The build running (its version) and the saved folder it uses.
      build: () => ({ version: boot.build.version, savedDir }),
      // Frames drawn and skipped by the game, and whether they come from the rest timer.
      frames: () => probe('frames'),
      // Every frame drawn whole as well and compared with the frame drawn in regions.
      checkDrawing: (on) => { checking = on; },
      checks,
      stats,
    };
  }
})();
