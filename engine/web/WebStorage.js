// The save file's durable copies in the page's storage, ahead of the game's code (--pre-js).
//
// Each save goes to localStorage at once (synchronous: it is kept even when the page goes away in the
// same moment) and to IndexedDB (asynchronous, kept where localStorage is cleared). At start the newer
// of the two is read. Where neither can keep anything (no IndexedDB, a private window, a full disk) the
// game still runs, and the player is told once that progress will not be kept. The IndexedDB copy sits
// where earlier versions of the page kept it (database "/velkoris", store FILE_DATA), so their saves are
// read. Other tabs of the game hear of each save at once (BroadcastChannel), so a save can be held
// against the newest copy any tab has stored.
Module["velkorisStorage"] = (function () {
  "use strict";
  var LOCAL_KEY = "velkoris/data.dat";
  var DB_NAME = "/velkoris", DB_VERSION = 21, STORE = "FILE_DATA", ENTRY = "/velkoris/data.dat";
  var OPEN_TIMEOUT_MS = 4000;
  var state = {
    local: false,      // localStorage takes writes
    idb: "unknown",    // "ok", "missing", "failed: ...", "timed out"
    saves: 0,          // saves handed to storage
    localKept: 0,      // of them, kept in localStorage
    idbKept: 0,        // of them, kept in IndexedDB
    idbPending: 0,
    failures: [],      // what went wrong, for the console and the tests
    noticed: false     // the player was told that progress is not kept
  };
  var db = null;
  var latest = null;   // {t, bytes}: the newest copy this page knows of, its own or another tab's
  // The last copies this page knows of, newest first. The newest by time need not hold the most
  // progress: a tab that goes away saves what it has, perhaps before it has heard of another tab's win,
  // so the game holds each save against all of these.
  var known = [];
  function remember(copy) {
    if (!copy) return;
    known.push(copy);
    known.sort(function (a, b) { return b.t - a.t; });
    if (known.length > 8) known.length = 8;
  }
  var channel = null;

  function toBase64(bytes) {
    var s = "";
    for (var i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
    return btoa(s);
  }
  function fromBase64(text) {
    var s = atob(text), out = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
    return out;
  }
  function newer(a, b) {
    if (!a) return b;
    if (!b) return a;
    return b.t > a.t ? b : a;
  }
  function fail(what) {
    state.failures.push(what);
    console.warn("saving: " + what);
  }
  function notice() {
    if (state.noticed) return;
    state.noticed = true;
    if (Module["velkorisNotice"]) Module["velkorisNotice"]("Progress can't be kept in this browser.");
  }

  function probeLocal() {
    try {
      var probe = LOCAL_KEY + ".probe";
      window.localStorage.setItem(probe, "1");
      window.localStorage.removeItem(probe);
      return true;
    } catch (e) {
      fail("localStorage refuses writes (" + (e && e.name) + ")");
      return false;
    }
  }
  function readLocal() {
    try {
      var text = window.localStorage.getItem(LOCAL_KEY);
      if (!text) return null;
      var o = JSON.parse(text);
      if (typeof o.t !== "number" || typeof o.b !== "string") return null;
      return {t: o.t, bytes: fromBase64(o.b)};
    } catch (e) {
      return null; // unreadable or damaged: IndexedDB's copy, if any, decides
    }
  }

  function openDb(done) {
    var factory = null;
    try { factory = window.indexedDB || null; } catch (e) { factory = null; }
    if (!factory) {
      state.idb = "missing";
      fail("this browser has no IndexedDB");
      return done(null);
    }
    var finished = false;
    var finish = function (result, why) {
      if (finished) return;
      finished = true;
      if (result) state.idb = "ok";
      else { state.idb = why; fail("IndexedDB: " + why); }
      done(result);
    };
    // A database that never answers must not hold the game at its loading screen; one that answers late
    // is not used, as its copy was not read.
    setTimeout(function () { finish(null, "timed out"); }, OPEN_TIMEOUT_MS);
    var req;
    try {
      req = factory.open(DB_NAME, DB_VERSION);
    } catch (e) {
      return finish(null, "failed: " + (e && e.name));
    }
    req.onupgradeneeded = function () {
      var d = req.result;
      var store = d.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE) : d.createObjectStore(STORE);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", {unique: false});
    };
    req.onsuccess = function () {
      if (finished) { req.result.close(); return; }
      finish(req.result);
    };
    req.onerror = function (e) {
      e.preventDefault();
      finish(null, "failed: " + (req.error && req.error.name));
    };
  }
  function readDb(d, done) {
    try {
      var get = d.transaction([STORE], "readonly").objectStore(STORE).get(ENTRY);
      get.onsuccess = function () {
        var v = get.result;
        done(v && v.contents ? {t: +v.timestamp, bytes: new Uint8Array(v.contents)} : null);
      };
      get.onerror = function (e) {
        e.preventDefault();
        fail("IndexedDB could not be read: " + (get.error && get.error.name));
        done(null);
      };
    } catch (e) {
      fail("IndexedDB could not be read: " + (e && e.name));
      done(null);
    }
  }

  function writeDb(copy, keptElsewhere) {
    var settled = false;
    var failed = function (why) {
      if (settled) return;
      settled = true;
      state.idbPending--;
      fail("IndexedDB did not keep the save: " + why);
      if (!keptElsewhere) notice();
    };
    state.idbPending++;
    try {
      var tx = db.transaction([STORE], "readwrite");
      tx.objectStore(STORE).put({timestamp: new Date(copy.t), mode: 33206, contents: copy.bytes}, ENTRY);
      tx.oncomplete = function () {
        if (settled) return;
        settled = true;
        state.idbPending--;
        state.idbKept++;
      };
      tx.onerror = function (e) { e.preventDefault(); };
      tx.onabort = function () { failed(tx.error ? tx.error.name : "aborted"); };
    } catch (e) {
      failed(e && e.name);
    }
  }

  return {
    state: state,

    // Reads the newest stored copy, then calls done(bytes or null).
    load: function (done) {
      state.local = probeLocal();
      var fromLocal = state.local ? readLocal() : null;
      try {
        channel = new BroadcastChannel("velkoris-saves");
        channel.onmessage = function (m) {
          if (m.data && typeof m.data.t === "number" && m.data.bytes) {
            var heard = {t: m.data.t, bytes: new Uint8Array(m.data.bytes)};
            latest = newer(latest, heard);
            remember(heard);
          }
        };
      } catch (e) {
        channel = null;
      }
      openDb(function (d) {
        db = d;
        var finish = function (fromDb) {
          latest = newer(newer(latest, fromDb), fromLocal);
          remember(fromDb);
          remember(fromLocal);
          done(latest ? latest.bytes : null);
        };
        if (d) readDb(d, finish); else finish(null);
      });
    },

    // The copies any tab has stored that this page knows of, newest first: copy `index`, or null.
    stored: function (index) {
      var list = known.slice();
      var local = state.local ? readLocal() : null;
      if (local) list.push(local);
      list.sort(function (a, b) { return b.t - a.t; });
      var copy = list[index || 0];
      return copy ? copy.bytes : null;
    },

    // Keeps bytes: localStorage before this returns, IndexedDB soon after; every tab hears of it.
    save: function (bytes) {
      var t = Date.now();
      if (latest && t <= latest.t) t = latest.t + 1; // a later save is always the newer copy
      var copy = {t: t, bytes: new Uint8Array(bytes)};
      latest = copy;
      remember(copy);
      state.saves++;
      var kept = false;
      if (state.local) {
        try {
          window.localStorage.setItem(LOCAL_KEY, JSON.stringify({t: t, b: toBase64(copy.bytes)}));
          kept = true;
          state.localKept++;
        } catch (e) {
          fail("localStorage did not keep the save (" + (e && e.name) + ")");
        }
      }
      if (channel) {
        try { channel.postMessage({t: t, bytes: copy.bytes}); } catch (e) { /* other tabs read storage at start */ }
      }
      if (db) writeDb(copy, kept);
      else if (!kept) notice();
    }
  };
})();
