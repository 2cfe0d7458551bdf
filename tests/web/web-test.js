// The browser build's tests (make web-test): headless Chromium through puppeteer-core, once at
// a desktop window's size and once as a phone (touch, pixel ratio 3). In each, a fresh
// browser profile:
//   - the first complete frame matches the native headless screenshot of the same scene;
//   - level 1 is won by taps at the cages' rectangles, in the solver's order of moves, every
//     frame drawn only where it changed being the frame drawn whole;
//   - the sound context runs after the first tap, and the game's sounds play in it;
//   - a reload keeps the level reached (the saved folder in IndexedDB), reloads in the middle
//     of the start too;
//   - a damaged saved file is read as on the desktop (the game starts, the rest is kept);
//   - turned sideways, the canvas follows at the device's pixel ratio, the board letterboxed;
//   - at the desktop size, left alone: calm, only the loops' steps are run (and the frame after
//     each), and a tap brings the display's rate back; hidden, frames from a slow timer, and
//     shown again, the display's rate;
//   - as a phone, the web app's manifest and icons are there and it starts again offline.
// Prints "N passed, N failed"; exits non-zero on a failure.
//
//   node tests/web/web-test.js BUILD_WEB_DIR NATIVE_BUILD_DIR
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { start } = require('./server.js');
const { decodePng, compareCanvas } = require('./png.js');

const webDir = process.argv[2] || 'build/web';
const nativeDir = process.argv[3] || 'build/test';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const levelFile = path.join(__dirname, '../../assets/NewLevels/Level_1.json');

const profiles = [
  { name: 'desktop', viewport: { width: 540, height: 960, deviceScaleFactor: 1 }, touch: false },
  { name: 'phone', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, touch: true },
];
// A frame counts as the same scene when few pixels differ much: the two draw with different
// rasterisers and text engines, and the tutorial hand may have moved a few frames on.
const kMaxDifferingShare = 0.06;
const kMaxMeanDifference = 10;

