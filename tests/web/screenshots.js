// The browser build's screenshots to look at (make web-shots), as a phone (390 x 844 CSS
// pixels at pixel ratio 3; WebKit's narrowest window is 447 wide) in each of the three
// engines: the loading picture (its download held), the first screen, a board mid-play, the
// result, the shop and the card that asks for the phone upright (Chromium turns its phone;
// the other two have no phone emulation, so the card is shown as it would be). Written to
// OUT_DIR as ENGINE-NAME.png; WEB_ENGINES=chromium,firefox picks engines.
//
//   node tests/web/screenshots.js BUILD_WEB_DIR NATIVE_BUILD_DIR OUT_DIR
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { start } = require('./server.js');
const { openBrowser, missing, sleep } = require('./browsers.js');

const [webDir = 'build/web', nativeDir = 'build/test', out = 'build/web-shots'] = process.argv.slice(2);
const engines = (process.env.WEB_ENGINES || 'chromium,firefox,webkit').split(',');
const phone = { name: 'phone', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, touch: true };
const levelFile = path.join(__dirname, '../../assets/NewLevels/Level_1.json');

async function until(tab, fn, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    let v = null;
    try {
      v = await tab.evaluate(fn);
    } catch (e) {
      if (Date.now() > end) throw e;
    }
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}
const ready = (tab) => until(tab, () => window.cattery && Promise.race([window.cattery.ready.then(() => !document.getElementById('loading')),
  new Promise((r) => setTimeout(() => r(false), 1000))]), 'the first complete frame');
const tapRect = (tab, r) => tab.tap(r.x + r.width / 2, r.y + r.height / 2);

(async () => {
  const moves = JSON.parse(execFileSync(path.join(nativeDir, 'cattery-levels'), ['solve', levelFile, '--json'],
    { env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } }).toString()).solution;
  fs.mkdirSync(out, { recursive: true });
  const site = await start(webDir);
  const held = await start(webDir, 0, { hold: /\.wasm$/ });
  const stillDir = fs.mkdtempSync(path.join(os.tmpdir(), 'cattery-loading-'));
  fs.cpSync(path.join(webDir, 'icons'), path.join(stillDir, 'icons'), { recursive: true });
  fs.writeFileSync(path.join(stillDir, 'index.html'), fs.readFileSync(path.join(webDir, 'index.html'), 'utf8')
    .replace(/<script[\s\S]*?<\/script>/g, '').replace('<div id="bar"><div>', '<div id="bar"><div style="width: 40%">')
    // WebKit's driver takes its screenshot with the page's next paint: a change nobody sees.
    .replace('</body>', '<script>let n = 0; requestAnimationFrame(function f() { document.body.style.opacity = ++n % 2 ? 0.9999 : 1; ' +
      'requestAnimationFrame(f); });</script></body>'));
  const still = await start(stillDir);
  const url = (port) => `http://127.0.0.1:${port}/?test=1&seed=1`;
  const written = [];
  const keep = async (engine, name, tab) => {
    const file = path.join(out, `${engine}-${name}.png`);
    fs.writeFileSync(file, await tab.screenshot());
    written.push(file);
  };
  try {
    for (const engine of engines) {
      const absent = missing(engine);
      if (absent) {
        console.log(`${engine}: ${absent}`);
        continue;
      }
      const browser = await openBrowser(engine);
      try {
        let tab = await browser.tab(phone);
        // WebKit's driver answers nothing while a page loads, which the held download never
        // ends: there, the page without its scripts, the bar drawn part way.
        await tab.goto(engine === 'webkit' ? `http://127.0.0.1:${still.port}/` : url(held.port));
        await sleep(2000);
        await keep(engine, 'loading', tab);
        await tab.close();

        tab = await browser.tab(phone);
        await tab.goto(url(site.port));
        await ready(tab);
        await keep(engine, 'first', tab);
        let mid = false;
        for (const [from, to] of moves) {
          for (const index of [from, to]) {
            await until(tab, () => window.cattery.cages().every((c) => !c.busy), 'the board to rest');
            await tapRect(tab, (await tab.evaluate(() => window.cattery.cages()))[index]);
            if (!mid) {
              mid = true;
              await sleep(150);
              await keep(engine, 'board', tab);
            }
          }
        }
        await until(tab, () => window.cattery.result().shown, 'the result screen');
        await sleep(1500);
        await keep(engine, 'result', tab);
        await tab.evaluate(() => window.cattery.panel('OpenShop', 'op'));
        await sleep(1200);
        await keep(engine, 'shop', tab);
        await tab.evaluate(() => window.cattery.panel('OpenShop', 'op'));
        await sleep(600);
        if (engine === 'chromium') {
          await tab.page.setViewport({ ...phone.viewport, width: phone.viewport.height, height: phone.viewport.width });
          await until(tab, () => getComputedStyle(document.getElementById('turn')).display !== 'none', 'the card');
        } else {
          await tab.evaluate(() => { document.getElementById('turn').style.display = 'flex'; });
        }
        await sleep(400);
        await keep(engine, 'card', tab);
        await tab.close();
      } catch (e) {
        console.log(`${engine}: ${e.message}`);
        process.exitCode = 1;
      } finally {
        await browser.close();
      }
    }
  } finally {
    site.server.close();
    held.server.close();
    still.server.close();
    fs.rmSync(stillDir, { recursive: true, force: true });
  }
  for (const f of written) console.log(f);
  // The held downloads would keep the process alive.
  process.exit();
})();
