// The browser build's figures (make web-bench), in headless Chromium on 127.0.0.1 through the
// test server, which serves the build's compressed copies as a static host would:
//   - bytes and requests of a first visit with nothing cached, served gzip and served brotli,
//     with the offline worker off and on (on, each file still crosses the network once);
//   - time from navigation to the first paint (the loading picture) and to the first complete
//     frame: at the machine's speed, with the CPU slowed four times, and as a phone's first
//     visit (4 Mbit/s, 150 ms latency, the CPU slowed four times) served gzip and brotli, at the
//     window's size and at a phone's (390 x 844 at pixel ratio 3), the median of fresh visits;
//     beside the floor page's first paint over the same network;
//   - a frame's cost on the biggest board (the level with the most cages, found in the level
//     files), while cats are picked up and fly:
//     the whole animation-frame callback, the engine's update and the drawing;
//   - an untouched board of the level with the most cats: the CPU of the whole browser
//     (every process of it, from /proc) and the frames drawn a second, kept awake by a key
//     nobody uses, calm (its loops alive) at seconds 4 to 14 and 50 to 60, and played (a move
//     every half second); beside the floor page (bench/floor/web-floor.html), which draws a
//     full-screen picture and 127 sprites every frame;
//   - a phone's CPU: the level with the most cats at 390 x 844, pixel ratio 3, the CPU slowed four times, while
//     cats are picked and fly: the time from one animation frame to the next (mean, median,
//     95th percentile), the page's own callback and the renderer's main thread a frame (from
//     Chromium's trace), beside the floor page at the same size and pixel ratio;
//   - the renderer's memory at pixel ratio 3 through five minutes of play (WEB_BENCH_MINUTES),
//     each minute.
//
//   node bench/web-bench.js BUILD_WEB_DIR    (WEB_BENCH_ONLY=first-visit: the bytes and first frames only)
'use strict';
const fs = require('fs');
const path = require('path');
const { execSync } = require('child_process');
const { performance } = require('perf_hooks');
const puppeteer = require('puppeteer-core');
const { start } = require(path.join(__dirname, '../tests/web/server.js'));

const webDir = process.argv[2] || 'build/web';
const runs = Number(process.env.WEB_BENCH_RUNS || 5);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// CPU ticks (user and system) of a process and all its descendants.
function treeTicks(root) {
  const children = new Map(), ticks = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // from the state on
    const pid = Number(d), ppid = Number(f[1]);
    ticks.set(pid, Number(f[11]) + Number(f[12]));
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(pid);
  }
  let sum = 0;
  for (const todo = [root]; todo.length;) {
    const pid = todo.pop();
    sum += ticks.get(pid) || 0;
    todo.push(...(children.get(pid) || []));
  }
  return sum;
}
const TICKS = Number(execSync('getconf CLK_TCK').toString()) || 100;

// The whole browser's CPU in % of a core and the frames drawn a second over `seconds`;
// `frames()` counts drawn frames, `during` runs meanwhile (a keep-awake loop).
async function cpuOver(browser, seconds, frames, during) {
  const pid = browser.process().pid;
  const f0 = await frames(), t0 = treeTicks(pid), w0 = performance.now();
  let stop = false;
  const side = during ? during(() => stop) : Promise.resolve();
  await sleep(seconds * 1000);
  stop = true;
  await side;
  const f1 = await frames(), t1 = treeTicks(pid), wall = (performance.now() - w0) / 1000;
  return { cpu: (100 * (t1 - t0)) / TICKS / wall, fps: (f1 - f0) / wall };
}

// The resident memory (MB) of the largest of the browser's renderer processes under `root`
// (the page's: a browser keeps a spare renderer or two beside it), and of it its anonymous
// memory (the rest are pages of the browser's own files, shared with its other processes).
function rendererMemory(root) {
  const children = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(d));
    } catch {
      // gone meanwhile
    }
  }
  let best = { rss: 0, anon: 0 };
  for (const todo = [root]; todo.length;) {
    const pid = todo.pop();
    try {
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) {
        const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
        const rss = Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024, anon = Number(/RssAnon:\s+(\d+)/.exec(status)[1]) / 1024;
        if (rss > best.rss) best = { rss, anon };
      }
    } catch {
      // gone meanwhile
    }
    todo.push(...(children.get(pid) || []));
  }
  return best;
}