let passed = 0, failed = 0;
async function check(name, fn) {
  try {
    const note = await fn();
    ++passed;
    console.log(`ok    ${name}${note ? ` (${note})` : ''}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${name}: ${e.message}`);
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

async function until(page, fn, what, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await page.evaluate(fn);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

function nativeShot(width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cattery-web-test-'));
  const file = path.join(dir, 'native.png');
  execFileSync(path.join(nativeDir, 'cattery'), ['--headless', '--seed', '1', '--ads=off', '--frames', '1',
    '--window', `${width}x${height}`, '--data-dir', path.join(dir, 'data'), '--screenshot', file],
  { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy', ASAN_OPTIONS: 'detect_leaks=0' } });
  const png = decodePng(fs.readFileSync(file));
  fs.rmSync(dir, { recursive: true, force: true });
  return png;
}

function solution() {
  const out = execFileSync(path.join(nativeDir, 'cattery-levels'), ['solve', levelFile, '--json'], {
    env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' },
  });
  return JSON.parse(out.toString()).solution;
}

async function tap(page, profile, rect) {
  const x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
  if (profile.touch) await page.touchscreen.tap(x, y); else await page.mouse.click(x, y);
}

async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction('window.cattery', { timeout: 20000 });
  await page.evaluate(() => window.cattery.ready);
}

async function runProfile(browser, url, profile, moves) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport(profile.viewport);
  const vp = profile.viewport;
  const W = Math.round(vp.width * vp.deviceScaleFactor), H = Math.round(vp.height * vp.deviceScaleFactor);

  await check(`${profile.name}: first frame matches the native screenshot`, async () => {
    await open(page, url);
    const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
    expect(shot.width === W && shot.height === H, `screenshot is ${shot.width}x${shot.height}, not ${W}x${H}`);
    const d = compareCanvas(shot, nativeShot(W, H));
    const note = `${(d.share * 100).toFixed(2)}% of pixels differ, mean difference ${d.mean.toFixed(2)}`;
    expect(d.share <= kMaxDifferingShare && d.mean <= kMaxMeanDifference, note);
    return note;
  });

  // From here to the win, every frame is drawn whole as well and compared with the frame
  // drawn only where it changed: picks, flights, full cages leaving, the result popup.
  await page.evaluate(() => window.cattery.checkDrawing(true));
  await check(`${profile.name}: level 1 is won by taps, the sound context runs after the first and sounds play`, async () => {
    expect((await page.evaluate(() => window.cattery.level())) === 1, 'the game did not open on level 1');
    let first = true;
    for (const [from, to] of moves) {
      for (const index of [from, to]) {
        await until(page, () => window.cattery.cages().every((c) => !c.busy), 'the board to rest');
        const cages = await page.evaluate(() => window.cattery.cages());
        expect(index < cages.length, `no cage ${index} among ${cages.length}`);
        await tap(page, profile, cages[index]);
        if (first) {
          await until(page, () => window.cattery.audioState() === 'running', 'the sound context to run', 5000);
          first = false;
        }
      }
    }
    await until(page, () => window.cattery.result().shown, 'the result screen');
    const heard = await page.evaluate(() => window.cattery.stats.voicesHeard);
    expect(heard > 0, 'no sound was started once the sound context ran');
    // On to level 2 through the result screen's own button.
    const end = Date.now() + 15000;
    while ((await page.evaluate(() => window.cattery.level())) !== 2) {
      expect(Date.now() < end, 'the result screen does not lead on to level 2');
      const r = await page.evaluate(() => window.cattery.result());
      if (r.shown && r.buttons.length) await tap(page, profile, r.buttons[0]);
      await new Promise((res) => setTimeout(res, 250));
    }
  });

  await check(`${profile.name}: drawn only where it changed, every frame of that play is the frame drawn whole`, async () => {
    const c = await page.evaluate(() => {
      window.cattery.checkDrawing(false);
      return { ...window.cattery.checks, share: window.cattery.stats.regionShare / window.cattery.stats.drawn };
    });
    expect(c.frames > 100, `only ${c.frames} frames compared`);
    expect(c.differing === 0, `${c.differing} of ${c.frames} frames differ, ${c.pixels} pixels in all`);
    return `${c.frames} frames compared, ${(100 * c.share).toFixed(1)} % of the game's area drawn a frame on average`;
  });

  await check(`${profile.name}: a reload keeps the level`, async () => {
    await until(page, () => !window.cattery.saving(), 'the saved folder to be written');
    await page.reload();
    await page.waitForFunction('window.cattery', { timeout: 20000 });
    await page.evaluate(() => window.cattery.ready);
    const level = await page.evaluate(() => window.cattery.level());
    expect(level === 2, `the reloaded game is on level ${level}`);
    // Opened again and again, now and then while still starting: each start restores the
    // folder while the game may already be writing, and nothing of it may be lost.
    let again = 2;
    for (const ms of [-1, 0, 40, -1, 80, -1, -1, 120]) {
      if (ms < 0) {
        await open(page, url);
        again = await page.evaluate(() => window.cattery.level());
        if (again !== 2) break;
      } else {
        await page.goto(url, { waitUntil: 'domcontentloaded' });
        await new Promise((r) => setTimeout(r, ms));
      }
    }
    if (again === 2) {
      await open(page, url);
      again = await page.evaluate(() => window.cattery.level());
    }
    expect(again === 2, `after reloads during the start the game is on level ${again}`);
  });

  await check(`${profile.name}: a damaged saved file is read as on the desktop`, async () => {
    await until(page, () => !window.cattery.saving(), 'the saved folder to be written');
    // The cat skins' file damaged in IndexedDB itself, as a broken disk or a crash would leave it.
    const damaged = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');  // emscripten's IDBFS names it after the mount point
      open.onerror = () => reject(new Error('no saved folder in IndexedDB'));
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(false); return; }
        const tx = db.transaction('FILE_DATA', 'readwrite'), store = tx.objectStore('FILE_DATA');
        let found = false;
        const get = store.get('/data/Skin_Cat');
        get.onsuccess = () => {
          if (!get.result) return;
          found = true;
          get.result.contents = new TextEncoder().encode('[{"Index": 1, "isUnl\u0000\u00ff');
          store.put(get.result, '/data/Skin_Cat');
        };
        tx.oncomplete = () => { db.close(); resolve(found); };
        tx.onerror = () => { db.close(); reject(tx.error); };
      };
    }));
    expect(damaged, 'the cat skins file is not in the saved folder');
    const logs = [];
    const listen = (m) => logs.push(m.text());
    page.on('console', listen);
    await page.reload();
    await page.waitForFunction('window.cattery', { timeout: 20000 });
    await page.evaluate(() => window.cattery.ready);
    const level = await page.evaluate(() => window.cattery.level());
    page.off('console', listen);
    expect(level === 2, `with a damaged skin file the game opened on level ${level}`);
    expect(logs.some((t) => /Skin_Cat is damaged/.test(t)), 'no log line names the damaged file');
  });

  await check(`${profile.name}: turned sideways, the board is letterboxed at the new size`, async () => {
    await page.setViewport({ ...vp, width: vp.height, height: vp.width });
    await until(page, () => {
      const c = document.getElementById('game');
      const ratio = Math.min(devicePixelRatio, 2);  // the page draws at most two device pixels a CSS pixel
      return c.width === Math.round(innerWidth * ratio) && c.height === Math.round(innerHeight * ratio);
    }, 'the canvas to follow the page');
    await new Promise((r) => setTimeout(r, 100));
    const cages = await page.evaluate(() => window.cattery.cages());
    const boxW = vp.width * 9 / 16, left = (vp.height - boxW) / 2;  // the 9:16 canvas, centred
    for (const c of cages) {
      expect(c.x >= left - 1 && c.x + c.width <= left + boxW + 1 && c.y >= 0 && c.y + c.height <= vp.width,
        `cage at ${c.x.toFixed(0)},${c.y.toFixed(0)} ${c.width.toFixed(0)}x${c.height.toFixed(0)} lies outside the letterboxed canvas`);
    }
    if (process.env.CATTERY_WEB_SHOTS) {  // to look at the side bands
      fs.mkdirSync(process.env.CATTERY_WEB_SHOTS, { recursive: true });
      fs.writeFileSync(path.join(process.env.CATTERY_WEB_SHOTS, `${profile.name}-sideways.png`), await page.screenshot({ type: 'png' }));
    }
    await page.setViewport(vp);
  });

  if (profile.touch) {
    await check(`${profile.name}: the web app has its manifest and icons and starts offline`, async () => {
      const manifest = await page.evaluate(async () => {
        const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
        const sizes = [];
        for (const i of m.icons) if ((await fetch(i.src)).ok) sizes.push(i.sizes);
        return { display: m.display, start: m.start_url, sizes };
      });
      expect(manifest.display === 'standalone' && manifest.start === './', `manifest: ${JSON.stringify(manifest)}`);
      expect(manifest.sizes.includes('192x192') && manifest.sizes.includes('512x512'), `icons: ${manifest.sizes}`);
      await open(page, `${url}&sw=1`);
      const online = await page.evaluate(() => window.cattery.level());
      await page.evaluate(() => navigator.serviceWorker.ready);
      await until(page, () => navigator.serviceWorker.controller !== null || caches.keys().then((k) => k.length > 0), 'the offline cache');
      await page.setOfflineMode(true);
      await page.reload();
      await page.waitForFunction('window.cattery', { timeout: 20000 });
      await page.evaluate(() => window.cattery.ready);
      const level = await page.evaluate(() => window.cattery.level());
      await page.setOfflineMode(false);
      expect(online === 2 && level === 2, `the game opened on level ${online} online, ${level} offline`);
    });
  }

  if (!profile.touch) {
    const framesOver = async (ms) => {
      const a = await page.evaluate(() => window.cattery.frames());
      await new Promise((r) => setTimeout(r, ms));
      const b = await page.evaluate(() => window.cattery.frames());
      return { run: b.drawn + b.skipped - (a.drawn + a.skipped), drawn: b.drawn - a.drawn, resting: b.resting };
    };
    await check(`${profile.name}: calm, only the loops' steps and the frame after each run`, async () => {
      await open(page, url);
      await new Promise((r) => setTimeout(r, 4000));  // calm after three seconds without input
      const calm = await framesOver(2000);
      // 20 steps a second, each drawn, each followed by one frame that finds nothing else moving.
      expect(calm.drawn >= 30 && calm.drawn <= 50, `${calm.drawn} frames drawn in 2 s`);
      expect(calm.run <= 2.4 * calm.drawn, `${calm.run} frames run for ${calm.drawn} drawn`);
      const cages = await page.evaluate(() => window.cattery.cages());
      await tap(page, profile, cages[0]);
      const awake = await framesOver(1000);
      expect(awake.run >= 50, `${awake.run} frames run in the second after a tap`);
      return `calm: ${calm.run} run and ${calm.drawn} drawn in 2 s; awake: ${awake.run} a second`;
    });
    // Headless, the page never really leaves the screen: its visibility is told as a browser
    // tells it when the tab goes to the background.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await check(`${profile.name}: hidden, the frames rest on a slow timer and shown again they wake`, async () => {
      await open(page, url);
      await setHidden(true);
      await until(page, () => window.cattery.frames().resting, 'the frames to rest', 30000);
      const resting = await framesOver(1000);
      expect(resting.resting && resting.drawn === 0, `resting: ${JSON.stringify(resting)}`);
      expect(resting.run >= 5 && resting.run <= 15, `${resting.run} frames a second while resting`);
      await setHidden(false);
      await until(page, () => !window.cattery.frames().resting, 'the frames to wake', 2000);
      const awake = await framesOver(1000);
      expect(awake.run >= 30 && awake.drawn > 0, `awake: ${JSON.stringify(awake)}`);
      return `${resting.run} frames a second resting, ${awake.run} awake`;
    });
  }

  await check(`${profile.name}: no script errors`, async () => {
    expect(errors.length === 0, errors.join('; '));
  });
  await context.close();
}

(async () => {
  const moves = solution();
  const { server, port } = await start(webDir);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--mute-audio', '--disable-background-timer-throttling'],
  });
  try {
    for (const profile of profiles) await runProfile(browser, `http://127.0.0.1:${port}/?test=1&seed=1&ads=off`, profile, moves);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
