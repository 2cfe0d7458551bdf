// The saved folder in the browser, and what keeps it whole:
//   - the folder (/data at a site's root) is restored from IndexedDB before the game starts,
//     record by record: a damaged record is kept aside as a file of its own ("NAME.bad", as on
//     the desktop) and the rest restored; a stray record that is not ours is left alone. When
//     the folder cannot be read at all, nothing is ever written back over it, and the player
//     is told.
//   - every change is written back after the frame that made it, in one transaction; a write-
//     back that fails (a full storage) is logged, shown in the game, and tried again at the
//     next change.
//   - one tab plays at a time (Web Locks): another shows "Cattery is open in another tab" and
//     a button that takes the game over (the first tab saves, stops and says so).
//   - persistent storage is asked for, so that the browser does not clear the folder under
//     storage pressure; the answer is logged.
//   - the player's progress file goes out as a download and comes in through the file picker.
// The records keep emscripten's IDBFS layout (a database named after the folder, store
// "FILE_DATA", a record {timestamp, mode, contents} per path), so a folder saved by an earlier
// build carries over (under a path, from the /data that builds before folders per path used).
// Two copies of the game on one site (two folders) lock apart.
'use strict';

(() => {
  const VERSION = 21, STORE = 'FILE_DATA';
  let ROOT = '/data';  // the folder, and the database's name
  const lockName = () => `cattery saved folder ${ROOT}`;
  const kKeptAside = 5;
  const kMaxImportBytes = 1 << 20;
  const S_IFMT = 0o170000, S_IFDIR = 0o040000, S_IFREG = 0o100000;

  let Module = null;
  let db = null;
  let broken = '';        // why the folder could not be restored: then nothing is written back
  let restoring = true;   // write-backs wait: the restore itself writes into /data
  let stopped = false;    // another tab has the folder
  const known = new Map();  // path -> { mtime, size, dir } as IndexedDB holds it; damaged: true
  let writing = false, again = false, pending = 0, final = null;
  let trouble = '';       // the reason shown in the game, '' when saves work

  // ---- the notice in the game
  function tell(reason) {
    trouble = reason;
    if (Module) Module.ccall('cattery_web_save_trouble', null, ['string'], [reason]);
  }

  // ---- IndexedDB
  function openDb() {
    return new Promise((resolve, reject) => {
      let req;
      try {
        req = indexedDB.open(ROOT, VERSION);
      } catch (e) {
        reject(e);
        return;
      }
      req.onupgradeneeded = () => {
        const d = req.result, tx = req.transaction;
        const store = d.objectStoreNames.contains(STORE) ? tx.objectStore(STORE) : d.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => resolve(req.result);
      req.onerror = (e) => {
        e.preventDefault();
        reject(req.error);
      };
    });
  }

  function readAll(d) {
    return new Promise((resolve, reject) => {
      const out = [];
      let tx;
      try {
        tx = d.transaction([STORE], 'readonly');
      } catch (e) {
        reject(e);
        return;
      }
      const cursor = tx.objectStore(STORE).openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        out.push([c.primaryKey, c.value]);
        c.continue();
      };
      tx.oncomplete = () => resolve(out);
      tx.onabort = tx.onerror = (e) => {
        e.preventDefault?.();
        reject(tx.error || cursor.error);
      };
    });
  }

  function transact(puts, dels) {
    return new Promise((resolve, reject) => {
      let tx;
      try {
        tx = db.transaction([STORE], 'readwrite');
      } catch (e) {
        reject(e);
        return;
      }
      const store = tx.objectStore(STORE);
      tx.oncomplete = () => resolve();
      tx.onerror = (e) => e.preventDefault();  // the abort that follows says why
      tx.onabort = () => reject(tx.error || new DOMException('the write-back was aborted', 'AbortError'));
      try {
        for (const [path, record] of puts) store.put(record, path);
        for (const path of dels) store.delete(path);
      } catch (e) {  // a put that throws (a full storage) ends the whole write-back
        reject(e);
        try { tx.abort(); } catch (_) { /* already over */ }
      }
    });
  }

  // ---- restore
  // What is wrong with a record, '' when it restores; 'stray' for a key that is not a path of
  // ours (left alone in IndexedDB).
  function fault(key, v) {
    if (typeof key !== 'string' || !key.startsWith(`${ROOT}/`)) return 'stray';
    const rest = key.slice(ROOT.length + 1);
    if (!rest || rest.split('/').some((p) => p === '' || p === '.' || p === '..')) return 'stray';
    if (!v || typeof v !== 'object') return 'not a record';
    if (typeof v.mode !== 'number') return 'no mode';
    const kind = v.mode & S_IFMT;
    if (kind === S_IFDIR) return '';
    if (kind !== S_IFREG) return `mode ${v.mode}, neither a file nor a folder`;
    if (!(v.contents instanceof ArrayBuffer) && !ArrayBuffer.isView(v.contents)) return 'no contents';
    return '';
  }
  const bytesOf = (c) => (c instanceof ArrayBuffer ? new Uint8Array(c) : new Uint8Array(c.buffer, c.byteOffset, c.byteLength));
  const timeOf = (t) => (t instanceof Date && !Number.isNaN(t.getTime()) ? t.getTime() : null);

  function exists(FS, path) {
    try {
      FS.lstat(path);
      return true;
    } catch (_) {
      return false;
    }
  }

  // As on the desktop: NAME.bad, the earlier ones shifted to NAME.bad.1 ... NAME.bad.4.
  function keepAsideName(FS, path) {
    const name = (i) => `${path}.bad${i ? `.${i}` : ''}`;
    if (exists(FS, name(kKeptAside - 1))) FS.unlink(name(kKeptAside - 1));
    for (let i = kKeptAside - 2; i >= 0; --i) if (exists(FS, name(i))) FS.rename(name(i), name(i + 1));
    return name(0);
  }

  function salvage(key, v) {
    if (v && (v.contents instanceof ArrayBuffer || ArrayBuffer.isView(v.contents))) return bytesOf(v.contents);
    if (v && typeof v.contents === 'string') return new TextEncoder().encode(v.contents);
    let shown;
    try {
      shown = JSON.stringify(v);
    } catch (_) {
      shown = String(v);
    }
    return new TextEncoder().encode(`damaged record of ${key}: ${shown}\n`);
  }

  function stat(FS, path) {
    const s = FS.stat(path);
    return { mtime: s.mtime.getTime(), size: FS.isDir(s.mode) ? 0 : s.size, dir: FS.isDir(s.mode) };
  }

  function restoreInto(FS, records) {
    const damaged = [];
    records.sort((a, b) => (String(a[0]) < String(b[0]) ? -1 : 1));  // folders before what is in them
    for (const [key, v] of records) {
      const why = fault(key, v);
      if (why === 'stray') {
        console.log(`The browser's storage holds a record that is not a saved file of the game (${String(key)}); it is left alone`);
        continue;
      }
      if (why) {
        damaged.push([key, v, why]);
        continue;
      }
      try {
        if ((v.mode & S_IFMT) === S_IFDIR) {
          FS.mkdirTree(key);
        } else {
          FS.mkdirTree(key.slice(0, key.lastIndexOf('/')));
          FS.writeFile(key, bytesOf(v.contents).slice());
        }
        const t = timeOf(v.timestamp);
        if (t !== null) FS.utime(key, t, t);
        // A record with an odd timestamp is written back sound at the first write-back.
        known.set(key, t === null ? { damaged: true } : stat(FS, key));
      } catch (e) {
        damaged.push([key, v, `cannot be restored (${e.message || e})`]);
      }
    }
    for (const [key, v, why] of damaged) {
      known.set(key, { damaged: true });  // written over or removed by the first write-back
      let kept = '';
      try {
        if (exists(FS, key)) FS.unlink(key);
        FS.mkdirTree(key.slice(0, key.lastIndexOf('/')));
        kept = keepAsideName(FS, key);
        FS.writeFile(kept, salvage(key, v));
      } catch (e) {
        kept = '';
      }
      console.error(`Saved file ${key} in the browser's storage is damaged (${why}); ${kept ? `kept as ${kept}` : 'it could not be kept aside'}`);
    }
  }

  // Builds before the saved folder was kept per path kept it in /data for every copy of the
  // game on a site. A copy under a path whose own folder is still empty takes that one over on
  // its first start: its records are restored into this folder (and so put in this folder's
  // store by the first write-back), once; /data itself is left as it was.
  const EARLIER = '/data';
  function openEarlier() {
    return new Promise((resolve) => {
      let req;
      try {
        req = indexedDB.open(EARLIER);
      } catch (_) {
        resolve(null);
        return;
      }
      req.onupgradeneeded = () => req.transaction.abort();  // none there: none is made
      req.onsuccess = () => resolve(req.result);
      req.onerror = (e) => {
        e.preventDefault();
        resolve(null);
      };
    });
  }
  async function takeOverEarlier(FS) {
    if (ROOT === EARLIER || known.size) return;
    const d = await openEarlier();
    if (!d) return;
    try {
      if (!d.objectStoreNames.contains(STORE)) return;
      const records = (await readAll(d)).filter(([k]) => typeof k === 'string' && k.startsWith(`${EARLIER}/`))
        .map(([k, v]) => [ROOT + k.slice(EARLIER.length), v]);
      if (!records.length) return;
      restoreInto(FS, records);
      known.clear();  // none of them is in this folder's store yet
      console.log(`The saved folder of an earlier build (${records.length} records) was taken over from ${EARLIER}`);
    } finally {
      d.close();
    }
  }

  // Called in the module's preRun: /data mounted, restored before main, changes written back.
  function mount(m, folder) {
    ROOT = folder;
    const FS = m.FS;
    const idbfs = FS.filesystems.IDBFS;
    // The file system's own write-back is never used: every change comes here instead.
    idbfs.queuePersist = () => schedule();
    FS.mkdirTree(ROOT);
    FS.mount(idbfs, { autoPersist: true }, ROOT);
    m.addRunDependency('saved folder');
    openDb()
      .then((d) => {
        db = d;
        db.onversionchange = () => db.close();
        return readAll(d);
      })
      .then((records) => restoreInto(FS, records))
      .then(() => takeOverEarlier(FS).catch((e) => console.error(`The saved folder of an earlier build cannot be taken over: ${(e && e.message) || e}`)))
      .catch((e) => {
        broken = `${e && e.name ? `${e.name}: ` : ''}${(e && e.message) || e}`;
        console.error(`The saved folder cannot be read from the browser's storage (${broken}); the game starts anew and saves nothing over it`);
      })
      .finally(() => {
        restoring = false;
        m.removeRunDependency('saved folder');
      });
  }

  // Called once the game runs.
  function started(m) {
    Module = m;
    if (broken) tell("the browser's storage cannot be read");
    else if (trouble) tell(trouble);
    schedule();  // what the start wrote
  }

  // ---- write-back
  function localSet(FS) {
    const out = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = `${dir}/${name}`;
        const s = stat(FS, path);
        out.set(path, s);
        if (s.dir) walk(path);
      }
    };
    walk(ROOT);
    return out;
  }

  function schedule() {
    if (restoring || broken || stopped || pending) return;
    pending = setTimeout(() => {
      pending = 0;
      writeBack();
    }, 0);  // after the frame: its changes go in one transaction
  }

  async function writeBack() {
    if (restoring || broken || stopped || !db || !Module) return;
    if (writing) {
      again = true;
      return final;
    }
    writing = true;
    const FS = Module.FS;
    const run = (async () => {
      try {
        const local = localSet(FS);
        const puts = [], dels = [];
        for (const [path, l] of local) {
          const k = known.get(path);
          if (k && !k.damaged && k.mtime === l.mtime && k.size === l.size && k.dir === l.dir) continue;
          const mode = FS.stat(path).mode;
          // The contents as they are now: the game may change the file again before the
          // transaction ends.
          puts.push([path, l.dir ? { timestamp: new Date(l.mtime), mode } : { timestamp: new Date(l.mtime), mode, contents: FS.readFile(path) }]);
        }
        for (const path of known.keys()) if (!local.has(path)) dels.push(path);
        if (puts.length || dels.length) {
          await transact(puts, dels);
          for (const [path] of puts) known.set(path, local.get(path));
          for (const path of dels) known.delete(path);
        }
        if (trouble) {
          console.log('The saved folder is written to the browser\'s storage again');
          tell('');
        }
      } catch (e) {
        const name = (e && e.name) || 'Error';
        console.error(`The saved folder cannot be written to the browser's storage: ${name}: ${(e && e.message) || e}; the next change tries again`);
        tell(name === 'QuotaExceededError' ? "the browser's storage is full" : "the browser does not let the game store it");
      }
    })();
    final = run;
    await run;
    writing = false;
    if (again) {
      again = false;
      return writeBack();
    }
    return undefined;
  }

  // Now (the page is hidden, or another tab takes over); resolves when it is done.
  function flush() {
    if (pending) {
      clearTimeout(pending);
      pending = 0;
    }
    return writeBack() || Promise.resolve();
  }

  // True while a change is on its way to IndexedDB.
  const busy = () => restoring || writing || pending !== 0;

  // ---- one tab at a time
  let elsewhere = null;
  function showElsewhere(text, onPlay) {
    if (!elsewhere) {
      elsewhere = document.createElement('div');
      elsewhere.id = 'elsewhere';
      elsewhere.setAttribute('role', 'dialog');
      elsewhere.style.cssText = 'position:fixed;inset:0;z-index:3;display:flex;align-items:center;justify-content:center;'
        + 'background:rgba(30,26,38,0.92);font:500 20px/1.4 Quicksand,"DejaVu Sans",sans-serif;';
      elsewhere.innerHTML = '<div style="background:#fff8ee;color:#4a2c22;border:4px solid #4a2c22;border-radius:24px;'
        + 'padding:24px 28px;max-width:min(320px,80vw);text-align:center"><p style="margin:0 0 18px"></p>'
        + '<button type="button" style="font:700 20px Quicksand,sans-serif;color:#fff;background:#5fb35a;border:3px solid #4a2c22;'
        + 'border-radius:999px;padding:10px 28px;cursor:pointer">Play here</button></div>';
      document.body.append(elsewhere);
    }
    elsewhere.querySelector('p').textContent = text;
    elsewhere.querySelector('button').onclick = onPlay;
    elsewhere.hidden = false;
  }
  function hideElsewhere() {
    if (elsewhere) elsewhere.hidden = true;
  }

  let channel = null;
  let holding = false;

  // This tab gives the folder up: its last changes written back, the game stopped, the player told.
  async function giveUp(release) {
    if (stopped) return;
    if (Module) Module._cattery_web_stop();
    window.catteryPage?.silence?.();
    await flush();
    stopped = true;
    holding = false;
    release?.();
    showElsewhere('Cattery is now open in another tab.', takeOverByReload);
    console.log('Another tab took the game over; this one saved and stopped');
  }

  function takeOverByReload() {
    sessionStorage.setItem('cattery-take-over', '1');
    location.reload();
  }

  // Resolves once this tab holds the folder. Without Web Locks (an old browser) it plays on
  // as before, and says so.
  function claim(folder) {
    ROOT = folder;
    const LOCK = lockName();
    channel = 'BroadcastChannel' in window ? new BroadcastChannel(LOCK) : null;
    if (!navigator.locks) {
      console.log('No Web Locks in this browser: a second tab of the game is not kept off the saved folder');
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      let granted = false;
      let release = null;
      const hold = () => {
        if (granted) return new Promise(() => {});  // a second grant (after a steal) is not needed
        granted = holding = true;
        if (channel) {
          channel.onmessage = (e) => {
            if (e.data === 'take-over' && holding) giveUp(release);
          };
        }
        resolve();
        return new Promise((r) => { release = r; });
      };
      const lost = (e) => {
        if (e && e.name === 'AbortError' && holding) giveUp(null);  // stolen by a tab that found this one frozen
      };
      const ask = () => {
        hideElsewhere();
        channel?.postMessage('take-over');
        // A tab that does not answer (frozen in the background) loses the folder after a while.
        const steal = setTimeout(() => navigator.locks.request(LOCK, { steal: true }, hold).catch(lost), 5000);
        navigator.locks.request(LOCK, () => {
          clearTimeout(steal);
          return hold();
        }).catch(lost);
      };
      if (sessionStorage.getItem('cattery-take-over') === '1') {
        sessionStorage.removeItem('cattery-take-over');
        ask();
        return;
      }
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (lock) return hold();
        showElsewhere('Cattery is open in another tab.', ask);
        return undefined;
      }).catch(lost);
    });
  }

  // ---- persistent storage
  function askToPersist() {
    if (!navigator.storage || !navigator.storage.persist) {
      console.log('Persistent storage: not offered by this browser; Export progress keeps a copy of the game');
      return;
    }
    navigator.storage.persisted()
      .then((already) => already || navigator.storage.persist())
      .then((granted) => console.log(granted ? 'Persistent storage: granted'
        : 'Persistent storage: not granted (the browser may clear the saved game under storage pressure; Export progress keeps a copy)'))
      .catch((e) => console.log(`Persistent storage: not granted (${e.message || e})`));
  }

  // ---- the player's progress file
  function exportFile(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function answer(ok, text) {
    if (Module) Module.ccall('cattery_web_imported', null, ['number', 'string'], [ok ? 1 : 0, text]);
  }
  function importFile() {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.onchange = () => {
      const file = input.files && input.files[0];
      if (!file) return;
      if (file.size > kMaxImportBytes) {
        answer(false, `${file.name} is far too large to be a progress file.`);
        return;
      }
      file.text().then((t) => answer(true, t), (e) => answer(false, `${file.name} cannot be read: ${e.message || e}.`));
    };
    input.click();
  }

  window.catteryStorage = { claim, mount, started, flush, busy, askToPersist, exportFile, importFile };
})();
