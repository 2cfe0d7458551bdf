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
//     nobody uses, calm, and asleep; beside the floor page (bench/floor/web-floor.html), which
//     draws a full-screen picture and 127 sprites every frame.
//
//   node bench/web-bench.js BUILD_WEB_DIR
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

// Opens level n through the debug panel and waits until its board is still.
// The shipped levels' worst cases: the most cages, and the most cats.
function worstLevels() {
  const dir = path.join(__dirname, '../assets/NewLevels');
  const levels = fs.readdirSync(dir).map((f) => /^Level_(\d+)\.json$/.exec(f)).filter(Boolean).map((m) => {
    const d = JSON.parse(fs.readFileSync(path.join(dir, m[0]), 'utf8'));
    const cages = ['LEFT_WALL', 'RIGHT_WALL'].flatMap((w) => d[w].listCages);
    return { n: Number(m[1]), cages: cages.length, cats: cages.flatMap((c) => c.listCats).filter((c) => c._type !== 19).length };
  });
  const most = (key, then) => levels.reduce((a, b) => (b[key] > a[key] || (b[key] === a[key] && b[then] > a[then]) ? b : a));
  return { biggest: most('cages', 'cats'), mostCats: most('cats', 'cages') };
}
const worst = worstLevels();

async function openLevel(page, n) {
  await page.evaluate((level) => {
    window.cattery.panel('Level', 'int', level);
    window.cattery.panel('SetLevel', 'op');
    window.cattery.panel('CreateMap', 'op');
  }, n);
  const cages = [worst.biggest, worst.mostCats].find((l) => l.n === n).cages;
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

    const idle = await visit(browser, url, 1);
    const game = idle.page;
    await openLevel(game, worst.mostCats.n);
    const drawnFrames = () => game.evaluate(() => window.cattery.stats.drawn);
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
    row(`level ${worst.mostCats.n} untouched but kept awake by a key (as before it rested)`, awake, floor);
    await sleep(Math.max(0, lastInput + 4000 - performance.now()));
    row(`level ${worst.mostCats.n} untouched, seconds 4 to 14 (calm)`, await cpuOver(browser, 10, drawnFrames), floor);
    await sleep(Math.max(0, lastInput + 50000 - performance.now()));
    row(`level ${worst.mostCats.n} untouched, seconds 50 to 60 (asleep)`, await cpuOver(browser, 10, drawnFrames), floor);
    // A real key press unlocks the sound: the music plays on (muted here, but mixed all the same).
    await game.keyboard.press('Shift');
    lastInput = performance.now();
    await sleep(4000);
    row('the same, seconds 4 to 14, with the music playing', await cpuOver(browser, 10, drawnFrames), floor);
    await idle.context.close();
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
