// The browser's saved folder under attack (make web-test runs it after web-test.js), each in a
// fresh browser profile:
//   - damaged and stray records in IndexedDB: the rest is restored, the damaged ones kept
//     aside, a stray one left alone, and the next save lands on the player's own level;
//   - a folder that cannot be read at all: nothing is written over it, and the game says so;
//   - an odd record does not stop the write-backs; a full storage is shown in the game and
//     the next save tries again;
//   - two tabs: the second waits with a button that takes the game over; the first saves,
//     stops and says so; nothing either tab saved is lost;
//   - persistent storage is asked for and the answer logged; progress exported by the
//     settings card's button is a download, and imported through the file picker by another
//     player, in another profile.
// Prints "N passed, N failed"; exits non-zero on a failure.
//
//   node tests/web/storage-test.js BUILD_WEB_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { start } = require('./server.js');

const webDir = process.argv[2] || 'build/web';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const viewport = { width: 540, height: 960, deviceScaleFactor: 1 };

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
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(page, fn, what, timeoutMs = 15000, arg = undefined) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await page.evaluate(fn, arg);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

async function newPage(context, logs) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push(`page error: ${e.message}`));
  return page;
}

// The debug panel sets levels (a save, as a won level is); its overlay is put away so that
// taps reach the game.
async function started(page) {
  await page.waitForFunction('window.cattery', { timeout: 20000 });
  await page.evaluate(() => window.cattery.ready);
  await page.evaluate(() => window.cattery.panel('', 'visible', '0'));
}
async function open(page, url) {
  await page.goto(url);
  await started(page);
}
async function reload(page) {
  await page.reload();
  await started(page);
}

// The level set as the debug panel sets it (a save, as a won level is), written back.
async function setLevel(page, level) {
  expect(await page.evaluate((n) => window.cattery.panel('Level', 'int', n) && window.cattery.panel('SetLevel', 'op'), level),
    'the debug panel did not take the level');
  await until(page, (n) => window.cattery.level() === n && !window.cattery.saving(), `level ${level} to be saved`, 15000, level);
}

// ---- IndexedDB as emscripten's IDBFS lays it out: database "/data", store "FILE_DATA"
function records(page, version = 21) {
  return page.evaluate((v) => new Promise((resolve, reject) => {
    const req = indexedDB.open('/data', v);
    req.onerror = () => reject(new Error(`no saved folder: ${req.error}`));
    req.onsuccess = () => {
      const db = req.result, out = {};
      const tx = db.transaction('FILE_DATA', 'readonly');
      const c = tx.objectStore('FILE_DATA').openCursor();
      c.onsuccess = () => {
        const cur = c.result;
        if (!cur) return;
        const r = cur.value;
        out[cur.primaryKey] = r && r.contents instanceof Uint8Array ? new TextDecoder().decode(r.contents) : r;
        cur.continue();
      };
      tx.oncomplete = () => { db.close(); resolve(out); };
    };
  }), version);
}

// Edits records in place: `edits` maps a key to a record, or to null for a delete. A record's
// "text" becomes its contents as bytes; "keep" keeps the old record's fields it does not give.
function editRecords(page, edits) {
  return page.evaluate((e) => new Promise((resolve, reject) => {
    const req = indexedDB.open('/data', 21);
    req.onsuccess = () => {
      const db = req.result;
      const tx = db.transaction('FILE_DATA', 'readwrite'), store = tx.objectStore('FILE_DATA');
      for (const [key, rec] of Object.entries(e)) {
        if (rec === null) { store.delete(key); continue; }
        const put = (old) => {
          const r = rec.keep && old ? { ...old } : {};
          for (const [k, v] of Object.entries(rec)) if (k !== 'keep' && k !== 'text' && k !== 'drop') r[k] = v;
          if ('text' in rec) r.contents = new TextEncoder().encode(rec.text);
          for (const k of rec.drop || []) delete r[k];
          if (rec.date) r.timestamp = new Date();
          delete r.date;
          store.put(r, key);
        };
        if (rec.keep) { const g = store.get(key); g.onsuccess = () => put(g.result); } else put(null);
      }
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    req.onerror = () => reject(req.error);
  }), edits);
}

function level(text) {
  try {
    return JSON.parse(text).CurrentLevel;
  } catch (_) {
    return undefined;
  }
}

async function tapRect(page, r) {
  await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
}
// Presses a button of the progress probe by name once it is shown and has popped in.
async function press(page, name) {
  const r = await until(page, (n) => window.cattery.progress().buttons[n], `the ${name} button`, 10000, name);
  await sleep(150);  // the last of its pop-in
  await tapRect(page, (await page.evaluate((n) => window.cattery.progress().buttons[n], name)) || r);
}

const shots = process.env.CATTERY_WEB_SHOTS;
async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  fs.writeFileSync(path.join(shots, name), await page.screenshot({ type: 'png' }));
}

