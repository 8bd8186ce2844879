// The browser tests: the built site in headless Chromium (Debian's, driven by puppeteer-core
// without a browser download), one test per run so that CTest lists each.
//   node web/test/browser-tests.mjs --site DIR --native DIR TEST
// --native is the native Release build (its headless host draws the reference picture).
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";
import { startServer } from "./server.mjs";

const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : undefined;
};
const site = option("--site");
const native = option("--native");
const scriptsDir = option("--scripts");
const testName = argv.filter((a, i) => !a.startsWith("--") && !(i > 0 && argv[i - 1].startsWith("--")))[0];
const CHROMIUM = process.env.ZORVANE_CHROMIUM || "/usr/bin/chromium";
const WIDTH = 720, HEIGHT = 1280;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// A browser with a profile of its own: every test starts as a first visit.
async function openBrowser(profile) {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--autoplay-policy=no-user-gesture-required", "--window-size=720,1280"],
  });
}

// A page whose console errors and uncaught exceptions are collected.
async function openPage(browser, log) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT });
  page.on("console", (m) => log.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => log.push({ type: "error", text: "uncaught: " + e.message }));
  return page;
}

const errors = (log) => log.filter((m) => m.type === "error");

async function waitFrames(page, n, timeout = 30000) {
  await page.waitForFunction((k) => window.zorvane && window.zorvane.frames() >= k, { timeout }, n);
}

// The canvas's pixels as RGBA rows from the top.
async function canvasPixels(page) {
  return Buffer.from(await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext("2d");
    g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
    return btoa(s);
  }), "base64");
}

// A PNG file's pixels, decoded by the browser.
async function pngPixels(page, file) {
  const data = readFileSync(file).toString("base64");
  return Buffer.from(await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 32768) s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
    return btoa(s);
  }, data), "base64");
}

// A shot: press on the waiting ball, drag to x, release (canvas pixels of the design).
async function shoot(page, x) {
  const box = await (await page.$("#canvas")).boundingBox();
  const sx = box.width / WIDTH, sy = box.height / HEIGHT;
  const startX = box.x + 336 * sx, y = box.y + 1003 * sy;
  await page.mouse.move(startX, y);
  await page.mouse.down();
  await page.mouse.move(box.x + x * sx, y, { steps: 8 });
  await page.mouse.up();
}

const backupBalls = (backup) => backup.split(",").filter((r) => r.length > 0);
const state = (page) => page.evaluate(() => window.zorvane.state());

