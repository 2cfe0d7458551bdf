// The three browser engines the game is played in, behind one small interface for the
// browser tests and the bench: Chromium and Firefox through puppeteer-core, WebKit (WebKitGTK's
// MiniBrowser, the engine of every iPhone browser) through WebKitWebDriver and a plain W3C
// WebDriver client over HTTP. Each tab answers:
//   goto(url), reload(), evaluate(fn, ...args), tap(x, y) (page pixels; a touch where the
//   engine has touch input, else a click), screenshot() -> PNG bytes, close().
// WebKit needs a display: each WebKit tab gets an Xvfb server of its own, its pixels as many
// as the tab's pixel ratio asks (GDK_SCALE), and MiniBrowser's window sized to the page.
'use strict';
const { spawn } = require('child_process');
const http = require('http');
const net = require('net');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Asks the tab until fn answers truthy; a page still loading may not answer yet.
async function until(tab, fn, what, timeoutMs = 20000) {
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

const binaries = {
  chromium: process.env.CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.FIREFOX || '/usr/bin/firefox-esr',
  webkitDriver: process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver',
  miniBrowser: process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};

// Whether an engine can run here, and why not.
function missing(engine) {
  const need = engine === 'webkit' ? [binaries.webkitDriver, binaries.miniBrowser, '/usr/bin/Xvfb'] : [binaries[engine]];
  const absent = need.filter((f) => !fs.existsSync(f));
  return absent.length ? `${absent.join(', ')} missing (scripts/install-web-deps installs it)` : null;
}

// ---- puppeteer: Chromium (CDP) and Firefox (WebDriver BiDi)
class PuppeteerTab {
  constructor(engine, context, page, profile) {
    Object.assign(this, { engine, context, page, profile });
  }
  async goto(url) { await this.page.goto(url); }
  async reload() { await this.page.reload(); }
  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  async tap(x, y) {
    if (this.profile.touch && this.engine === 'chromium') await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
  }
  async screenshot() { return Buffer.from(await this.page.screenshot({ type: 'png' })); }
  async close() { await this.context.close(); }
}

async function launchPuppeteer(engine, options = {}) {
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox', executablePath: binaries.firefox, headless: true,
      // Sound only after a user's activation, as Firefox ships it to most players.
      // Headless, it has no sound device: a silent one of its own stands in.
      extraPrefsFirefox: { 'media.cubeb.force_mock_context': true, 'media.volume_scale': '0.0', ...(options.prefs || {}) },
    });
  }
  return puppeteer.launch({
    executablePath: binaries.chromium, headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--mute-audio', '--disable-background-timer-throttling',
      ...(options.args || [])],
  });
}

// ---- WebKit: a W3C WebDriver session over plain HTTP
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

function request(port, method, route, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : JSON.stringify(body);
    const r = http.request({ host: '127.0.0.1', port, method, path: route,
      headers: { 'Content-Type': 'application/json; charset=utf-8', ...(data ? { 'Content-Length': Buffer.byteLength(data) } : {}) } }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (c) => { text += c; });
      res.on('end', () => {
        let v;
        try {
          v = JSON.parse(text);
        } catch {
          reject(new Error(`WebDriver ${method} ${route}: ${text.slice(0, 200)}`));
          return;
        }
        if (v.value && v.value.error) reject(new Error(`WebDriver ${method} ${route}: ${v.value.error}: ${v.value.message}`));
        else resolve(v.value);
      });
    });
    r.on('error', reject);
    if (data) r.write(data);
    r.end();
  });
}

// An X server of its own, `width` x `height` device pixels; resolves to its display name.
function startXvfb(width, height) {
  return new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let out = '';
    x.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve({ process: x, display: `:${out.trim()}` });
    });
    x.on('error', reject);
    x.on('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
}