async function withContext(browser, fn) {
  const context = await browser.createBrowserContext();
  try {
    return await fn(context);
  } finally {
    await context.close();
  }
}

async function main(browser, url) {
  await check('damaged and stray records: the rest is restored, the damaged kept aside, the stray left alone', () =>
    withContext(browser, async (context) => {
      const logs = [];
      const page = await newPage(context, logs);
      await open(page, url);
      await setLevel(page, 13);
      const before = await records(page);
      expect(level(before['/data/prefs.json']) === 13, 'level 13 is not in the saved folder');
      await editRecords(page, {
        '/data/prefs.json': { keep: true, drop: ['contents'] },  // no contents
        '/data/Skin_Cat': { keep: true, mode: 0 },                // mode 0
        '/data/!': { mode: 33188 },                               // sorts first, no contents
        '/a': { text: 'not ours', mode: 33188, date: true },      // outside the folder
      });
      await reload(page);
      const restored = await page.evaluate(() => window.cattery.level());
      expect(restored === 13, `the game opened on level ${restored}, not 13`);
      for (const said of ['/data/prefs.json in the browser\'s storage is damaged (no contents); kept as /data/prefs.json.bad',
        '/data/Skin_Cat in the browser\'s storage is damaged (mode 0, neither a file nor a folder); kept as /data/Skin_Cat.bad',
        'read its last good copy /data/prefs.json.last']) {
        expect(logs.some((t) => t.includes(said)), `no line says: ${said}`);
      }
      await setLevel(page, 14);  // the next save lands on the player's own level
      await reload(page);
      expect(await page.evaluate(() => window.cattery.level()) === 14, 'the save after the restore did not keep level 14');
      const after = await records(page);
      expect(after['/a'] === 'not ours', 'the stray record outside the folder was touched');
      expect(after['/data/Skin_Cat'] === after['/data/Skin_Cat.last'] && after['/data/Skin_Cat'].includes('"isUsed"'),
        'the cat skins are not whole again');
      expect(!('/data/!' in after) && '/data/!.bad' in after, 'the damaged record was not kept aside');
      return 'level 13 kept, then 14 saved';
    }));

  await check('a folder that cannot be read: nothing is written over it and the game says so', () =>
    withContext(browser, async (context) => {
      const logs = [];
      const page = await newPage(context, logs);
      await open(page, url);
      await setLevel(page, 9);
      // A newer version of the database than the game opens: it cannot be read at all.
      await page.evaluate(() => new Promise((resolve) => {
        const req = indexedDB.open('/data', 22);
        req.onsuccess = () => { req.result.close(); resolve(); };
      }));
      const before = await records(page, 22);
      await reload(page);
      const notice = await until(page, () => window.cattery.notice(), 'the notice');
      expect(notice === 'Your progress cannot be saved: the browser\'s storage cannot be read', `notice: ${notice}`);
      expect(logs.some((t) => t.includes('The saved folder cannot be read from the browser\'s storage')), 'no line says why');
      await page.evaluate(() => window.cattery.panel('Level', 'int', 3) && window.cattery.panel('SetLevel', 'op'));
      await sleep(500);
      await shot(page, 'web-save-notice.png');
      const after = await records(page, 22);
      expect(JSON.stringify(after) === JSON.stringify(before), 'the saved folder was written over');
      return `level ${level(after['/data/prefs.json'])} kept`;
    }));

  await check('an odd record does not stop the write-backs; a full storage is shown and the next save tries again', () =>
    withContext(browser, async (context) => {
      const logs = [];
      const page = await newPage(context, logs);
      await open(page, url);
      await setLevel(page, 4);
      await editRecords(page, { '/data/odd': { text: 'a file', mode: 33188, timestamp: 'yesterday' } });
      await reload(page);
      await setLevel(page, 5);
      await setLevel(page, 6);
      await reload(page);
      expect(await page.evaluate(() => window.cattery.level()) === 6, 'the write-backs stopped after the odd record');
      // The storage is full for a while.
      await page.evaluate(() => {
        window.realPut = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function full() { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
      });
      await page.evaluate(() => window.cattery.panel('Level', 'int', 7) && window.cattery.panel('SetLevel', 'op'));
      const notice = await until(page, () => window.cattery.notice(), 'the notice');
      expect(notice === 'Your progress cannot be saved: the browser\'s storage is full', `notice: ${notice}`);
      expect(logs.some((t) => /cannot be written to the browser's storage: QuotaExceededError/.test(t)), 'no line says why');
      await page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
      await setLevel(page, 8);
      await until(page, () => window.cattery.notice() === '', 'the notice to go');
      await reload(page);
      expect(await page.evaluate(() => window.cattery.level()) === 8, 'the save after the full storage was lost');
    }));

  await check('two tabs: the second waits, takes the game over, and nothing either saved is lost', () =>
    withContext(browser, async (context) => {
      const logsA = [], logsB = [];
      const a = await newPage(context, logsA);
      await open(a, url);
      await setLevel(a, 10);
      const b = await newPage(context, logsB);
      await b.goto(url);
      const waiting = await until(b, () => {
        const e = document.getElementById('elsewhere');
        return e && !e.hidden && e.textContent;
      }, 'the second tab to say the game is open elsewhere');
      expect(/Cattery is open in another tab\./.test(waiting), `the second tab says: ${waiting}`);
      expect(await b.evaluate(() => !window.cattery || !window.cattery.stats.drawn), 'the second tab started a game');
      await setLevel(a, 11);  // the first tab plays on meanwhile
      await b.click('#elsewhere button');
      await started(b);
      expect(await b.evaluate(() => window.cattery.level()) === 11, 'the second tab did not start from the first tab\'s level');
      const told = await until(a, () => {
        const e = document.getElementById('elsewhere');
        return e && !e.hidden && e.textContent;
      }, 'the first tab to say it stopped');
      expect(/Cattery is now open in another tab\./.test(told), `the first tab says: ${told}`);
      await setLevel(b, 12);
      // Seen again, the first tab stays still; then it takes the game back, with what the
      // second saved.
      await a.bringToFront();
      const f0 = await a.evaluate(() => window.cattery.frames());
      await sleep(400);
      const f1 = await a.evaluate(() => window.cattery.frames());
      expect(f1.drawn + f1.skipped === f0.drawn + f0.skipped, 'the first tab runs on');
      await a.click('#elsewhere button');
      await started(a);
      expect(await a.evaluate(() => window.cattery.level()) === 12, 'the first tab lost the second tab\'s level');
      await b.bringToFront();
      await until(b, () => { const e = document.getElementById('elsewhere'); return e && !e.hidden; }, 'the second tab to stop');
      const saved = level((await records(a))['/data/prefs.json']);
      expect(saved === 12, `the saved folder holds level ${saved}`);
      await shot(b, 'web-elsewhere.png');
    }));

  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'cattery-web-downloads-'));
  let exported = '';
  await check('persistent storage is asked for; Export progress downloads the player\'s progress', () =>
    withContext(browser, async (context) => {
      const logs = [];
      const page = await newPage(context, logs);
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
      await open(page, url);
      expect(logs.some((t) => /^Persistent storage: (granted|not granted)/.test(t)), 'the answer to the persistence request is not logged');
      await setLevel(page, 17);
      await press(page, 'settings');
      await press(page, 'export');
      const file = path.join(downloads, 'cattery-progress.json');
      const end = Date.now() + 10000;
      while (!fs.existsSync(file) && Date.now() < end) await sleep(100);
      expect(fs.existsSync(file), 'no download');
      exported = fs.readFileSync(file, 'utf8');
      const j = JSON.parse(exported);
      expect(j.game === 'Cattery' && j.CurrentLevel === 17 && Array.isArray(j.Skin_Cat), `the download: ${exported.slice(0, 120)}`);
      const card = await until(page, () => window.cattery.progress().card, 'the card');
      expect(card.title === 'Progress exported' && /in your downloads/.test(card.message), `the card: ${JSON.stringify(card)}`);
      await shot(page, 'web-exported.png');
      return logs.find((t) => t.startsWith('Persistent storage'));
    }));

  await check('Import progress through the file picker restores another player\'s progress', () =>
    withContext(browser, async (context) => {
      expect(exported, 'nothing was exported');
      const logs = [];
      const page = await newPage(context, logs);
      await open(page, url);
      expect(await page.evaluate(() => window.cattery.level()) === 1, 'not a new player');
      const file = path.join(downloads, 'to-import.json');
      fs.writeFileSync(file, exported);
      await press(page, 'settings');
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), press(page, 'import')]);
      await chooser.accept([file]);
      const card = await until(page, () => window.cattery.progress().card, 'the card');
      expect(card.title === 'Progress imported' && /^Restored level 17 with/.test(card.message), `the card: ${JSON.stringify(card)}`);
      expect(await page.evaluate(() => window.cattery.level()) === 17, 'the level was not restored');
      await shot(page, 'web-imported.png');
      await until(page, () => !window.cattery.saving(), 'the import to be saved');
      await reload(page);
      expect(await page.evaluate(() => window.cattery.level()) === 17, 'the import was not saved');
      const errors = logs.filter((t) => t.startsWith('page error'));
      expect(errors.length === 0, errors.join('; '));
    }));
  fs.rmSync(downloads, { recursive: true, force: true });
}

(async () => {
  const { server, port } = await start(webDir);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--mute-audio', '--disable-background-timer-throttling'],
  });
  try {
    await main(browser, `http://127.0.0.1:${port}/?test=1&seed=1&ads=off&debug=1`);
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