// Records the scene of every frame from the start (window.__scenes, repeats left out).
async function recordScenes(page) {
  await page.evaluateOnNewDocument(() => {
    window.__scenes = [];
    const look = () => {
      if (window.zorvane && window.zorvane.started && window.zorvane.frames() > 0) {
        const scene = window.zorvane.state().scene;
        if (window.__scenes[window.__scenes.length - 1] !== scene) window.__scenes.push(scene);
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
}

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

const tests = {
  // The progress bar while the code and resources arrive, then the game (a new player goes
  // straight to the board); no console error.
  async loads({ browser, url, log }) {
    const page = await openPage(browser, log);
    await recordScenes(page);
    await page.evaluateOnNewDocument(() => {
      window.__progress = [];
      document.addEventListener("DOMContentLoaded", () => {
        const fill = document.getElementById("loader-fill");
        new MutationObserver(() => window.__progress.push(fill.style.width)).observe(fill, { attributes: true });
      });
    });
    const t0 = Date.now();
    await page.goto(url + "?seed=2");
    await waitFrames(page, 1);
    const firstFrameMs = Date.now() - t0;
    await waitFrames(page, 60);
    const progress = await page.evaluate(() => window.__progress);
    const loaderShown = await page.evaluate(() => getComputedStyle(document.getElementById("loader")).display);
    check(progress.length >= 2, "the progress bar moved " + progress.length + " times");
    // Forward only, up to the whole: the sizes are known before the first byte.
    const shares = progress.map((w) => parseFloat(w));
    check(shares.every((v, i) => i === 0 || v >= shares[i - 1]), "the progress bar went back: " + progress.join(" "));
    check(shares[shares.length - 1] === 100, "the progress bar ended at " + progress[progress.length - 1]);
    check(loaderShown === "none", "the loader is still shown after the game started");
    const analytics = await page.evaluate(() => window.zorvane.analytics.map((a) => a.name));
    check(analytics.includes("round_start_all_over_day"), "the game sent no round start: " + analytics);
    const scenes = await page.evaluate(() => window.__scenes);
    check(scenes[scenes.length - 1] === "game", "the scenes were " + scenes);
    // What the first visit transferred (gzip from the server, as a web host sends it).
    const bytes = await page.evaluate(() => {
      const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
      return entries.map((e) => [e.name.split("/").pop() || "index.html", e.transferSize, e.decodedBodySize]);
    });
    const sent = bytes.reduce((a, b) => a + b[1], 0), whole = bytes.reduce((a, b) => a + b[2], 0);
    console.log(`first visit: ${(sent / 1048576).toFixed(2)} MB transferred (${(whole / 1048576).toFixed(2)} MB unpacked): ` +
                bytes.map(([n, t]) => `${n} ${(t / 1024).toFixed(0)} KB`).join(", "));
    console.log(`first game frame ${firstFrameMs} ms after navigation; progress steps ${progress.length}`);
  },

  // A seeded run at 1/60 s a frame draws the picture the native headless host draws.
  async picture({ browser, url, log }) {
    const frames = 90, seed = 4;
    const data = mkdtempSync(join(tmpdir(), "zv-web-native-"));
    const shot = join(data, "native.png");
    try {
      execFileSync(join(native, "bin/zorvane"), ["--headless", "--shots", "0", "--seed",
        String(seed), "--frames", String(frames), "--screenshot", shot],
        { env: { ...process.env, ZORVANE_DATA_DIR: data }, stdio: "pipe" });
      const page = await openPage(browser, log);
      await page.goto(`${url}?seed=${seed}&frames=${frames}&fixed-step=1`);
      await waitFrames(page, frames);
      await new Promise((r) => setTimeout(r, 200));
      check((await page.evaluate(() => window.zorvane.frames())) === frames, "the page did not stop at frame " + frames);
      const web = await canvasPixels(page);
      const ref = await pngPixels(page, shot);
      check(web.length === ref.length, `sizes differ: ${web.length / 4} and ${ref.length / 4} pixels`);
      let differing = 0, worst = 0;
      for (let i = 0; i < web.length; i += 4) {
        let d = 0;
        for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(web[i + c] - ref[i + c]));
        worst = Math.max(worst, d);
        if (d > 8) ++differing;
      }
      const share = differing / (web.length / 4);
      console.log(`pixels differing by more than 8 of 255: ${differing} of ${web.length / 4} (${(100 * share).toFixed(3)} %), largest difference ${worst}`);
      check(share < 0.005, "the browser's picture differs from the native one in " + differing + " pixels");
    } finally {
      rmSync(data, { recursive: true, force: true });
    }
  },

  // Shots dragged with the mouse: equal balls on the board merge (state before and after).
  async shotMerges({ browser, url, log }) {
    const page = await openPage(browser, log);
    await page.goto(url + "?seed=6&fixed-step=1");
    await waitFrames(page, 60);
    const before = await state(page);
    check(before.scene === "game" && before.board.balls.length === 0, "not a new board: " + JSON.stringify(before.board));
    let shots = 0, merged = false;
    while (shots < 12 && !merged) {
      await shoot(page, 360);
      ++shots;
      const f = await page.evaluate(() => window.zorvane.frames());
      await waitFrames(page, f + 90);
      const now = await state(page);
      merged = now.board.balls.length < shots;
    }
    const after = await state(page);
    console.log(`after ${shots} shots: ${after.board.balls.length} balls (indices ${after.board.balls.map((b) => b.index)}), progress ${after.player.levelProgress}`);
    check(merged, `no merge: ${shots} shots left ${after.board.balls.length} balls`);
  },

  // Coins, level and board come back after a reload, which shows the loading scene first.
  async reloadKeepsProgress({ browser, url, log }) {
    const page = await openPage(browser, log);
    await recordScenes(page);
    await page.goto(url + "?seed=7");
    await waitFrames(page, 30);
    for (const x of [200, 520]) {
      await shoot(page, x);
      const f = await page.evaluate(() => window.zorvane.frames());
      await waitFrames(page, f + 60);
    }
    const kept = (s) => ({ gold: s.player.gold, level: s.player.levelId, round: s.player.round,
                           balls: s.board.balls.map((b) => b.index).sort((a, b) => a - b) });
    // The board is saved when the page is hidden; the sync to IndexedDB follows.
    await setHidden(page, true);
    await page.evaluate(() => window.zorvane.flush());
    const before = kept(await state(page));
    check(before.balls.length > 0, "no ball on the board before the reload");
    await page.reload();
    await page.waitForFunction(() => window.zorvane && window.zorvane.started &&
                               window.zorvane.state().scene === "game", { timeout: 30000 });
    await waitFrames(page, (await page.evaluate(() => window.zorvane.frames())) + 30);
    const after = kept(await state(page));
    check(JSON.stringify(after) === JSON.stringify(before),
          `before the reload ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
    const scenes = await page.evaluate(() => window.__scenes);
    check(scenes.join() === "loading,game", "a returning player's scenes were " + scenes);
    console.log(`kept across the reload: ${JSON.stringify(after)}; scenes ${scenes}`);
  },

  // The page's rewarded video: an overlay for the ad's seconds, then the result reaches the
  // game on a later frame (a success of the free-coins ad pays, a failure toasts).
  async rewardedAd({ browser, url, log }) {
    for (const [result, pays] of [["success", true], ["fail", false]]) {
      const page = await openPage(browser, log);
      await page.goto(`${url}?seed=11&ad-seconds=1&ad-result=${result}`);
      await page.waitForFunction(() => window.zorvane && window.zorvane.started &&
                                 window.zorvane.state().scene === "game", { timeout: 30000 });
      await waitFrames(page, (await page.evaluate(() => window.zorvane.frames())) + 10);
      const goldBefore = (await state(page)).player.gold;
      const shownAt = await page.evaluate(() => {
        window.zorvane.platformCalls.length = 0;
        Module.javaClasses["com/zorvane/game/platform/GameBridge"].showRewardAd("reward", 2);
        window.__adShown = performance.now();
        return window.zorvane.frames();
      });
      check(await page.evaluate(() => !document.getElementById("overlay").hidden), "no ad overlay");
      await page.waitForFunction(() => document.getElementById("overlay").hidden, { timeout: 5000 });
      const [endedAt, shownMs] = await page.evaluate(() => [window.zorvane.frames(), performance.now() - window.__adShown]);
      check(shownMs >= 950 && endedAt > shownAt, `the ad lasted ${shownMs.toFixed(0)} ms, ${endedAt - shownAt} frames`);
      // A paid ad opens the coin window, which counts the coins up.
      await waitFrames(page, endedAt + 120);
      const s = await state(page);
      const toasts = await page.evaluate(() => window.zorvane.platformCalls.filter((c) => c.method === "toast").length);
      const paid = s.player.gold > goldBefore || s.windows.open > 0;
      check(paid === pays, `${result}: gold ${goldBefore} -> ${s.player.gold}, windows ${JSON.stringify(s.windows.stack)}`);
      check((toasts > 0) === !pays, `${result}: ${toasts} toasts`);
      console.log(`${result}: ${endedAt - shownAt} frames of ad, gold ${goldBefore} -> ${s.player.gold}, windows ${JSON.stringify(s.windows.stack)}, ${toasts} toasts`);
      await page.close();
    }
  },

  // The time of the pile frame (web/bench) in the browser against the native Release
  // build's, in one run. Reported, not asserted: timings belong to measurements.
  async frameTime({ browser, url, log }) {
    const out = execFileSync(join(native, "bin/web_bench"), ["--benchmark_format=json"],
                             { stdio: ["ignore", "pipe", "pipe"] }).toString();
    const run = JSON.parse(out).benchmarks.find((b) => b.name.startsWith("BM_PileFrame"));
    check(run && !run.error_occurred, "the native pile frame did not run: " + out.slice(0, 400));
    // Wall time on both sides: the browser's figure is the time inside its frame callback.
    const nativeMs = run.real_time;  // the benchmark's unit is milliseconds
    const page = await openPage(browser, log);
    await page.goto(url + "?bench=pile&fixed-step=1");
    await waitFrames(page, 60, 60000);
    const sample = () => page.evaluate(() => [window.zorvane.frames(), window.zorvane.totalFrameMs()]);
    const [f0, t0] = await sample();
    await waitFrames(page, f0 + 300, 120000);
    const [f1, t1] = await sample();
    const webMs = (t1 - t0) / (f1 - f0);
    console.log(`pile frame: browser ${webMs.toFixed(3)} ms, native ${nativeMs.toFixed(3)} ms, ratio ${(webMs / nativeMs).toFixed(2)} (${f1 - f0} browser frames)`);
  },

  // Scripts of tests/scripts played in the page as the headless host plays them (seed 1,
  // 1/60 s a frame, a new player; the free-coins video by the page's ads, answering at once).
  async scripts({ browser, url, log }) {
    for (const [name, extra] of [["first-level.txt", ""], ["shop-free-coins.txt", "&ad-seconds=0"]]) {
      // A context of its own: each script starts as a new player.
      const context = await browser.createBrowserContext();
      const page = await openPage(context, log);
      await page.bringToFront();
      // Played from the first frame, as the headless host's --script.
      await page.evaluateOnNewDocument((t) => { window.zorvaneStartScript = t; },
                                       readFileSync(join(scriptsDir, name), "utf8"));
      const t0 = Date.now();
      await page.goto(url + "?seed=1&fixed-step=1" + extra);
      await page.waitForFunction(() => window.zorvane && window.zorvane.started);
      const result = await page.evaluate(() => window.zorvane.scriptResult());
      const frames = await page.evaluate(() => window.zorvane.frames());
      console.log(`${name}: code ${result.code} after ${frames} frames, ${Date.now() - t0} ms ${result.message}`);
      check(result.code === 0, `${name}: exit ${result.code}: ${result.message}`);
      await context.close();
    }
  },

  // The canvas keeps the design's aspect at the page's full height and follows resizes; a
  // page narrower than the design is filled whole, as a tall phone's screen (the design
  // resolution is laid again over the taller frame).
  async layout({ browser, url, log }) {
    const page = await openPage(browser, log);
    await page.goto(url + "?seed=12");
    await waitFrames(page, 10);
    for (const [w, h] of [[1600, 900], [500, 1200], [720, 1280]]) {
      await page.setViewport({ width: w, height: h });
      const f = await page.evaluate(() => window.zorvane.frames());
      await waitFrames(page, f + 10);
      const box = await (await page.$("#canvas")).boundingBox();
      const buffer = await page.evaluate(() => [canvas.width, canvas.height]);
      const wantW = Math.min(w, (h * 720) / 1280), wantH = h;
      check(Math.abs(box.width - wantW) <= 1 && Math.abs(box.height - wantH) <= 1,
            `viewport ${w}x${h}: canvas ${box.width}x${box.height}, wanted ${wantW}x${wantH}`);
      check(Math.abs(buffer[0] - box.width) <= 1 && Math.abs(buffer[1] - box.height) <= 1,
            `viewport ${w}x${h}: drawing buffer ${buffer} for ${box.width}x${box.height}`);
    }
    // The pixel ratio alone changes (the same page size): the drawing buffer follows it.
    for (const ratio of [2, 1]) {
      await page.setViewport({ width: 720, height: 1280, deviceScaleFactor: ratio });
      await page.waitForFunction((r) => canvas.width === 720 * r, { timeout: 5000 }, ratio).catch(() => {});
      const buffer = await page.evaluate(() => [canvas.width, canvas.height]);
      check(buffer[0] === 720 * ratio && buffer[1] === 1280 * ratio,
            `pixel ratio ${ratio}: drawing buffer ${buffer}`);
    }
    // A phone held sideways is asked to turn; upright it is not.
    for (const [w, h, shown] of [[844, 390, true], [390, 844, false]]) {
      await page.setViewport({ width: w, height: h, isMobile: true, hasTouch: true });
      const display = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
      check((display !== "none") === shown, `phone ${w}x${h}: the turn hint is ${display}`);
    }
  },

  // Escape is the back key: the game asks to quit, which the page shows as its own screen;
  // a remote configuration that turns the back key off is heard.
  async backKey({ browser, url, log }) {
    for (const [config, quits] of [[null, true], [{ home_back: false }, false]]) {
      const page = await openPage(browser, log);
      if (config) {
        // The folder's two documents: "player_type" as given, "user_division" empty. The
        // first page's service worker would answer this page's requests past the interception.
        await page.setBypassServiceWorker(true);
        await page.setRequestInterception(true);
        page.on("request", (r) => {
          const doc = r.url().endsWith("/remote/player_type.json") ? config
                    : r.url().endsWith("/remote/user_division.json") ? {} : null;
          if (doc) r.respond({ status: 200, contentType: "application/json", body: JSON.stringify(doc) });
          else r.continue();
        });
      }
      await page.goto(url + "?seed=13" + (config ? "&remote-config=remote" : ""));
      await waitFrames(page, 30);
      await page.keyboard.press("Escape");
      await waitFrames(page, (await page.evaluate(() => window.zorvane.frames())) + 10);
      const shown = await page.evaluate(() => !document.getElementById("overlay").hidden &&
                                        document.getElementById("overlay").textContent);
      const asked = await page.evaluate(() => window.zorvane.platformCalls.some((c) => c.method === "onQuit"));
      check(asked === quits && Boolean(shown) === quits,
            `remote config ${JSON.stringify(config)}: onQuit ${asked}, screen ${JSON.stringify(shown)}`);
      if (quits) {
        // "Stay" goes back to the game.
        await page.evaluate(() => [...document.querySelectorAll("#overlay button")].find((b) => b.textContent === "Stay").click());
        const f = await page.evaluate(() => window.zorvane.frames());
        await waitFrames(page, f + 10, 5000);
      }
      await page.close();
    }
  },

  // The board survives a plain reload (no hidden page, no waiting for a sync) and a closed
  // tab: the game saves it once it has come to rest after a shot, and syncs that at once.
  async plainReloadKeepsBoard({ browser, url, log }) {
    const kept = (s) => ({ gold: s.player.gold, level: s.player.levelId,
                           balls: s.board.balls.map((b) => b.index).sort((a, b) => a - b) });
    for (const how of ["reload", "closed tab"]) {
      const context = await browser.createBrowserContext();
      let page = await openPage(context, log);
      await page.goto(url + "?seed=7");
      await waitFrames(page, 30);
      // Shots as a player makes them, a couple of seconds apart. The board is saved once it
      // has come to rest, and 300 frames after a shot at the latest (a loaded machine's uneven
      // frames can keep a ball bouncing longer than 120), so the last shot gets those.
      const shots = [200, 520];
      for (const [i, x] of shots.entries()) {
        await shoot(page, x);
        const f = await page.evaluate(() => window.zorvane.frames());
        await waitFrames(page, f + (i === shots.length - 1 ? 330 : 120));
      }
      const before = kept(await state(page));
      check(before.balls.length > 0, how + ": no ball on the board");
      if (how === "reload") {
        await page.reload();
      } else {
        await page.close();
        page = await openPage(context, log);
        await page.goto(url + "?seed=7");
      }
      await page.waitForFunction(() => window.zorvane && window.zorvane.started &&
                                 window.zorvane.state().scene === "game", { timeout: 30000 });
      await waitFrames(page, (await page.evaluate(() => window.zorvane.frames())) + 30);
      const after = kept(await state(page));
      check(JSON.stringify(after) === JSON.stringify(before),
            `${how}: before ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
      console.log(`${how}: kept ${JSON.stringify(after)}`);
      await context.close();
    }
  },

  // A browser that blocks sound until the player acts: the context is suspended when it is
  // made, and a shot with the mouse (no touch, no key) brings it to running.
  async audioResumesOnMouse({ browser, url, log }) {
    const page = await openPage(browser, log);
    await page.evaluateOnNewDocument(() => {
      window.__contexts = [];
      const Base = window.AudioContext;
      window.AudioContext = class extends Base {
        constructor(...args) {
          super(...args);
          window.__contexts.push(this);
          this.suspend();
        }
      };
    });
    await page.goto(url + "?seed=9");
    await waitFrames(page, 30);
    const states = () => page.evaluate(() => window.__contexts.map((c) => c.state));
    const before = await states();
    check(before.length > 0 && before.every((s) => s === "suspended"), "not suspended at the start: " + before);
    await shoot(page, 300);
    await page.waitForFunction(() => window.__contexts.every((c) => c.state === "running"), { timeout: 5000 })
      .catch(() => {});
    const after = await states();
    check(after.every((s) => s === "running"), "after a mouse shot the audio context is " + after);
    console.log(`audio context ${before} -> ${after} after a mouse shot`);
  },

  // A second visit takes only the page from the network (the rest from the service worker's
  // cache, the hashed files kept for good), and the game plays with the network gone.
  async offline({ browser, url, log, sent, server }) {
    let page = await openPage(browser, log);
    await page.goto(url + "?seed=3");
    await waitFrames(page, 10);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const first = sent.reduce((a, r) => a + r.bytes, 0);
    await page.close();
    sent.length = 0;
    page = await openPage(browser, log);
    await page.goto(url + "?seed=3");
    await waitFrames(page, 10);
    const second = sent.filter((r) => r.bytes > 0);
    console.log(`first visit ${(first / 1024).toFixed(0)} KB from the server; second visit: ` +
                sent.map((r) => `${r.path} ${r.status} ${r.bytes} B`).join(", "));
    // The page, and the browser's look for a new service worker (a few hundred bytes).
    check(second.every((r) => r.path === "/" || r.path === "/sw.js"), "the second visit downloaded " +
          second.map((r) => r.path).join(", "));
    await page.close();
    // The network gone: the server stops answering.
    server.closeAllConnections();
    await new Promise((r) => server.close(r));
    page = await openPage(browser, log);
    await page.goto(url + "?seed=3");
    // A returning player: the loading scene, then the game.
    await page.waitForFunction(() => window.zorvane && window.zorvane.started &&
                               window.zorvane.state().scene === "game", { timeout: 30000 })
      .catch(() => {});
    const s = await state(page);
    check(s.scene === "game", "offline the scene is " + s.scene);
    console.log(`offline: ${await page.evaluate(() => window.zorvane.frames())} frames, scene ${s.scene}`);
  },

  // "Quit" (the back key) shows the page's screen; "Leave" saves and sends the game to the
  // background, and its screen brings the game back.
  async quitLeave({ browser, url, log }) {
    const page = await openPage(browser, log);
    await page.goto(url + "?seed=13");
    await waitFrames(page, 30);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !document.getElementById("overlay").hidden, { timeout: 5000 });
    const click = (label) => page.evaluate((l) => [...document.querySelectorAll("#overlay button")]
      .find((b) => b.textContent === l).click(), label);
    const styled = await page.evaluate(() => getComputedStyle(document.querySelector("#overlay .panel")).borderRadius);
    check(styled !== "0px", "the quit screen is not the page's panel");
    await click("Leave");
    const stoppedAt = await page.evaluate(() => window.zorvane.frames());
    await new Promise((r) => setTimeout(r, 500));
    check((await page.evaluate(() => window.zorvane.frames())) === stoppedAt, "the game ran on after Leave");
    const screenText = await page.evaluate(() => document.getElementById("overlay").textContent);
    check(/Play again/.test(screenText), "after Leave the screen says " + JSON.stringify(screenText));
    await click("Play again");
    await waitFrames(page, stoppedAt + 10, 5000);
  },

  // A store file that is no database is set aside on the next visit and a fresh one starts.
  async damagedStoreSetAside({ browser, url, log }) {
    const page = await openPage(browser, log);
    await page.goto(url + "?seed=10");
    await waitFrames(page, 10);
    await setHidden(page, true);  // the game writes nothing more
    await page.evaluate(() => {
      FS.writeFile("/zorvane-data/userdata.sqlite", "this is not a database, ".repeat(100));
      return window.zorvane.flush();
    });
    await page.reload();
    await waitFrames(page, 30);
    const files = await page.evaluate(() => FS.readdir("/zorvane-data"));
    check(files.some((f) => f.startsWith("userdata.sqlite.corrupt-")), "nothing was set aside: " + files);
    check(log.some((m) => /userdata\.sqlite/.test(m.text) && /corrupt-/.test(m.text)), "the set-aside was not logged");
    console.log("files after the damaged visit: " + files.filter((f) => f !== "." && f !== "..").join(", "));
  },

  // A hidden page saves the board, syncs and draws no frames until it is shown again.
  async hiddenStops({ browser, url, log }) {
    const page = await openPage(browser, log);
    await page.goto(url + "?seed=8");
    await waitFrames(page, 30);
    await shoot(page, 300);
    await waitFrames(page, 120);
    const syncs = await page.evaluate(() => window.zorvane.syncs);
    await setHidden(page, true);
    const stoppedAt = await page.evaluate(() => window.zorvane.frames());
    await new Promise((r) => setTimeout(r, 700));
    const later = await page.evaluate(() => window.zorvane.frames());
    check(later === stoppedAt, `frames went on while hidden: ${stoppedAt} -> ${later}`);
    await page.waitForFunction((s) => window.zorvane.syncs > s, { timeout: 3000 }, syncs);
    check(backupBalls(await page.evaluate(() => window.zorvane.stored("UserData_backup"))).length > 0,
          "the board was not saved when the page was hidden");
    await setHidden(page, false);
    await waitFrames(page, later + 10, 5000);
  },

  // Web Audio runs and the music reaches the output: a tap on the destination sees signal.
  async audio({ browser, url, log }) {
    const page = await openPage(browser, log);
    await page.evaluateOnNewDocument(() => {
      window.__taps = [];
      const connect = AudioNode.prototype.connect;
      AudioNode.prototype.connect = function (target, ...rest) {
        if (target instanceof AudioDestinationNode) {
          const tap = this.context.createAnalyser();
          tap.fftSize = 2048;
          connect.call(this, tap);
          window.__taps.push(tap);
        }
        return connect.call(this, target, ...rest);
      };
    });
    await page.goto(url + "?seed=9");
    await waitFrames(page, 30);
    const peak = await page.waitForFunction(() => {
      let peak = 0;
      for (const tap of window.__taps) {
        const d = new Float32Array(tap.fftSize);
        tap.getFloatTimeDomainData(d);
        for (const v of d) peak = Math.max(peak, Math.abs(v));
      }
      return peak > 0.001 ? peak : false;
    }, { timeout: 10000, polling: 100 }).then((h) => h.jsonValue());
    const state = await page.evaluate(() => window.__taps.map((t) => t.context.state));
    check(state.includes("running"), "the audio context is " + state);
    console.log(`audio context ${state[0]}, output peak ${peak.toFixed(3)}`);
  },
};

async function main() {
  const test = tests[testName];
  if (!site || !test) {
    console.error("usage: node web/test/browser-tests.mjs --site DIR --native DIR " + Object.keys(tests).join("|"));
    process.exit(2);
  }
  const { server, url, sent } = await startServer(site);
  const profile = mkdtempSync(join(tmpdir(), "zv-web-profile-"));
  const browser = await openBrowser(profile);
  const log = [];
  let failed = null;
  try {
    await test({ browser, url, log, sent, server });
  } catch (e) {
    failed = e;
  }
  await browser.close();
  if (server.listening) server.close();
  rmSync(profile, { recursive: true, force: true });
  const bad = errors(log);
  if (bad.length) console.error("console errors:\n  " + bad.map((m) => m.text).join("\n  "));
  if (failed || bad.length) {
    if (failed) console.error(testName + ": " + failed.message);
    console.error("console:\n  " + log.map((m) => m.type + ": " + m.text).join("\n  "));
    process.exit(1);
  }
  console.log(testName + ": passed");
}
await main();
