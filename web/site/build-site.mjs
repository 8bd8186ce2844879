// Puts the site together (scripts/web, web/CMakeLists.txt): every file but the page itself
// under a name holding a hash of its content, so that a host may let browsers keep them for
// good; the page (index.html) naming them with their sizes (the loader's progress), the game's
// loading picture, the web app manifest with icons cut from that picture, and the service
// worker that keeps all of it for playing offline.
//   node web/site/build-site.mjs --code DIR --page DIR --loading PNG --icon-picture PNG --out SITE
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { basename, extname, join } from "node:path";
import { decodePng, encodePng, squareIcon } from "./png.mjs";

const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  if (i < 0 || i + 1 >= argv.length) {
    console.error(`build-site: ${name} is missing\nusage: node web/site/build-site.mjs --code DIR --page DIR --loading PNG --icon-picture PNG --out SITE`);
    process.exit(2);
  }
  return argv[i + 1];
};
const codeDir = option("--code"), pageDir = option("--page"), out = option("--out");
const loading = option("--loading"), iconPicture = option("--icon-picture");

const part = out + ".part";
rmSync(part, { recursive: true, force: true });
mkdirSync(part, { recursive: true });
const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 12);
// Writes bytes under name.<hash>.ext; returns {url, size}.
function hashed(name, bytes) {
  const ext = extname(name);
  const url = `${basename(name, ext)}.${hashOf(bytes)}${ext}`;
  writeFileSync(join(part, url), bytes);
  return { url, size: bytes.length };
}
const read = (file) => {
  try {
    return readFileSync(file);
  } catch (e) {
    console.error(`build-site: cannot read ${file}: ${e.message}`);
    process.exit(1);
  }
};

const files = {
  js: hashed("zorvane.js", read(join(codeDir, "zorvane.js"))),
  wasm: hashed("zorvane.wasm", read(join(codeDir, "zorvane.wasm"))),
  data: hashed("zorvane.data", read(join(codeDir, "zorvane.data"))),
};
const loadingPicture = hashed("loading.png", read(loading));
const css = hashed("page.css", read(join(pageDir, "page.css")));
const script = hashed("page.js", read(join(pageDir, "page.js")));

// The icons: the loading picture's three balls (its 2x render: 1440 x 2560, the balls within
// the square from (320, 480), 800 pixels a side).
const picture = decodePng(read(iconPicture), iconPicture);
if (picture.width !== 1440 || picture.height !== 2560)
  throw new Error(`${iconPicture}: ${picture.width} x ${picture.height}, not the 1440 x 2560 render`);
// Recompressed as the resources' pictures are (optipng), through a file of the folder.
function optimised(png) {
  const file = join(part, "icon.tmp.png");
  writeFileSync(file, png);
  execFileSync("optipng", ["-quiet", "-o2", "-strip", "all", file]);
  const bytes = readFileSync(file);
  rmSync(file);
  return bytes;
}
const icons = [192, 512].map((size) => ({
  ...hashed(`icon-${size}.png`, optimised(encodePng(squareIcon(picture, 320, 480, 800, size)))),
  pixels: size,
}));
const background = "#2B2266";
const manifest = {
  name: "Zorvane", short_name: "Zorvane",
  description: "Merge the balls, reach the target",
  start_url: "./", scope: "./", display: "standalone", orientation: "portrait",
  background_color: background, theme_color: background,
  icons: icons.map((i) => ({ src: i.url, sizes: `${i.pixels}x${i.pixels}`, type: "image/png", purpose: "any" })),
};
writeFileSync(join(part, "manifest.webmanifest"), JSON.stringify(manifest, null, 2) + "\n");

// The page: the template's @NAMES@ filled in.
const site = { version: "", files, loading: loadingPicture.url };
const kept = [files.js, files.wasm, files.data, loadingPicture, css, script, ...icons].map((f) => f.url);
site.version = hashOf(kept.join(" "));
let html = read(join(pageDir, "index.html")).toString();
const fill = { PAGE_CSS: css.url, PAGE_JS: script.url, LOADING: loadingPicture.url, ICON: icons[0].url,
               THEME: background, SITE: JSON.stringify(site) };
html = html.replace(/@([A-Z_]+)@/g, (whole, key) => {
  if (!(key in fill)) throw new Error(`${pageDir}/index.html: unknown placeholder ${whole}`);
  return fill[key];
});
writeFileSync(join(part, "index.html"), html);

// The service worker: its own name never changes (the browser looks for a new one on every
// visit); its text names this version's files, so a new build is a new worker.
const worker = read(join(pageDir, "sw.js")).toString()
  .replace("@VERSION@", site.version)
  .replace("@FILES@", JSON.stringify(["./", "manifest.webmanifest", ...kept]));
writeFileSync(join(part, "sw.js"), worker);

rmSync(out, { recursive: true, force: true });
renameSync(part, out);
const total = readdirSync(out).length;
console.log(`build-site: ${total} files in ${out} (version ${site.version})`);
