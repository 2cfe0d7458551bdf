// The offline cache: every file of this build, under this build's version and this copy's
// place (two copies of the game on one site keep their own caches). Requests are answered
// from the cache first, so the game starts without a network once it has been opened; a new
// build, found by the browser's own check of this script, fills a cache of its own, takes
// over at once and is what the next start runs.
//
// Each file crosses the network once: what the page itself fetched on its first visit is
// already in the cache (cattery-page.js puts it there); the rest comes from the network with
// {cache: 'reload'}, so a host's lax caching never fills the cache with an older build.
// Only files named by their contents may come from the browser's HTTP cache, and on a first
// install the few others the browser fetched for the page (the page itself only when it
// names this build's files).
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const HASHED = new Set([@HASHED@]);
const PREFIX = `cattery ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;

async function fill(cache, first) {
  for (const file of FILES) {
    const url = new URL(file, self.registration.scope).href;
    if (await cache.match(url)) continue;
    let response = null;
    if (HASHED.has(file) || first) {
      try {
        const kept = await fetch(url, { cache: 'only-if-cached', mode: 'same-origin' });
        if (kept.ok && (file !== './' || await namesThisBuild(kept.clone()))) response = kept;
      } catch (e) {
        // not kept, or the browser has no such mode: from the network
      }
    }
    if (!response) response = await fetch(url, { cache: 'reload' });
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    await cache.put(url, response);
  }
}

// The page names the game's files by their contents: a copy of it that names them is this build's.
async function namesThisBuild(response) {
  const text = await response.text();
  return [...HASHED].filter((h) => /\.wasm$/.test(h)).every((h) => text.includes(h));
}

self.addEventListener('install', (e) => {
  e.waitUntil((async () => {
    const names = await caches.keys();
    const first = !names.some((k) => k.startsWith(PREFIX) && k !== CACHE);
    await fill(await caches.open(CACHE), first);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE)
    .then((c) => c.match(e.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(e.request)));
});
