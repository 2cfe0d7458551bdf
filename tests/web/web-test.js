// The browser build's tests (make web-test), in the three engines phone players meet:
// Chromium (Android), Firefox and WebKit (every iPhone browser). Each engine, as a phone
// (390 x 844 at pixel ratio 3; touch where the engine's driver has it) in a fresh profile:
//   - the game's own loading picture is drawn before the game, and goes once it is up;
//   - the first complete frame matches the native headless screenshot of the same scene;
//   - the first screen's pictures were decoded while the rest of the game downloaded;
//   - level 1 is won by taps at the cages' rectangles, in the solver's order of moves, every
//     frame drawn only where it changed being the frame drawn whole;
//   - the sound context, held until a user's activation, runs after the first tap;
//   - a reload keeps the level reached (the saved folder in IndexedDB);
//   - with its offline worker, the game starts again with the network gone;
//   - no script error.
// Chromium also, as a phone and at a desktop window's size:
//   - reloads in the middle of the start keep the level; a damaged saved file is read as on
//     the desktop; a reload on a won level's result screen opens the next level;
//   - a hidden page suspends the sound and a shown one resumes it;
//   - a phone turned sideways shows the card that asks to turn it back, and the game rests
//     behind it; a wide window letterboxes the board; a popup's darkening covers the whole page;
//   - every tap target is at least 44 CSS pixels each way, at 390 x 844 and at 360 x 640;
//   - the web app's manifest and icons; a first visit fetches each file once with the worker
//     on; a new build on a plain static host is what the next start runs; two copies under
//     two paths keep their own saved folders and caches; a copy under a path takes over the
//     saved folder that earlier builds kept for every copy, once;
//   - the debug panel only with ?debug=1, and it scrolls by finger on a small phone;
//   - left alone, the frames slow down, and a tap brings them back (wide bounds only: the
//     pacing itself is tested on the virtual clock, in WebBackendPacingTest).
// Prints "ok"/"FAIL" with the engine's name on each line, and "N passed, N failed"; exits
// non-zero on a failure. WEB_ENGINES=chromium,firefox picks engines.
//
//   node tests/web/web-test.js BUILD_WEB_DIR NATIVE_BUILD_DIR
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { start } = require('./server.js');
const { decodePng, compareCanvas } = require('./png.js');
const { openBrowser, missing, sleep } = require('./browsers.js');

const webDir = process.argv[2] || 'build/web';
const nativeDir = process.argv[3] || 'build/test';
const engines = (process.env.WEB_ENGINES || 'chromium,firefox,webkit').split(',');
const shots = process.env.CATTERY_WEB_SHOTS;  // a folder for the screenshots to look at
const levelFile = path.join(__dirname, '../../assets/NewLevels/Level_1.json');

const phone = { name: 'phone', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, touch: true };
const desktop = { name: 'desktop', viewport: { width: 540, height: 960, deviceScaleFactor: 1 }, touch: false };
// A frame counts as the same scene when few pixels differ much: the engines draw with their
// own rasterisers and text engines, and the tutorial hand may have moved a few frames on.
const kMaxDifferingShare = 0.06;
const kMaxMeanDifference = 10;

