// The code of a zorvane.wasm linked with --profiling-funcs (function names kept), summed per
// library by the names of its functions: where the download's code goes.
//   node web/test/wasm-sizes.mjs zorvane.wasm LIBRARY.a...
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { basename } from "node:path";

const [file, ...archives] = process.argv.slice(2);
if (!file) {
  console.error("usage: node web/test/wasm-sizes.mjs FILE.wasm LIBRARY.a...");
  process.exit(2);
}
const bytes = readFileSync(file);
let at = 8;
const uleb = () => {
  let v = 0, shift = 0, b;
  do {
    b = bytes[at++];
    v += (b & 0x7f) * 2 ** shift;
    shift += 7;
  } while (b & 0x80);
  return v;
};
let imported = 0;
const bodies = [], names = new Map();
while (at < bytes.length) {
  const id = bytes[at++], size = uleb(), end = at + size;
  if (id === 2) {  // imports: the functions among them come first in the index space
    for (let n = uleb(); n > 0; --n) {
      at += uleb(); at += uleb();
      const kind = bytes[at++];
      if (kind === 0) { uleb(); ++imported; }
      else if (kind === 1) { at++; const f = uleb(); uleb(); if (f & 1) uleb(); }
      else if (kind === 2) { const f = uleb(); uleb(); if (f & 1) uleb(); }
      else if (kind === 3) { at += 2; }
      else if (kind === 4) { at++; uleb(); }
    }
  } else if (id === 10) {
    for (let n = uleb(); n > 0; --n) {
      const length = uleb();
      bodies.push(length);
      at += length;
    }
  } else if (id === 0) {
    const nameLength = uleb();
    const name = bytes.toString("latin1", at, at + nameLength);
    at += nameLength;
    if (name === "name") {
      while (at < end) {
        const sub = bytes[at++], subSize = uleb(), subEnd = at + subSize;
        if (sub === 1)
          for (let n = uleb(); n > 0; --n) {
            const index = uleb(), l = uleb();
            names.set(index, bytes.toString("utf8", at, at + l));
            at += l;
          }
        at = subEnd;
      }
    }
  }
  at = end;
}
// Which library defines a function: the names in each archive's symbol table (llvm-nm,
// demangled as the name section is); a name of none is the C and C++ runtime's.
const owner = new Map();
for (const archive of archives) {
  const lib = basename(archive).replace(/^lib|\.a$/g, "");
  const listing = execFileSync("llvm-nm", ["--defined-only", "--demangle", "--format=just-symbols", archive],
                               { maxBuffer: 1 << 28, stdio: ["ignore", "pipe", "ignore"] }).toString();
  for (const name of listing.split("\n")) if (name && !owner.has(name)) owner.set(name, lib);
}
const totals = new Map();
let all = 0;
bodies.forEach((size, i) => {
  const name = (names.get(imported + i) || "").replace(/\.llvm\.\d+$/, "");
  const lib = owner.get(name) || "runtime (libc, libc++, Emscripten)";
  totals.set(lib, (totals.get(lib) || 0) + size);
  all += size;
});
console.log(`${file}: ${bodies.length} functions, ${(all / 1024).toFixed(0)} KB of code (${names.size ? "named" : "no names: link with --profiling-funcs"})`);
for (const [lib, size] of [...totals].sort((a, b) => b[1] - a[1]))
  console.log(`  ${lib.padEnd(46)} ${(size / 1024).toFixed(0).padStart(6)} KB  ${(100 * size / all).toFixed(1).padStart(5)} %`);
