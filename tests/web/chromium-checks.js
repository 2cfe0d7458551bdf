// The browser tests that need puppeteer's full control of Chromium (its network, its pages'
// visibility, touch gestures, a second build on the host): see web-test.js for the list.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { start } = require('./server.js');
const { sleep } = require('./browsers.js');

// A copy of the build with one script changed, laid out as a new build would be.
function anotherBuild(webDir) {
  const stage = path.join(path.dirname(path.resolve(webDir)), 'web-stage');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cattery-next-build-'));
  const copy = path.join(dir, 'stage');
  fs.cpSync(stage, copy, { recursive: true });
  fs.appendFileSync(path.join(copy, 'cattery-page.js'), '\n// the next build\n');
  execFileSync(process.execPath, [path.join(__dirname, '../../scripts/web-layout.js'), copy, path.join(dir, 'site')], { stdio: 'ignore' });
  return { dir, site: path.join(dir, 'site') };
}

// Frames the game ran (drawn and skipped) and drew over `ms` of the page's time.
async function framesOver(tab, ms) {
  const a = await tab.evaluate(() => window.cattery.frames());
  await sleep(ms);
  const b = await tab.evaluate(() => window.cattery.frames());
  return { run: b.drawn + b.skipped - (a.drawn + a.skipped), drawn: b.drawn - a.drawn, resting: b.resting };
}

// Each tap target a press reaches on the screen shown, at least 44 CSS pixels each way.
async function expectFingerSized(tab, expect, screen) {
  const targets = await tab.evaluate(() => window.cattery.targets());
  expect(targets.length > 0, `${screen}: no tap target`);
  const small = targets.filter((r) => r.width < 44 || r.height < 44);
  expect(small.length === 0, `${screen}: ${small.map((r) => `${r.name} ${r.width.toFixed(1)} x ${r.height.toFixed(1)}`).join(', ')}`);
  return Math.min(...targets.map((r) => Math.min(r.width, r.height)));
}