const quantile = (v, q) => (v.length ? [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(v.length * q))] : NaN);
const meanOf = (v) => v.reduce((a, b) => a + b, 0) / Math.max(v.length, 1);

// The renderer's main thread, in ms a frame, over a trace of `seconds` taken while `during` runs.
async function mainThreadPerFrame(page, during) {
  const file = path.join(require('os').tmpdir(), `cattery-web-bench-${process.pid}.json`);
  await page.tracing.start({ path: file, categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'cc'] });
  await during();
  await page.tracing.stop();
  const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
  fs.rmSync(file, { force: true });
  const main = new Set();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain') main.add(`${e.pid}/${e.tid}`);
  let busy = 0, frames = 0;
  for (const e of events) {
    if (e.ph !== 'X' || !main.has(`${e.pid}/${e.tid}`)) continue;
    if (e.name === 'RunTask') busy += e.dur;
    if (e.name === 'ProxyMain::BeginMainFrame') ++frames;
  }
  return busy / 1000 / Math.max(frames, 1);
}

// Times the page's animation frames: from one to the next, and each callback.
const timeIntervals = () => {
  window.__intervals = [];
  window.__callbacks = [];
  let last = 0;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    if (last) window.__intervals.push(t - last);
    last = t;
    const s = performance.now();
    cb(t);
    window.__callbacks.push(performance.now() - s);
  });
};

// Times every animation-frame callback of the page.
const timeFrames = () => {
  window.__frames = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const s = performance.now();
    cb(t);
    window.__frames.push(performance.now() - s);
  });
};

const worst = require('./worst-levels.js').worstLevels();  // the most cages, and the most cats

// Opens level n through the debug panel and waits until its whole board is still.
async function openLevel(page, n) {
  await page.evaluate((level) => {
    window.cattery.panel('Level', 'int', level);
    window.cattery.panel('SetLevel', 'op');
    window.cattery.panel('CreateMap', 'op');
  }, n);
  const cages = worst.levels.get(n).cages;
  await page.waitForFunction((level, count) => window.cattery.level() === level && window.cattery.cages().length >= count &&
    window.cattery.cages().every((c) => !c.busy), { timeout: 20000 }, n, cages);
}

// A phone's network on a first visit.
const kPhoneNetwork = { offline: false, latency: 150, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 };

