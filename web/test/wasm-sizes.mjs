// The code of a zorvane.wasm linked with --profiling-funcs (function names kept), summed per
// library by the names of its functions: where the download's code goes.
//   node web/test/wasm-sizes.mjs zorvane.wasm
import { readFileSync } from "node:fs";

const file = process.argv[2];
if (!file) {
  console.error("usage: node web/test/wasm-sizes.mjs FILE.wasm");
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
const libraries = [
  ["SQLite", /^sqlite3|^_?sqlite|^(pager|btree|vdbe|unix|pcache|memjrnl|walIndex)/i],
  ["FreeType", /^(FT_|ft_|tt_|TT_|af_|ps_|cff_|sfnt_|t1_|gray_|Ft|FT)/],
  ["libxml2", /^(xml|html|__xml|xmlSAX|xmlParse)/],
  ["SDL2_mixer", /^(Mix_|music_|MIX_|WAV_|OGG_|VORBIS_|DRMP3|drmp3|stb_vorbis|_Mix|mix_)/],
  ["Ogg Vorbis", /^(ov_|vorbis_|ogg|_ov_|mdct_|drft_|_vorbis|_book|vorbis|floor|res\d|mapping|_ve_|ve_)/],
  ["SDL2", /^(SDL_|_SDL|SDL2|EMSCRIPTENAUDIO|Emscripten_)/],
  ["Box2D", /^_ZN?K?\d*b2|^b2/],
  ["libpng", /^png_/],
  ["zlib", /^(inflate|deflate|crc32|adler32|zcalloc|zcfree|_tr_|gz|compress|uncompress|fill_window|longest_match|build_tree|send_tree|compress_block)/],
];
const game = /^_ZN?K?\d*(engine|ui|skeleton|game|desktop|web|board|particle|tools)|^(zv_|_ZN?\w*(engine|ui|game))/;
const totals = new Map();
let all = 0;
bodies.forEach((size, i) => {
  const name = names.get(imported + i) || "";
  let lib = (libraries.find(([, re]) => re.test(name)) || [])[0];
  if (!lib) lib = game.test(name) ? "the game (engine, ui, skeleton, game, hosts)" :
    /^_Z/.test(name) ? "C++ library and other C++" : "C library and other";
  totals.set(lib, (totals.get(lib) || 0) + size);
  all += size;
});
console.log(`${file}: ${bodies.length} functions, ${(all / 1024).toFixed(0)} KB of code (${names.size ? "named" : "no names: link with --profiling-funcs"})`);
for (const [lib, size] of [...totals].sort((a, b) => b[1] - a[1]))
  console.log(`  ${lib.padEnd(46)} ${(size / 1024).toFixed(0).padStart(6)} KB  ${(100 * size / all).toFixed(1).padStart(5)} %`);
