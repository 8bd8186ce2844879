// The page around the game: loading progress, the canvas at the design's aspect, pointers and
// keys, the page hidden and shown, the player's data kept in IndexedDB, and the app's Java side
// (ads, analytics, remote configuration, toasts, vibration, rating and quit screens).
// Page parameters: seed=N, frames=N (stop after them), fixed-step=1 (1/60 s a frame),
// bench=pile (the timed frame of web/bench instead of the game), ads=available|none,
// ad-result=success|fail, ad-seconds=S, remote-config=<folder of this origin>.
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const loaderFill = document.getElementById("loader-fill");
  const loaderText = document.getElementById("loader-text");
  const overlay = document.getElementById("overlay");
  const DATA = "/zorvane-data";
  const BRIDGE = "com/zorvane/game/platform/GameBridge";
  const ACTIVITY = "com/zorvane/game/AppActivity";
  const KIND_VIDEO = 1, KIND_INTERSTITIAL = 2;
  // The site's files under their hashed names with their sizes (web/site/build-site.mjs).
  const site = window.zorvaneSite || { files: { js: { url: "zorvane.js", size: 0 },
    wasm: { url: "zorvane.wasm", size: 0 }, data: { url: "zorvane.data", size: 0 } } };

  const zorvane = (window.zorvane = {
    analytics: [],      // {name, params} in the order the game sent them
    platformCalls: [],  // {method, args} of every call of the Java side
    syncs: 0,           // writes of the player's data to IndexedDB
    started: false,
    frames: () => (zorvane.started ? Module._zv_frames() : 0),
    lastFrameMs: () => Module._zv_last_frame_ms(),
    totalFrameMs: () => Module._zv_total_frame_ms(),
    // Plays a script of the headless host's language; resolves to {code, message} with the
    // headless host's exit code (0 done, 1 host error or restart, 2 bad script, 3 expectation).
    run(text, name = "page-script") {
      Module.ccall("zv_run_script", null, ["string", "string"], [name, text]);
      return zorvane.scriptResult();
    },
    state: () => JSON.parse(Module.ccall("zv_state", "string", [], [])),
    stored: (key) => Module.ccall("zv_stored", "string", ["string"], [key]),
  });

  // ---- loading progress: the code and the resources together ----
  // The total is the files' sizes as built; what has arrived is counted unpacked (as the reader
  // of a fetch gives it, whatever the transfer's compression), so the bar only moves forward.
  const progress = { total: site.files.wasm.size + site.files.data.size, arrived: 0, shown: 0 };
  function showProgress() {
    const total = Math.max(progress.total, progress.arrived);
    const share = total ? Math.min(1, progress.arrived / total) : 0;
    if (share < progress.shown) return;
    progress.shown = share;
    loaderFill.style.width = (100 * share).toFixed(1) + "%";
    loaderText.textContent = share < 1 ? (progress.arrived / 1048576).toFixed(1) + " of " +
      (total / 1048576).toFixed(1) + " MB" : "";
  }
  async function fetchWithProgress(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ": HTTP " + response.status);
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      progress.arrived += value.length;
      showProgress();
    }
    return new Blob(parts).arrayBuffer();
  }
  function loadFailed(e) {
    console.error("zorvane: " + e.message);
    loaderText.textContent = e.message;
  }
  // Both at once; the game's script comes once the resources are in (its loader takes them
  // from getPreloadedPackage as it starts).
  const wasmBytes = fetchWithProgress(site.files.wasm.url);
  const dataBytes = fetchWithProgress(site.files.data.url);

  // ---- the player's data: IndexedDB under the data folder ----
  let syncTimer = null, syncing = false, syncAgain = false;
  let waitingNext = [];  // callers of flush() that the next sync answers
  function syncNow(why) {
    if (syncTimer) { clearTimeout(syncTimer); syncTimer = null; }
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    const done = waitingNext;
    waitingNext = [];
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("player data: could not write to IndexedDB (" + why + "): " + err);
      else zorvane.syncs++;
      for (const resolve of done) resolve(!err);
      if (syncAgain || waitingNext.length) { syncAgain = false; syncNow("more writes"); }
    });
  }
  // Resolves once everything written so far is in IndexedDB.
  zorvane.flush = () => new Promise((resolve) => {
    waitingNext.push(resolve);
    syncNow("flush");
  });
  // Writes close together make one sync, at most a quarter second after the first: a commit
  // of the game (the board saved once it has come to rest after a shot) is in IndexedDB well
  // before a reload or a closed tab.
  function dataWritten() {
    if (!syncTimer) syncTimer = setTimeout(() => { syncTimer = null; syncNow("commit"); }, 250);
  }
  function watchDataFolder() {
    const inData = (path) => typeof path === "string" && path.startsWith(DATA + "/");
    const write = FS.write;
    FS.write = function (stream) {
      const n = write.apply(this, arguments);
      if (inData(stream.path)) dataWritten();
      return n;
    };
    for (const name of ["unlink", "rename"]) {
      const original = FS[name];
      FS[name] = function (path) {
        const result = original.apply(this, arguments);
        if (inData(path)) dataWritten();
        return result;
      };
    }
  }
  function mountDataFolder() {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    Module.addRunDependency("player-data");
    FS.syncfs(true, (err) => {
      // Without IndexedDB (a private window that refuses it) the game plays, unkept.
      if (err) console.warn("player data: IndexedDB could not be read, progress is not kept: " + err);
      watchDataFolder();
      Module.removeRunDependency("player-data");
    });
  }

  // ---- remote configuration: the documents of a folder of this origin, read before the game
  // starts, as the hosts' --remote-config DIR: "player_type" from DIR/player_type.json,
  // "user_division" from DIR/user_division.json; a missing one reads as "{}" ----
  const remote = {};
  const REMOTE_DOCUMENTS = ["player_type", "user_division"];
  function loadRemoteConfig() {
    const dir = params.get("remote-config");
    if (!dir) return;
    const base = new URL(dir.endsWith("/") ? dir : dir + "/", location.href);
    if (base.origin !== location.origin) {
      console.warn("remote-config: " + dir + " is not of this origin; not read");
      return;
    }
    Module.addRunDependency("remote-config");
    Promise.all(REMOTE_DOCUMENTS.map((key) =>
      fetch(new URL(key + ".json", base))
        .then((r) => (r.ok ? r.text() : null))
        .then((text) => { if (text !== null) remote[key] = text; })
        .catch((e) => console.warn("remote-config: " + key + ".json: " + e.message))))
      .finally(() => Module.removeRunDependency("remote-config"));
  }

  // ---- the app's Java side ----
  function native(className, name, args) {
    Module.ccall("zv_page_native", "number", ["string", "string", "string"],
                 [className, name, JSON.stringify(args)]);
  }
  // ads=available|none and ad-result=success|fail, as the hosts' --ads and --ad-result.
  function choice(name, values) {
    const v = params.get(name);
    if (v === null) return values[0];
    if (values.includes(v)) return v;
    console.warn(`page parameter ${name}='${v}' is none of ${values.join(", ")}; ${values[0]} it is`);
    return values[0];
  }
  const adsOn = choice("ads", ["available", "none"]) === "available";
  const adSucceeds = choice("ad-result", ["success", "fail"]) === "success";
  const adSeconds = Math.max(0, Number(params.get("ad-seconds") ?? 3) || 0);
  // A screen of the page over the game: a panel with a title, a note and buttons
  // ([label, action, secondary]); a button closes the screen, then runs its action.
  function screen(title, note, buttons) {
    overlay.textContent = "";
    const panel = document.createElement("div");
    panel.className = "panel";
    const heading = document.createElement("div");
    heading.textContent = title;
    panel.appendChild(heading);
    if (note) {
      const small = document.createElement("div");
      small.className = "note";
      small.textContent = note;
      panel.appendChild(small);
    }
    const row = document.createElement("div");
    row.className = "buttons";
    for (const [label, action, secondary] of buttons) {
      const b = document.createElement("button");
      b.textContent = label;
      if (secondary) b.className = "secondary";
      b.onclick = () => { overlay.hidden = true; action(); };
      row.appendChild(b);
    }
    if (buttons.length) panel.appendChild(row);
    overlay.appendChild(panel);
    overlay.hidden = false;
  }
  // An ad plays for a few seconds over the game, then reports its result on a later frame of
  // the game, as the phone's Java side does from its own thread.
  function playAd(kind, placement, tag) {
    const label = kind === KIND_VIDEO ? "rewarded video" : "rewarded interstitial";
    if (!adsOn) {
      console.log("[ads] " + label + " '" + placement + "' tag " + tag + ": none available");
      requestAnimationFrame(() => native(BRIDGE, "rr", [false, tag]));
      return;
    }
    console.log("[ads] " + label + " '" + placement + "' tag " + tag);
    screen("Advertisement", label, []);
    setTimeout(() => {
      overlay.hidden = true;
      requestAnimationFrame(() => {
        native(BRIDGE, "rr", [adSucceeds, tag]);
        native(BRIDGE, "awd", [kind, placement || ""]);
      });
    }, adSeconds * 1000);
  }
  // Drawn over the game by the host, as the desktop hosts draw the stand-in's toasts.
  function toast(text) {
    console.log("[toast] " + text);
    native(ACTIVITY, "nativeToast", [String(text)]);
  }
  const bridge = {
    hasRewardAd: () => adsOn,
    showRewardAd: (placement, tag) => playAd(KIND_VIDEO, placement, tag),
    hasRewardedInterstitial: () => adsOn,
    showRewardedInterstitial: () => console.log("[ads] rewarded interstitial without a tag"),
    hasFull: () => false, showFullAd() {}, hasBanner: () => false, showBanner() {}, closeBanner() {},
    hasOrchidBannerAd: () => false, showOrchidBannerAd() {}, closeOrchidBannerAd() {},
    hasOrchidIconAd: () => false, showOrchidIconAd() {}, closeOrchidIconAd() {},
    hasGDPR: () => false, resetGDPR: () => false,
    trackEvent(name, eventParams) {
      console.log("[analytics] " + name + " " + eventParams);
      zorvane.analytics.push({ name, params: eventParams });
    },
    // Only the documents come from the folder; the numbers and flags read as not set.
    getRemoteConfigInt: () => 0,
    getRemoteConfigLong: () => 0,
    getRemoteConfigDouble: () => 0,
    getRemoteConfigBoolean: () => false,
    getRemoteConfigString: (key) => (key in remote ? remote[key] : "{}"),
    getConfig: () => "",
    toast,
    rate() {
      screen("Enjoying Zorvane?", "★★★★★",
             [["Rate", () => toast("Thanks for rating!")], ["Later", () => {}, true]]);
    },
    // Leaving saves the game and syncs it, then closes the tab where the browser lets a page
    // do that (a window the page opened, an installed app); otherwise the game waits in the
    // background behind a screen that brings it back.
    onQuit() {
      screen("Leave Zorvane?", "Your game is saved.", [
        ["Leave", () => {
          background("quit");
          window.close();
          screen("Thanks for playing!", "You can close this tab.", [["Play again", () => {
            if (zorvane.started) Module._zv_foreground();
          }]]);
        }, true],
        ["Stay", () => {}],
      ]);
    },
    hasNotch: () => false,
    isNetworkConnected: () => navigator.onLine !== false,
    pushLocalMessage() {}, cancelLocalMessage() {},
    isNotificationEnabled: () => false, openNotificationSettings() {},
    login: () => requestAnimationFrame(() => native(BRIDGE, "sns", [1, false, 0])),
    logout() {}, isLogin: () => false, me: () => "", friends: () => "",
    like() {}, invite() {}, share() {}, getExtraData: () => "",
  };
  const activity = {
    showRewardVideo: (placement, tag) => playAd(KIND_INTERSTITIAL, placement, tag),
    PostEmail() {}, readPreData: () => "", openUrl() {},
    shock(amount) {
      if (navigator.vibrate) navigator.vibrate(amount);
    },
  };
  // Every call is recorded for the tests, as the stand-in records its calls.
  function recorded(cls) {
    const out = {};
    for (const [method, f] of Object.entries(cls))
      out[method] = function (...args) {
        zorvane.platformCalls.push({ method, args });
        return f.apply(this, args);
      };
    return out;
  }

  // ---- the canvas: the design's aspect, the page's height, device pixels ----
  function layCanvas() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (zorvane.started) Module._zv_resize(w, h);
    }
  }
  layCanvas();
  new ResizeObserver(layCanvas).observe(canvas);
  // A new pixel ratio without a new size (a zoom that keeps the layout, a move to another
  // screen) changes only the drawing buffer, which the resize observer does not see; not every
  // browser reports it as an event either, so every animation frame compares it.
  let pixelRatio = window.devicePixelRatio || 1;
  (function watchPixelRatio() {
    const now = window.devicePixelRatio || 1;
    if (now !== pixelRatio) {
      pixelRatio = now;
      layCanvas();
    }
    requestAnimationFrame(watchPixelRatio);
  })();

  // ---- sound: the browser keeps an audio context suspended until the player does something;
  // the first pointer of any kind (mouse, touch, pen) or key resumes every context ----
  const audioContexts = [];
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Base = window[name];
    if (!Base) continue;
    window[name] = class extends Base {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
  }
  function resumeAudio() {
    for (const context of audioContexts)
      if (context.state === "suspended") context.resume().catch(() => {});
  }

  // ---- input: every pointer a touch with its id; Escape the back key ----
  const phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  const down = new Set();
  function onPointer(e) {
    if (!zorvane.started) return;
    const phase = phases[e.type];
    if (phase === 1 && !down.has(e.pointerId)) return;
    if (phase === 0) {
      // The handler of a press may resume sound; its preventDefault() stops the mouse event
      // that would have.
      resumeAudio();
      down.add(e.pointerId);
      canvas.setPointerCapture(e.pointerId);
      canvas.focus();
    } else if (phase >= 2) {
      if (!down.delete(e.pointerId)) return;
    }
    const r = canvas.getBoundingClientRect();
    Module._zv_touch(phase, e.pointerId, ((e.clientX - r.left) * canvas.width) / r.width,
                     ((e.clientY - r.top) * canvas.height) / r.height);
    e.preventDefault();
  }
  for (const type of Object.keys(phases)) canvas.addEventListener(type, onPointer);
  for (const [type, pressed] of [["keydown", 1], ["keyup", 0]])
    window.addEventListener(type, (e) => {
      if (pressed) resumeAudio();
      if (e.key !== "Escape" || !zorvane.started || (pressed && e.repeat)) return;
      Module._zv_back(pressed);
      e.preventDefault();
    });

  // ---- hidden page = the app in the background ----
  function background(why) {
    if (!zorvane.started) return;
    Module._zv_background();
    syncNow(why);
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") background("hidden");
    else if (zorvane.started) Module._zv_foreground();
  });
  window.addEventListener("pagehide", () => background("left"));

  // ---- the module ----
  const args = [];
  if (params.has("seed")) args.push("--seed", params.get("seed"));
  if (params.has("frames")) args.push("--frames", params.get("frames"));
  if (params.get("fixed-step") === "1") args.push("--fixed-step");
  if (params.get("bench") === "pile") args.push("--pile");
  // A script to play from the very first frame, as the headless host's --script does: set by a
  // tool before the page loads; its result is zorvane.scriptResult().
  if (typeof window.zorvaneStartScript === "string") args.push("--script", "/start-script.txt");
  zorvane.scriptResult = () => new Promise((resolve) => {
    const poll = () => {
      const code = zorvane.started ? Module._zv_script_code() : -1;
      if (code >= 0) resolve({ code, message: Module.ccall("zv_script_message", "string", [], []) });
      else requestAnimationFrame(poll);
    };
    poll();
  });
  function writeStartScript() {
    if (typeof window.zorvaneStartScript === "string")
      FS.writeFile("/start-script.txt", window.zorvaneStartScript);
  }
  var Module = (window.Module = {
    canvas,
    arguments: args,
    javaClasses: { [BRIDGE]: recorded(bridge), [ACTIVITY]: recorded(activity) },
    preRun: [mountDataFolder, loadRemoteConfig, writeStartScript],
    print: (text) => console.log(text),
    // The engine's log (its standard error) says what it does; the page's own warnings are
    // the console's warnings.
    printErr: (text) => console.info(text),
    instantiateWasm(imports, done) {
      wasmBytes
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((r) => done(r.instance, r.module))
        .catch(loadFailed);
      return {};
    },
    // The resources, fetched by the page (their progress is the bar's).
    getPreloadedPackage: () => resources,
    locateFile: (name) => (name === "zorvane.data" ? site.files.data.url : name === "zorvane.wasm" ? site.files.wasm.url : name),
    setStatus() {},
    onRuntimeInitialized() {
      zorvane.started = true;
      // The loading picture stays until the game has drawn its first frame over it.
      const look = () => {
        if (Module._zv_frames() > 0) {
          zorvane.firstFrameMs = performance.now();  // since the navigation began
          document.getElementById("loader").hidden = true;
          document.getElementById("loader").style.display = "none";
        } else {
          requestAnimationFrame(look);
        }
      };
      look();
    },
    onAbort: (what) => console.error("zorvane stopped: " + what),
  });
  let resources = null;
  showProgress();
  dataBytes.then((bytes) => {
    resources = bytes;
    const script = document.createElement("script");
    script.src = site.files.js.url;
    document.body.appendChild(script);
  }).catch(loadFailed);

  // The service worker keeps the game for a visit without network (web/page/sw.js).
  if ("serviceWorker" in navigator && window.zorvaneSite && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch((e) => console.info("offline play unavailable: " + e.message));
})();