const kWindow = { width: 540, height: 960 };
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function visit(browser, url, slowdown, network, viewport = kWindow) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  if (slowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await page.evaluateOnNewDocument(timeFrames);
  await page.goto(url);
  await page.waitForFunction('window.catteryPage && window.catteryPage.stats.firstCompleteMs > 0', { timeout: 120000, polling: 50 });
  const { ms, paint } = await page.evaluate(() => ({
    ms: window.catteryPage.stats.firstCompleteMs,
    paint: (performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint') || { startTime: -1 }).startTime,
  }));
  return { context, page, ms, paint };
}

(async () => {
  const { server, port, counter } = await start(webDir);
  const url = `http://127.0.0.1:${port}/?test=1&seed=1`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--mute-audio'],
  });
  try {
    // A first visit's bytes, as each kind of host serves them.
    for (const encodings of [['gzip'], ['br', 'gzip']]) {
      for (const worker of [false, true]) {
        const host = await start(webDir, 0, { encodings });
        const v = await visit(browser, `http://127.0.0.1:${host.port}/${worker ? '' : '?test=1&seed=1'}`, 1);
        if (worker) {
          await v.page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active)), { timeout: 60000 });
          await sleep(500);
        }
        const twice = host.counter.paths.filter((p, i, all) => all.indexOf(p) !== i);
        console.log(`first visit, served ${encodings[0]}, offline worker ${worker ? 'on' : 'off'}: ` +
          `${(host.counter.bytes / 1024).toFixed(0)} KB in ${host.counter.requests} requests` +
          (twice.length ? ` (fetched again: ${twice.join(', ')})` : ''));
        await v.context.close();
        host.server.close();
      }
    }

    // The floor of a first paint: a page of a kilobyte or two over the same network and CPU.
    {
      const floorHost = await start(path.join(__dirname, 'floor'), 0, { encodings: ['gzip'] });
      const paints = [];
      for (let i = 0; i < runs; ++i) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport(kWindow);
        const cdp = await page.createCDPSession();
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', kPhoneNetwork);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        await page.goto(`http://127.0.0.1:${floorHost.port}/web-floor.html`);
        await page.waitForFunction(() => performance.getEntriesByType('paint').length > 0, { timeout: 60000, polling: 50 });
        paints.push(await page.evaluate(() => performance.getEntriesByType('paint')[0].startTime));
        await context.close();
      }
      floorHost.server.close();
      console.log(`floor page as a phone's first visit (4 Mbit/s, 150 ms, CPU slowed 4 times): first paint ${median(paints).toFixed(0)} ms ` +
        `(median of ${runs})`);
    }
    const phoneVisit = 'a phone\'s first visit (4 Mbit/s, 150 ms, CPU slowed 4 times)';
    for (const [label, slowdown, network, encodings, viewport] of [['CPU at full speed', 1], ['CPU slowed 4 times', 4],
      [`${phoneVisit}, served gzip`, 4, kPhoneNetwork, ['gzip']],
      [`${phoneVisit}, served brotli`, 4, kPhoneNetwork, ['br', 'gzip']],
      [`${phoneVisit} at 390 x 844 x 3, served gzip`, 4, kPhoneNetwork, ['gzip'], kPhone],
      [`${phoneVisit} at 390 x 844 x 3, served brotli`, 4, kPhoneNetwork, ['br', 'gzip'], kPhone]]) {
      const times = [], paints = [];
      const host = network ? await start(webDir, 0, { encodings }) : null;
      for (let i = 0; i < runs; ++i) {
        const v = await visit(browser, host ? `http://127.0.0.1:${host.port}/?test=1&seed=1` : url, slowdown, network, viewport);
        times.push(v.ms);
        paints.push(v.paint);
        await v.context.close();
      }
      if (host) host.server.close();
      console.log(`${label}: first paint ${median(paints).toFixed(0)} ms, first complete frame ${median(times).toFixed(0)} ms ` +
        `(median of ${runs}; ${times.map((t) => t.toFixed(0)).join(', ')})`);
    }
    if (process.env.WEB_BENCH_ONLY === 'first-visit') return;

    const v = await visit(browser, url, 1);
    const page = v.page;
    await openLevel(page, worst.biggest.n);
    // Settle, then time the frames of picking up and dropping runs across the board.
    await new Promise((r) => setTimeout(r, 1000));
    await page.evaluate(() => { window.__frames = []; });
    const cages = await page.evaluate(() => window.cattery.cages());
    for (let i = 0; i < 6; ++i) {
      const c = cages[(i * 5) % cages.length];
      await page.mouse.click(c.x + c.width / 2, c.y + c.height / 2);
      await new Promise((r) => setTimeout(r, 400));
    }
    const frames = await page.evaluate(() => window.__frames);
    const drawn = await page.evaluate(() => window.cattery.stats.drawn);
    const sorted = [...frames].sort((a, b) => a - b);
    const mean = frames.reduce((a, b) => a + b, 0) / Math.max(frames.length, 1);
    console.log(`a frame on the biggest board (level ${worst.biggest.n}, ${worst.biggest.cages} cages, cats moving): mean ${mean.toFixed(2)} ms, ` +
      `median ${median(frames).toFixed(2)} ms, 95th percentile ${sorted[Math.floor(sorted.length * 0.95)].toFixed(2)} ms ` +
      `over ${frames.length} frames (${drawn} drawn since the start)`);
    await v.context.close();

    // An untouched board, beside the floor. One page at a time, so the browser's CPU is its.
    const row = (label, m, floor) => console.log(`${label}: ${m.cpu.toFixed(1)} % of a core, ` +
      `${m.fps.toFixed(1)} frames drawn a second` + (floor ? ` (${(m.cpu / floor.cpu).toFixed(2)}x the floor)` : ''));
    const floorContext = await browser.createBrowserContext();
    const floorPage = await floorContext.newPage();
    await floorPage.setViewport({ width: 540, height: 960 });
    await floorPage.setContent(fs.readFileSync(path.join(__dirname, 'floor/web-floor.html'), 'utf8'));
    await sleep(2000);
    const floor = await cpuOver(browser, 10, () => floorPage.evaluate(() => window.floorFrames));
    row('floor page, every frame drawn', floor);
    await floorContext.close();
    // What the browser itself spends to show a canvas changing 20 times a second (ten by ten
    // pixels each time): what a calm board's steps cost before a pixel of the board is drawn.
    const shownContext = await browser.createBrowserContext();
    const shownPage = await shownContext.newPage();
    await shownPage.setViewport({ width: 540, height: 960 });
    await shownPage.setContent('<canvas id="c" width="540" height="960"></canvas><script>' +
      'const g = document.getElementById("c").getContext("2d", { alpha: false }); let i = 0; window.shown = 0;' +
      'setInterval(() => { g.fillStyle = (i++ & 1) ? "red" : "blue"; g.fillRect(100, 100, 10, 10); ++window.shown; }, 50);</script>');
    await sleep(1000);
    row('a page showing 20 changes of 10 x 10 pixels a second', await cpuOver(browser, 10, () => shownPage.evaluate(() => window.shown)), floor);
    await shownContext.close();

    const idle = await visit(browser, url, 1);
    const game = idle.page;
    await openLevel(game, worst.mostCats.n);
    const drawnFrames = () => game.evaluate(() => window.cattery.stats.painted);
    // Shift reaches the game as a key it does nothing with: an input, so the game stays awake.
    // Sent from the page itself, it is no user gesture, so the sound stays locked: the floor
    // plays none either. The music's own cost is measured last.
    const keepAwake = async (stopped) => {
      while (!stopped()) {
        await game.evaluate(() => {
          for (const type of ['keydown', 'keyup']) window.dispatchEvent(new KeyboardEvent(type, { key: 'Shift' }));
        });
        await sleep(500);
      }
    };
    await cpuOver(browser, 2, drawnFrames, keepAwake);  // settling in, not counted
    const awake = await cpuOver(browser, 10, drawnFrames, keepAwake);
    let lastInput = performance.now();
    row(`level ${worst.mostCats.n} untouched but kept awake by a key (every loop stepping every frame)`, awake, floor);
    await sleep(Math.max(0, lastInput + 4000 - performance.now()));
    row(`level ${worst.mostCats.n} untouched, seconds 4 to 14 (calm, its loops alive)`, await cpuOver(browser, 10, drawnFrames), floor);
    await sleep(Math.max(0, lastInput + 50000 - performance.now()));
    row(`level ${worst.mostCats.n} untouched, seconds 50 to 60 (calm, its loops alive)`, await cpuOver(browser, 10, drawnFrames), floor);
    // Played: a pick or a drop every quarter of a second, a move every half second (no user
    // gesture either: taps from the page's own events would unlock the sound).
    const boardCages = await game.evaluate(() => window.cattery.cages());
    let tap = 0;
    const play = async (stopped) => {
      while (!stopped()) {
        const c = boardCages[(tap++ * 5) % boardCages.length];
        await game.mouse.click(c.x + c.width / 2, c.y + c.height / 2);
        await sleep(250);
      }
    };
    row(`level ${worst.mostCats.n} played, a move every half second`, await cpuOver(browser, 10, drawnFrames, play), floor);
    // A real key press unlocks the sound: the music plays on (muted here, but mixed all the same).
    await game.keyboard.press('Shift');
    lastInput = performance.now();
    await sleep(4000);
    row('the same, seconds 4 to 14, with the music playing', await cpuOver(browser, 10, drawnFrames), floor);
    await idle.context.close();

    // A phone's CPU: 390 x 844 at pixel ratio 3, slowed four times, while cats are picked and fly.
    const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const frameFigures = async (page, act) => {
      await page.evaluate(() => { window.__intervals = []; window.__callbacks = []; });
      const perFrame = await mainThreadPerFrame(page, act);
      const iv = await page.evaluate(() => window.__intervals), cb = await page.evaluate(() => window.__callbacks);
      return `mean ${meanOf(iv).toFixed(1)} ms, median ${quantile(iv, 0.5).toFixed(1)}, 95th percentile ` +
        `${quantile(iv, 0.95).toFixed(1)} from one frame to the next (${iv.length}); the page's callback ${meanOf(cb).toFixed(2)} ms ` +
        `(95th percentile ${quantile(cb, 0.95).toFixed(2)}); the renderer's main thread ${perFrame.toFixed(1)} ms a frame`;
    };
    const phoneFloorContext = await browser.createBrowserContext();
    const phoneFloor = await phoneFloorContext.newPage();
    await phoneFloor.setViewport(phone);
    await phoneFloor.evaluateOnNewDocument(timeIntervals);
    await phoneFloor.evaluateOnNewDocument(() => { window.floorRatio = 2; });  // the game's backing resolution
    await phoneFloor.goto(`file://${path.join(__dirname, 'floor/web-floor.html')}`);  // a new document: the scripts above run
    const floorCdp = await phoneFloor.createCDPSession();
    await floorCdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await sleep(1000);
    console.log(`phone, CPU slowed 4 times, floor page: ${await frameFigures(phoneFloor, () => sleep(5000))}`);
    await phoneFloorContext.close();

    const phoneContext = await browser.createBrowserContext();
    const phonePage = await phoneContext.newPage();
    await phonePage.setViewport(phone);
    await phonePage.evaluateOnNewDocument(timeIntervals);
    await phonePage.goto(url);
    await phonePage.waitForFunction('window.cattery', { timeout: 60000 });
    await phonePage.evaluate(() => window.cattery.ready);
    await openLevel(phonePage, worst.mostCats.n);
    const phoneCdp = await phonePage.createCDPSession();
    await phoneCdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await sleep(1000);
    const phoneCages = await phonePage.evaluate(() => window.cattery.cages());
    const taps = async () => {
      for (let i = 0; i < 12; ++i) {
        const c = phoneCages[(i * 5) % phoneCages.length];
        await phonePage.touchscreen.tap(c.x + c.width / 2, c.y + c.height / 2);
        await sleep(400);
      }
    };
    console.log(`phone, CPU slowed 4 times, level ${worst.mostCats.n} (${worst.mostCats.cats} cats) while cats are picked and fly: ${await frameFigures(phonePage, taps)}`);
    await phoneContext.close();

    // The renderer's memory through minutes of play at pixel ratio 3: picks and drops every
    // half second, another level every 20 seconds (new boards, new pictures), each result
    // screen passed.
    const minutes = Number(process.env.WEB_BENCH_MINUTES || 5);
    const memBrowser = await puppeteer.launch({  // a browser of its own: no renderer of the pages before
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--disable-dev-shm-usage', '--mute-audio'],
    });
    const memContext = await memBrowser.createBrowserContext();
    const memPage = await memContext.newPage();
    await memPage.setViewport(phone);
    await memPage.goto(url);
    await memPage.waitForFunction('window.cattery', { timeout: 60000 });
    await memPage.evaluate(() => window.cattery.ready);
    const memory = [rendererMemory(memBrowser.process().pid)];
    const t0 = performance.now();
    let level = 150, nextLevel = 0, nextMinute = 60, step = 0;
    while (performance.now() - t0 < minutes * 60000) {
      const now = (performance.now() - t0) / 1000;
      if (now >= nextLevel) {
        await openLevel(memPage, level);
        level = level >= 200 ? 150 : level + 7;
        nextLevel = now + 20;
      }
      const r = await memPage.evaluate(() => window.cattery.result());
      const at = r.shown && r.buttons.length ? r.buttons[0] : null;
      const cs = await memPage.evaluate(() => window.cattery.cages());
      const c = at || cs[(step++ * 7) % Math.max(cs.length, 1)];
      if (c) await memPage.touchscreen.tap(c.x + c.width / 2, c.y + c.height / 2);
      await sleep(250);
      if (now >= nextMinute) {
        memory.push(rendererMemory(memBrowser.process().pid));
        nextMinute += 60;
      }
    }
    memory.push(rendererMemory(memBrowser.process().pid));
    console.log(`renderer's resident memory at pixel ratio 3, at the start and after each minute of play: ` +
      `${memory.map((m) => m.rss.toFixed(0)).join(', ')} MB (anonymous: ${memory.map((m) => m.anon.toFixed(0)).join(', ')} MB)`);
    await memBrowser.close();
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
