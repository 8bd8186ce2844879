// A static server of the site folder on 127.0.0.1 as a web host would serve it: compressed
// (gzip) when the browser accepts it, the files with a content hash in their names kept by the
// browser for a year, the others (the page, the service worker, the manifest) checked again on
// every visit through their ETag. It counts what it sends, so the tests measure a visit.
//   node web/test/server.mjs SITE_DIR [PORT]   (port 0: any free one; the address is printed)
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".png": "image/png", ".webmanifest": "application/manifest+json",
};
// name.<12 hex digits>.ext: the name changes with the content.
export const isHashed = (path) => /\.[0-9a-f]{12}\.[a-z]+$/.test(path);

export function startServer(site, port = 0) {
  const root = normalize(site);
  const cache = new Map();  // file -> {body, gzipped, etag}
  // Every answer: {path, status, bytes} (bytes of the body as sent).
  const sent = [];
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    const answer = (status, headers, body) => {
      sent.push({ path, status, bytes: body ? body.length : 0 });
      res.writeHead(status, headers).end(body);
    };
    // Nothing outside the site folder.
    if (file !== root && !file.startsWith(root + sep)) return answer(403, {});
    let entry = cache.get(file);
    if (!entry) {
      let body;
      try {
        body = await readFile(file);
      } catch {
        return answer(404, {});
      }
      entry = { body, gzipped: gzipSync(body, { level: 9 }),
                etag: '"' + createHash("sha256").update(body).digest("hex").slice(0, 20) + '"' };
      cache.set(file, entry);
    }
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", ETag: entry.etag,
                      "Cache-Control": isHashed(path) ? "public, max-age=31536000, immutable" : "no-cache" };
    if (req.headers["if-none-match"] === entry.etag) return answer(304, headers);
    let body = entry.body;
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      body = entry.gzipped;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    answer(200, headers, body);
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => resolve({ server, sent, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const site = process.argv[2];
  if (!site) {
    console.error("usage: node web/test/server.mjs SITE_DIR [PORT]");
    process.exit(2);
  }
  const { url } = await startServer(site, Number(process.argv[3] || 8080));
  console.log("zorvane: serving " + site + " at " + url + " (Ctrl-C ends)");
}