class WebDriverTab {
  constructor(profile) {
    this.profile = profile;
    this.engine = 'webkit';
  }
  async open() {
    const vp = this.profile.viewport, scale = vp.deviceScaleFactor || 1;
    // Room for the window and its toolbar; the window is then sized to the page asked for.
    this.x = await startXvfb(Math.round((vp.width + 200) * scale), Math.round((vp.height + 200) * scale));
    this.port = await freePort();
    // GDK_SCALE gives the page its pixel ratio, as a phone's screen would.
    this.driver = spawn(binaries.webkitDriver, [`--port=${this.port}`], {
      stdio: 'ignore',
      env: { ...process.env, DISPLAY: this.x.display, GDK_SCALE: String(scale), GDK_BACKEND: 'x11',
        WEBKIT_DISABLE_COMPOSITING_MODE: '1', XDG_CACHE_HOME: fs.mkdtempSync(path.join(os.tmpdir(), 'cattery-webkit-')) },
    });
    for (let i = 0; ; ++i) {
      try {
        await request(this.port, 'GET', '/status');
        break;
      } catch (e) {
        if (i > 100) throw new Error(`WebKitWebDriver does not answer: ${e.message}`);
        await sleep(100);
      }
    }
    const session = await request(this.port, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
        binary: binaries.miniBrowser,
        // Sound starts only with a user's activation, as on an iPhone.
        args: ['--automation', '--private', '--autoplay-policy=deny'],
      } } },
    });
    this.id = session.sessionId;
    await request(this.port, 'POST', `/session/${this.id}/timeouts`, { script: 60000, pageLoad: 60000 });
    // The window grown until its page is the size asked for (the toolbar takes the rest); a
    // window has a least width of its own, which then stands.
    const page = async () => request(this.port, 'POST', this.route('/execute/sync'), { script: 'return [innerWidth, innerHeight]', args: [] });
    let rect = { width: vp.width, height: vp.height };
    for (let i = 0; i < 3; ++i) {
      await request(this.port, 'POST', this.route('/window/rect'), rect);
      const [w, h] = await page();
      if (h === vp.height) break;
      rect = { width: rect.width, height: rect.height + vp.height - h };
    }
    return this;
  }
  route(p) { return `/session/${this.id}${p}`; }
  async goto(url) { await request(this.port, 'POST', this.route('/url'), { url }); }
  async reload() { await request(this.port, 'POST', this.route('/refresh'), {}); }
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ error: String(e && e.message || e) }));`;
    const r = await request(this.port, 'POST', this.route('/execute/async'), { script, args });
    if (r && r.error !== undefined) throw new Error(r.error);
    return r ? r.ok : r;
  }
  async tap(x, y) {
    await request(this.port, 'POST', this.route('/actions'), { actions: [{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
        { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 30 }, { type: 'pointerUp', button: 0 }],
    }] });
    await request(this.port, 'DELETE', this.route('/actions'));
  }
  async screenshot() { return Buffer.from(await request(this.port, 'GET', this.route('/screenshot')), 'base64'); }
  async close() {
    try {
      await request(this.port, 'DELETE', this.route(''));
    } catch {
      // the browser may be gone already
    }
    this.driver.kill();
    this.x.process.removeAllListeners('exit');
    this.x.process.kill();
  }
}

// A browser of `engine` with tabs of the given profile ({ viewport, touch }).
async function openBrowser(engine, options = {}) {
  if (engine === 'webkit') {
    return {
      engine,
      async tab(profile) { return new WebDriverTab(profile).open(); },
      async close() {},
    };
  }
  const browser = await launchPuppeteer(engine, options);
  return {
    engine,
    puppeteer: browser,
    async tab(profile) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      // Firefox's driver sizes the page and its pixel ratio, but has no phone emulation.
      const { width, height, deviceScaleFactor } = profile.viewport;
      await page.setViewport(engine === 'firefox' ? { width, height, deviceScaleFactor } : profile.viewport);
      return new PuppeteerTab(engine, context, page, profile);
    },
    async close() { await browser.close(); },
  };
}

module.exports = { openBrowser, missing, sleep, until };