let passed = 0, failed = 0;
const failures = [];
async function check(who, name, fn) {
  try {
    const note = await fn();
    ++passed;
    console.log(`ok    ${who}: ${name}${note ? ` (${note})` : ''}`);
  } catch (e) {
    ++failed;
    failures.push(`${who}: ${name}`);
    console.log(`FAIL  ${who}: ${name}: ${e.message}`);
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

async function until(tab, fn, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    let v = null;
    try {
      v = await tab.evaluate(fn);
    } catch (e) {
      if (Date.now() > end) throw e;  // a page still loading may not answer yet
    }
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// Waits for the game's first complete frame and for the loading picture to be gone.
async function ready(tab) {
  await until(tab, () => window.cattery && Promise.race([window.cattery.ready.then(() => !document.getElementById('loading')),
    new Promise((r) => setTimeout(() => r(false), 1000))]), 'the first complete frame');
}
async function open(tab, url) {
  await tab.goto(url);
  await ready(tab);
}

function nativeShot(width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cattery-web-test-'));
  const file = path.join(dir, 'native.png');
  execFileSync(path.join(nativeDir, 'cattery'), ['--headless', '--seed', '1', '--ads=none', '--frames', '1',
    '--window', `${width}x${height}`, '--data-dir', path.join(dir, 'data'), '--screenshot', file],
  // Folders of its own: never the player's picture cache, and a cold start every time.
  { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'dummy', ASAN_OPTIONS: 'detect_leaks=0',
    HOME: path.join(dir, 'home'), XDG_CACHE_HOME: path.join(dir, 'cache'), XDG_DATA_HOME: path.join(dir, 'data-home'),
    CATTERY_CACHE_DIR: path.join(dir, 'cache', 'cattery') } });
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

async function tapRect(tab, rect) {
  await tab.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

function keepShot(name, png) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  fs.writeFileSync(path.join(shots, `${name}.png`), png);
}

// ---- what every engine is checked for
async function everyEngine(browser, tab, site, who, moves) {
  const url = `${site.url}?test=1&seed=1`;
  await check(who, 'the loading picture is drawn before the game and goes once it is up', async () => {
    await tab.goto(url);
    await ready(tab);
    const t = await tab.evaluate(() => {
      const paint = performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint' || p.name === 'first-paint');
      return { paint: paint ? paint.startTime : null, game: window.cattery.stats.firstCompleteMs };
    });
    if (t.paint === null) return `no paint timing in this engine; first frame at ${t.game.toFixed(0)} ms`;
    expect(t.paint < t.game, `first paint at ${t.paint.toFixed(0)} ms, the game's first frame at ${t.game.toFixed(0)} ms`);
    return `first paint ${t.paint.toFixed(0)} ms, first frame ${t.game.toFixed(0)} ms`;
  });

  await check(who, 'the first frame matches the native screenshot', async () => {
    const png = await tab.screenshot();
    keepShot(`${who}-first`, png);
    const shot = decodePng(png);
    const size = await tab.evaluate(() => [Math.round(innerWidth * devicePixelRatio), Math.round(innerHeight * devicePixelRatio)]);
    expect(shot.width === size[0] && shot.height === size[1], `screenshot is ${shot.width}x${shot.height}, the page ${size.join('x')}`);
    const d = compareCanvas(shot, nativeShot(shot.width, shot.height));
    const note = `${shot.width}x${shot.height}: ${(d.share * 100).toFixed(2)}% of pixels differ, mean difference ${d.mean.toFixed(2)}`;
    expect(d.share <= kMaxDifferingShare && d.mean <= kMaxMeanDifference, note);
    return note;
  });

  await check(who, "the first screen's pictures were decoded while the game downloaded", async () => {
    const p = await tab.evaluate(() => window.cattery.firstPictures());
    // Level 1's cats but the pink one are drawn at random from the skins in use: one of them,
    // body and tail, may come late.
    const late = p.cold.filter((n) => !/^art\/cats\//.test(n));
    expect(late.length === 0 && p.cold.length <= 2, `decoded only when asked for: ${p.cold.join(', ')}`);
    // The cages' platforms too are drawn at random from three.
    const unused = p.unused.filter((n) => !/platform_/.test(n));
    expect(unused.length === 0, `decoded early and not drawn: ${unused.join(', ')}`);
    return p.cold.length ? `late: ${p.cold.join(', ')}` : '';
  });

  // From here to the win, every frame is drawn whole as well and compared with the frame
  // drawn only where it changed: picks, flights, full cages leaving, the result popup.
  await tab.evaluate(() => window.cattery.checkDrawing(true));
  await check(who, 'level 1 is won by taps; the sound runs after the first (WebKit: not before) and sounds play', async () => {
    expect((await tab.evaluate(() => window.cattery.level())) === 1, 'the game did not open on level 1');
    const before = await tab.evaluate(() => window.cattery.audioState());
    // WebKit holds sound until a user's activation, as on every iPhone (the other two engines'
    // headless builds let it run at once).
    expect(before !== 'running' || tab.engine !== 'webkit', `the sound context runs before any tap (${before})`);
    let first = true, mid = false;
    for (const [from, to] of moves) {
      for (const index of [from, to]) {
        await until(tab, () => window.cattery.cages().every((c) => !c.busy), 'the board to rest');
        const cages = await tab.evaluate(() => window.cattery.cages());
        expect(index < cages.length, `no cage ${index} among ${cages.length}`);
        await tapRect(tab, cages[index]);
        if (first) {
          await until(tab, () => window.cattery.audioState() === 'running', 'the sound context to run', 5000);
          first = false;
        }
        if (!mid) {
          mid = true;
          await sleep(150);
          keepShot(`${who}-board`, await tab.screenshot());
        }
      }
    }
    await until(tab, () => window.cattery.result().shown, 'the result screen');
    await sleep(1500);
    keepShot(`${who}-result`, await tab.screenshot());
    const heard = await tab.evaluate(() => window.cattery.stats.voicesHeard);
    expect(heard > 0, 'no sound was started once the sound context ran');
    const end = Date.now() + 15000;
    while ((await tab.evaluate(() => window.cattery.level())) !== 2) {
      expect(Date.now() < end, 'the result screen does not lead on to level 2');
      const r = await tab.evaluate(() => window.cattery.result());
      if (r.shown && r.buttons.length) await tapRect(tab, r.buttons[0]);
      await sleep(250);
    }
    return `before the tap: ${before}; ${heard} sounds`;
  });

  await check(who, 'drawn only where it changed, every frame of that play is the frame drawn whole', async () => {
    const c = await tab.evaluate(() => {
      window.cattery.checkDrawing(false);
      return { ...window.cattery.checks, share: window.cattery.stats.regionShare / window.cattery.stats.drawn };
    });
    expect(c.frames > 100, `only ${c.frames} frames compared`);
    expect(c.differing === 0, `${c.differing} of ${c.frames} frames differ, ${c.pixels} pixels in all`);
    return `${c.frames} frames compared, ${(100 * c.share).toFixed(1)} % of the game's area drawn a frame on average`;
  });

  await check(who, 'a reload keeps the level', async () => {
    await until(tab, () => !window.cattery.saving(), 'the saved folder to be written');
    await tab.reload();
    await ready(tab);
    const level = await tab.evaluate(() => window.cattery.level());
    expect(level === 2, `the reloaded game is on level ${level}`);
  });

  await check(who, 'with its offline worker, the game starts without the network', async () => {
    const sw = await tab.evaluate(() => 'serviceWorker' in navigator && !!window.caches);
    if (!sw) return 'this engine offers no service worker here: not checked';
    // WebKit's driver loses a page navigated to again in the same tab: a tab of its own.
    const own = tab.engine === 'webkit' ? await browser.tab(tab.profile) : tab;
    try {
      await open(own, `${url}&sw=1`);
      const online = await own.evaluate(() => window.cattery.level());
      await until(own, () => Promise.race([navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active)),
        new Promise((r) => setTimeout(() => r(false), 1000))]), 'the offline worker', 30000);
      site.control.setDown(true);
      try {
        await own.reload();
        await ready(own);
        const level = await own.evaluate(() => window.cattery.level());
        expect(level === online, `the game opened on level ${online} online, ${level} offline`);
      } finally {
        site.control.setDown(false);
      }
    } finally {
      if (own !== tab) await own.close();
    }
  });

  await check(who, 'no script errors', async () => {
    const errors = await tab.evaluate(() => window.cattery.errors());
    expect(errors.length === 0, errors.join('; '));
  });
}

(async () => {
  const moves = solution();
  const site = await start(webDir);
  site.url = `http://127.0.0.1:${site.port}/`;
  site.dir = webDir;
  try {
    for (const engine of engines) {
      const absent = missing(engine);
      if (absent) {
        await check(engine, 'runs', () => { throw new Error(absent); });
        continue;
      }
      const browser = await openBrowser(engine);
      try {
        const tab = await browser.tab(phone);
        try {
          await everyEngine(browser, tab, site, `${engine} phone`, moves);
        } finally {
          await tab.close();
        }
        if (engine === 'chromium' && fs.existsSync(path.join(__dirname, 'chromium-checks.js'))) await require('./chromium-checks.js').run(browser, site, { check, expect, until, ready, open, tapRect, keepShot, moves, phone, desktop });
      } finally {
        await browser.close();
      }
    }
  } finally {
    site.server.close();
  }
  if (failures.length) console.log(`failed: ${failures.join('; ')}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
