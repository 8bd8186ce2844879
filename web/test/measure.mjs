// The browser build's figures in one run (scripts/bench --web): what a first visit downloads
// per file (gzip as served, and brotli), what a second visit downloads, navigation to the first
// game frame (three fresh visits), and the pile frame's CPU time in the browser against the
// native Release build's (web_bench): on both sides the CPU time of the thread that runs the
// frame (Google Benchmark's CPU time; in the browser the tab's main thread, read from /proc),
// without the GPU's threads or process. Prints one JSON object.
//   node web/test/measure.mjs --site DIR --native DIR
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";
import { startServer } from "./server.mjs";

const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  if (i < 0) {
    console.error("usage: node web/test/measure.mjs --site DIR --native DIR");
    process.exit(2);
  }
  return argv[i + 1];
};
const site = option("--site"), native = option("--native");
const CHROMIUM = process.env.ZORVANE_CHROMIUM || "/usr/bin/chromium";

async function withBrowser(run) {
  const profile = mkdtempSync(join(tmpdir(), "zv-web-measure-"));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, userDataDir: profile,
    args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--enable-unsafe-swiftshader",
           "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required", "--window-size=720,1280",
           "--disable-background-networking", "--disable-component-update", "--no-first-run"],
  });
  try {
    return await run(browser);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
async function visit(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 720, height: 1280 });
  await page.goto(url);
  await page.waitForFunction(() => window.zorvane && window.zorvane.frames() >= 1, { timeout: 60000 });
  return page;
}

const { server, url, sent } = await startServer(site);
const result = { files: {}, visits: [] };
// Per file of the site: bytes as built, gzip -9 (as the server sends), brotli at its best.
for (const name of readdirSync(site)) {
  const body = readFileSync(join(site, name));
  result.files[name] = { raw: body.length, gzip: gzipSync(body, { level: 9 }).length,
    brotli: brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length };
}
// Three first visits, each a new browser profile, and a second visit in the last one.
for (let run = 0; run < 3; ++run) {
  await withBrowser(async (browser) => {
    sent.length = 0;
    const page = await visit(browser, url + "?seed=2");
    const firstFrameMs = await page.evaluate(() => window.zorvane.firstFrameMs);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const first = sent.filter((r) => r.bytes > 0).map((r) => ({ path: r.path, bytes: r.bytes }));
    await page.close();
    sent.length = 0;
    const again = await visit(browser, url + "?seed=2");
    const second = sent.map((r) => ({ path: r.path, status: r.status, bytes: r.bytes }));
    await again.close();
    result.visits.push({ firstFrameMs, first, second });
  });
}
// CPU seconds (user and system) of every renderer process's main thread under the browser.
function rendererCpu() {
  const ticks = new Map();
  for (const pid of readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, "latin1");
      if (!cmdline.includes("--type=renderer") || !cmdline.includes("zv-web-measure-")) continue;
      const stat = readFileSync(`/proc/${pid}/task/${pid}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks.set(pid, (Number(fields[11]) + Number(fields[12])) / 100);  // utime, stime at USER_HZ
    } catch {
      // a process that ended meanwhile
    }
  }
  return ticks;
}

// The pile frame, browser and native: CPU of the frame's thread on both sides (and the
// browser's wall time inside its frame callback, for comparison).
const bench = JSON.parse(execFileSync(join(native, "bin/web_bench"), ["--benchmark_format=json"],
                                      { stdio: ["ignore", "pipe", "pipe"] }).toString());
const pile = bench.benchmarks.find((b) => b.name.startsWith("BM_PileFrame"));
result.pile = { nativeMs: pile.real_time, nativeCpuMs: pile.cpu_time };
await withBrowser(async (browser) => {
  const page = await browser.newPage();
  await page.goto(url + "?bench=pile&fixed-step=1");
  await page.waitForFunction(() => window.zorvane && window.zorvane.frames() >= 60, { timeout: 60000 });
  const sample = () => page.evaluate(() => [window.zorvane.frames(), window.zorvane.totalFrameMs()]);
  const [f0, t0] = await sample();
  const cpu0 = existsSync("/proc/self/stat") ? rendererCpu() : new Map();
  await page.waitForFunction((k) => window.zorvane.frames() >= k, { timeout: 180000 }, f0 + 600);
  const [f1, t1] = await sample();
  const cpu1 = existsSync("/proc/self/stat") ? rendererCpu() : new Map();
  result.pile.browserMs = (t1 - t0) / (f1 - f0);
  // The tab's renderer is the one that worked.
  let busiest = 0;
  for (const [pid, seconds] of cpu1) busiest = Math.max(busiest, seconds - (cpu0.get(pid) ?? seconds));
  result.pile.browserCpuMs = cpu1.size ? (1000 * busiest) / (f1 - f0) : null;
  result.pile.frames = f1 - f0;
});
server.close();
console.log(JSON.stringify(result));