async function run(browser, site, t) {
  const { check, expect, until, ready, open, tapRect, keepShot, moves, phone, desktop } = t;
  const url = `${site.url}?test=1&seed=1`;
  const who = (p) => `chromium ${p.name}`;

  // ---- as a phone
  let tab = await browser.tab(phone);
  const page = tab.page;
  await check(who(phone), 'reloads in the middle of the start keep the level', async () => {
    await open(tab, url);
    await tab.evaluate(() => {
      window.cattery.panel('Level', 'int', 3);
      window.cattery.panel('SetLevel', 'op');
    });
    await until(tab, () => !window.cattery.saving(), 'the saved folder to be written');
    let again = 3;
    for (const ms of [-1, 0, 40, -1, 80, -1, -1, 120]) {
      if (ms < 0) {
        await open(tab, url);
        again = await tab.evaluate(() => window.cattery.level());
        if (again !== 3) break;
      } else {
        await page.goto(url, { waitUntil: 'domcontentloaded' });
        await sleep(ms);
      }
    }
    if (again === 3) {
      await open(tab, url);
      again = await tab.evaluate(() => window.cattery.level());
    }
    expect(again === 3, `after reloads during the start the game is on level ${again}`);
  });

  await check(who(phone), 'a damaged saved file is read as on the desktop', async () => {
    await until(tab, () => !window.cattery.saving(), 'the saved folder to be written');
    const damaged = await tab.evaluate(() => new Promise((resolve, reject) => {
      const req = indexedDB.open('/data');  // emscripten's IDBFS names it after the mount point
      req.onerror = () => reject(new Error('no saved folder in IndexedDB'));
      req.onsuccess = () => {
        const db = req.result;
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
    await tab.reload();
    await ready(tab);
    const level = await tab.evaluate(() => window.cattery.level());
    page.off('console', listen);
    expect(level === 3, `with a damaged skin file the game opened on level ${level}`);
    expect(logs.some((l) => /Skin_Cat is damaged/.test(l)), 'no log line names the damaged file');
  });

  await check(who(phone), 'a hidden page suspends the sound, and its return resumes it', async () => {
    const cages = await tab.evaluate(() => window.cattery.cages());
    await tapRect(tab, cages[0]);
    await until(tab, () => window.cattery.audioState() === 'running', 'the sound context to run', 5000);
    const other = await tab.context.newPage();  // another tab in front: this one is hidden
    await other.bringToFront();
    await until(tab, () => document.hidden && window.cattery.audioState() === 'suspended', 'the sound to stop while hidden', 5000);
    await page.bringToFront();
    await until(tab, () => !document.hidden && window.cattery.audioState() === 'running', 'the sound to come back', 5000);
    await other.close();
  });

  await check(who(phone), 'turned sideways, a card asks to turn the phone upright and the game rests behind it', async () => {
    await page.setViewport({ ...phone.viewport, width: phone.viewport.height, height: phone.viewport.width });
    await until(tab, () => getComputedStyle(document.getElementById('turn')).display !== 'none', 'the card');
    await sleep(300);
    keepShot('chromium-phone-sideways', await tab.screenshot());
    // Wide bounds only: the display would give 60 frames a second, the rest timer gives ten.
    const covered = await framesOver(tab, 1000);
    expect(covered.resting && covered.drawn === 0 && covered.run <= 20, `behind the card: ${JSON.stringify(covered)}`);
    await page.setViewport(phone.viewport);
    await until(tab, () => getComputedStyle(document.getElementById('turn')).display === 'none', 'the card to go');
    await until(tab, () => !window.cattery.frames().resting, 'the frames to come back', 5000);
    const upright = await framesOver(tab, 500);
    expect(upright.drawn > 0, `upright again: ${JSON.stringify(upright)}`);
    return `behind the card ${covered.run} frames a second, none drawn`;
  });

  await check(who(phone), 'the shop as a phone shows it', async () => {
    await tab.evaluate(() => window.cattery.panel('OpenShop', 'op'));
    await sleep(1200);
    keepShot('chromium-phone-shop', await tab.screenshot());
    await tab.evaluate(() => window.cattery.panel('OpenShop', 'op'));
    await sleep(600);
  });

  await check(who(phone), 'the web app has its manifest, icons (a maskable one) and screenshots', async () => {
    const m = await tab.evaluate(async () => {
      const j = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const ok = async (list) => (await Promise.all((list || []).map((i) => fetch(i.src).then((r) => r.ok)))).every(Boolean);
      return { j, icons: await ok(j.icons), screenshots: await ok(j.screenshots) };
    });
    expect(m.j.display === 'standalone' && m.j.start_url === './' && m.j.orientation === 'portrait', `manifest: ${JSON.stringify(m.j)}`);
    const sizes = m.j.icons.map((i) => i.sizes);
    expect(sizes.includes('192x192') && sizes.includes('512x512'), `icons: ${sizes}`);
    expect(m.j.icons.some((i) => /maskable/.test(i.purpose || '')), 'no maskable icon');
    expect(m.icons && m.screenshots && (m.j.screenshots || []).length > 0, 'an icon or a screenshot is missing');
  });

  await check(who(phone), 'the debug panel opens only with ?debug=1', async () => {
    await open(tab, url);
    await page.keyboard.press('F1');
    await sleep(200);
    expect(await tab.evaluate(() => document.getElementById('panel').hidden), 'F1 opened the panel');
    await open(tab, `${url}&debug=1`);
    expect(!(await tab.evaluate(() => document.getElementById('panel').hidden)), 'no panel with ?debug=1');
  });
  await tab.close();

  await check('chromium small phone', 'the debug panel scrolls by finger', async () => {
    const small = await browser.tab({ name: 'small', viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, touch: true });
    try {
      await open(small, `${url}&debug=1`);
      const box = await small.evaluate(() => {
        const p = document.getElementById('panel');
        return { tall: p.scrollHeight > p.clientHeight + 20, bottom: p.getBoundingClientRect().bottom };
      });
      expect(box.tall && box.bottom <= 640, `panel: ${JSON.stringify(box)}`);
      const cdp = await small.page.createCDPSession();
      const point = (y) => [{ x: 150, y }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(500) });
      for (let y = 480; y >= 200; y -= 20) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(y) });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await sleep(300);
      const top = await small.evaluate(() => document.getElementById('panel').scrollTop);
      expect(top > 50, `a swipe up scrolled the panel by ${top} px`);
    } finally {
      await small.close();
    }
  });

  for (const size of [phone, { name: 'small phone', viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, touch: true }]) {
    await check(who(size), 'every tap target is at least 44 CSS pixels each way (game, settings, shop, result)', async () => {
      const tb = await browser.tab(size);
      try {
        await open(tb, url);
        const least = [await expectFingerSized(tb, expect, 'the game screen')];
        const named = async (name) => (await tb.evaluate(() => window.cattery.targets())).find((r) => r.name === name);
        await tapRect(tb, await named('btnSettings'));
        await sleep(700);
        least.push(await expectFingerSized(tb, expect, 'the settings'));
        await tapRect(tb, await named('btnClose'));
        await sleep(700);
        await tb.evaluate(() => window.cattery.panel('OpenShop', 'op'));
        await sleep(900);
        least.push(await expectFingerSized(tb, expect, 'the shop'));
        await tb.evaluate(() => window.cattery.panel('OpenShop', 'op'));
        await sleep(700);
        for (const [from, to] of moves) {
          for (const index of [from, to]) {
            await until(tb, () => window.cattery.cages().every((c) => !c.busy), 'the board to rest');
            await tapRect(tb, (await tb.evaluate(() => window.cattery.cages()))[index]);
          }
        }
        await until(tb, () => window.cattery.result().shown, 'the result screen');
        await sleep(1500);
        least.push(await expectFingerSized(tb, expect, 'the result'));
        return `the smallest ${Math.min(...least).toFixed(1)} CSS pixels`;
      } finally {
        await tb.close();
      }
    });
  }

  // ---- at a desktop window's size
  tab = await browser.tab(desktop);
  await check(who(desktop), 'a reload on a won level\'s result screen opens the next level', async () => {
    await open(tab, url);
    await tab.evaluate(() => {
      window.cattery.panel('Level', 'int', 1);
      window.cattery.panel('SetLevel', 'op');
    });
    await until(tab, () => window.cattery.level() === 1, 'level 1');
    for (const [from, to] of t.moves) {
      for (const index of [from, to]) {
        await until(tab, () => window.cattery.cages().every((c) => !c.busy), 'the board to rest');
        const cages = await tab.evaluate(() => window.cattery.cages());
        await tapRect(tab, cages[index]);
      }
    }
    await until(tab, () => window.cattery.result().shown, 'the result screen');
    await until(tab, () => !window.cattery.saving(), 'the saved folder to be written');
    await tab.reload();
    await ready(tab);
    const level = await tab.evaluate(() => window.cattery.level());
    expect(level === 2, `the reloaded game is on level ${level}, not on the one after the win`);
    expect(!(await tab.evaluate(() => window.cattery.result().shown)), 'the result screen is up again');
  });

  await check(who(desktop), 'a wide window letterboxes the board, and a popup darkens the whole page', async () => {
    await open(tab, url);
    await tab.page.setViewport({ ...desktop.viewport, width: 1200, height: 700 });
    await until(tab, () => document.getElementById('game').width === innerWidth * devicePixelRatio, 'the canvas to follow the page');
    await sleep(200);
    const cages = await tab.evaluate(() => window.cattery.cages());
    const boxW = 700 * 9 / 16, left = (1200 - boxW) / 2;
    for (const c of cages) {
      expect(c.x >= left - 1 && c.x + c.width <= left + boxW + 1, `cage at ${c.x.toFixed(0)} lies outside the letterboxed canvas`);
    }
    const corner = () => tab.evaluate(() => {
      const g = document.getElementById('game').getContext('2d').getImageData(5, 350, 1, 1).data;
      return g[0] + g[1] + g[2];
    });
    const before = await corner();
    await tab.evaluate(() => window.cattery.panel('OpenShop', 'op'));
    await sleep(800);
    const after = await corner();
    keepShot('chromium-wide-shop', await tab.screenshot());
    expect(after < before * 0.8, `the band beside the game: ${before} before the shop, ${after} under it`);
    await tab.page.setViewport(desktop.viewport);
  });

  await check(who(desktop), 'left alone the board lives on; hidden, the frames rest, and shown again they come back', async () => {
    await open(tab, url);
    await sleep(5000);  // calm: the loops step, and are drawn, however long the board is left alone
    const calm = await framesOver(tab, 1000);
    expect(calm.drawn > 0, `calm: ${JSON.stringify(calm)}`);
    const other = await tab.context.newPage();  // another tab in front: this one is hidden
    await other.bringToFront();
    await until(tab, () => document.hidden, 'the page to be hidden', 5000);
    await sleep(1000);  // the loops end their cycle; a hidden page gets no animation frames at all
    const resting = await framesOver(tab, 1000);
    // Wide bounds only: a busy machine must not fail them (the pacing is tested on the clock).
    expect(resting.drawn <= 2 && resting.run <= 30, `resting: ${JSON.stringify(resting)}`);
    await tab.page.bringToFront();
    await until(tab, () => !document.hidden, 'the page to be shown', 5000);
    await other.close();
    await sleep(300);
    const awake = await framesOver(tab, 1000);
    expect(awake.run > resting.run && awake.drawn > 0, `awake: ${JSON.stringify(awake)}`);
    return `calm ${calm.drawn} drawn a second; hidden ${resting.run} run a second; shown again ${awake.run}`;
  });
  await tab.close();

  // ---- the offline worker on a plain static host (dates, no Cache-Control)
  const next = anotherBuild(site.dir);
  const hostRoot = fs.mkdtempSync(path.join(os.tmpdir(), 'cattery-host-'));
  fs.cpSync(site.dir, hostRoot, { recursive: true });  // a copy at the site's root too
  for (const d of ['one', 'two', 'three']) fs.cpSync(site.dir, path.join(hostRoot, d), { recursive: true });
  const host = await start(hostRoot, 0, { cacheControl: null });
  const at = (d, q = '?test=1&seed=1&sw=1') => `http://127.0.0.1:${host.port}/${d ? `${d}/` : ''}${q}`;
  const worker = (tb) => until(tb, () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active)), 'the offline worker', 30000);
  try {
    await check('chromium', 'a first visit with the offline worker fetches each file once', async () => {
      const tb = await browser.tab(phone);
      try {
        host.counter.paths.length = 0;
        host.counter.bytes = 0;
        await tb.goto(at('one', ''));
        await until(tb, () => window.catteryPage && window.catteryPage.stats.firstCompleteMs > 0, 'the first frame');
        await worker(tb);
        await sleep(500);
        const seen = new Map();
        for (const p of host.counter.paths) seen.set(p, (seen.get(p) || 0) + 1);
        const twice = [...seen].filter(([, n]) => n > 1).map(([p, n]) => `${p} x${n}`);
        expect(twice.length === 0, `fetched more than once: ${twice.join(', ')}`);
        return `${host.counter.paths.length} requests, ${(host.counter.bytes / 1024).toFixed(0)} KB`;
      } finally {
        await tb.close();
      }
    });

    await check('chromium', 'two copies on one site keep their own saved folders and offline caches', async () => {
      const tb = await browser.tab(phone);
      try {
        await open(tb, at('one'));
        await worker(tb);
        await tb.evaluate(() => { window.cattery.panel('Level', 'int', 7); window.cattery.panel('SetLevel', 'op'); });
        await until(tb, () => !window.cattery.saving(), 'the saved folder to be written');
        await open(tb, at('two'));
        await worker(tb);
        const two = await tb.evaluate(() => window.cattery.level());
        const keys = await tb.evaluate(() => caches.keys());
        await open(tb, at('one'));
        const one = await tb.evaluate(() => window.cattery.level());
        expect(one === 7 && two === 1, `level ${one} under /one/, ${two} under /two/`);
        expect(keys.length === 2, `caches: ${keys.join(', ')}`);
      } finally {
        await tb.close();
      }
    });

    await check('chromium', 'a copy under a path takes over, once, the saved folder earlier builds kept for every copy', async () => {
      const tb = await browser.tab(phone);
      const setLevel = (n) => tb.evaluate((l) => { window.cattery.panel('Level', 'int', l); window.cattery.panel('SetLevel', 'op'); }, n);
      const saved = () => until(tb, () => !window.cattery.saving(), 'the saved folder to be written');
      try {
        // The site's root keeps its folder where every earlier build kept it, under any path.
        await open(tb, at('', '?test=1&seed=1'));
        const earlier = await tb.evaluate(() => window.cattery.build().savedDir);
        expect(earlier === '/data', `the root's saved folder is ${earlier}`);
        await setLevel(6);
        await saved();
        await open(tb, at('three'));
        const taken = await tb.evaluate(() => ({ level: window.cattery.level(), dir: window.cattery.build().savedDir }));
        expect(taken.level === 6 && taken.dir === '/saved/three', `the first start under /three/: ${JSON.stringify(taken)}`);
        await setLevel(8);
        await saved();
        await open(tb, at('three'));
        const again = await tb.evaluate(() => window.cattery.level());
        expect(again === 8, `the next start under /three/ is on level ${again}: taken over again`);
        await open(tb, at('', '?test=1&seed=1'));
        const left = await tb.evaluate(() => window.cattery.level());
        expect(left === 6, `the earlier folder is on level ${left}`);
      } finally {
        await tb.close();
      }
    });

    await check('chromium', 'a new build on a plain static host is what the next start runs', async () => {
      const tb = await browser.tab(phone);
      try {
        await open(tb, at('one'));
        await worker(tb);
        const old = await tb.evaluate(() => window.cattery.build().version);
        fs.rmSync(path.join(hostRoot, 'one'), { recursive: true });
        fs.cpSync(next.site, path.join(hostRoot, 'one'), { recursive: true });
        await tb.reload();  // runs the build it has, and finds the new one
        await ready(tb);
        await tb.evaluate((v) => { window.oldBuild = v; }, old);
        const cached = await until(tb, () => caches.keys().then((k) => k.length === 1 && !k[0].endsWith(window.oldBuild) && k),
          'the new build in the cache', 30000);
        await tb.reload();
        await ready(tb);
        const now = await tb.evaluate(() => window.cattery.build().version);
        expect(now !== old, `still ${old} (caches ${cached})`);
        return `${old} -> ${now}`;
      } finally {
        await tb.close();
      }
    });
  } finally {
    host.server.close();
    fs.rmSync(hostRoot, { recursive: true, force: true });
    fs.rmSync(next.dir, { recursive: true, force: true });
  }
}

module.exports = { run };
