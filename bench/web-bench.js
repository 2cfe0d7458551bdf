// The browser build's figures (make web-bench), in headless Chromium on 127.0.0.1 through the
// gzip-compressing test server:
//   - bytes sent for the whole game (compressed), a first visit with nothing cached;
//   - time from navigation to the first complete frame, at the machine's speed and with the
//     CPU slowed four times (the median of several fresh visits);
//   - a frame's cost on the biggest board (level 139), while cats are picked up and fly:
//     the whole animation-frame callback, the engine's update and the drawing.
//
//   node bench/web-bench.js BUILD_WEB_DIR
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const { start } = require(path.join(__dirname, '../tests/web/server.js'));

const webDir = process.argv[2] || 'build/web';
const runs = Number(process.env.WEB_BENCH_RUNS || 5);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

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

async function visit(browser, url, slowdown) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960 });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (slowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await page.evaluateOnNewDocument(timeFrames);
  await page.goto(url);
  await page.waitForFunction('window.cattery', { timeout: 60000 });
  await page.evaluate(() => window.cattery.ready);
  const ms = await page.evaluate(() => window.cattery.stats.firstCompleteMs);
  return { context, page, ms };
}

(async () => {
  const { server, port, counter } = await start(webDir);
  const url = `http://127.0.0.1:${port}/?test=1&seed=1&ads=off`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--mute-audio'],
  });
  try {
    counter.bytes = 0;
    const first = await visit(browser, url, 1);
    const bytes = counter.bytes;
    await first.context.close();
    console.log(`bytes sent for the whole game (gzip): ${(bytes / 1024).toFixed(0)} KB`);

    for (const slowdown of [1, 4]) {
      const times = [];
      for (let i = 0; i < runs; ++i) {
        const v = await visit(browser, url, slowdown);
        times.push(v.ms);
        await v.context.close();
      }
      console.log(`first complete frame, CPU ${slowdown === 1 ? 'at full speed' : `slowed ${slowdown} times`}: ` +
        `${median(times).toFixed(0)} ms (median of ${runs}; ${times.map((t) => t.toFixed(0)).join(', ')})`);
    }

    const v = await visit(browser, url, 1);
    const page = v.page;
    await page.evaluate(() => {
      window.cattery.panel('Level', 'int', 139);
      window.cattery.panel('SetLevel', 'op');
      window.cattery.panel('CreateMap', 'op');
    });
    await page.waitForFunction(() => window.cattery.level() === 139 && window.cattery.cages().length >= 11 &&
      window.cattery.cages().every((c) => !c.busy), { timeout: 20000 });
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
    console.log(`a frame on the biggest board (level 139, cats moving): mean ${mean.toFixed(2)} ms, ` +
      `median ${median(frames).toFixed(2)} ms, 95th percentile ${sorted[Math.floor(sorted.length * 0.95)].toFixed(2)} ms ` +
      `over ${frames.length} frames (${drawn} drawn since the start)`);
    await v.context.close();
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
