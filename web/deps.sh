#!/usr/bin/env bash
# Builds the browser build's third-party libraries once, offline after the source download,
# from Debian's own source packages at the versions this machine's native build uses, with
# Emscripten and no ports. Result: DEPS_DIR/{include,lib}; a stamp names what it holds,
# so a second run is a no-op.
#   web/deps.sh DEPS_DIR        (scripts/web: build/web/deps, or $ZORVANE_WEB_DEPS)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(realpath -m "${1:?usage: web/deps.sh DEPS_DIR}")
# One build at a time per folder: a second run (CI starts one early, in the background) waits
# for the first and then finds its stamp.
mkdir -p "$(dirname "$out")"
exec 9>"$out.lock"
flock 9
# The machine is shared: at most 6 compile jobs.
jobs=6

# Source package name and the binary package whose installed version pins it.
sources=(
  "box2d libbox2d-dev"
  "sqlite3 libsqlite3-dev"
  "freetype libfreetype-dev"
  "libxml2 libxml2-dev"
  "libsdl2 libsdl2-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "libpng1.6 libpng-dev"
  "zlib zlib1g-dev"
  "libogg libogg-dev"
  "libvorbis libvorbis-dev"
)
# The recipe below is part of what the stamp names: a changed recipe builds again.
. /etc/os-release
stamp="$VERSION_CODENAME $(emcc --version | head -1) $(sha1sum "$here/deps.sh" | cut -c1-40)"
if [ -f "$out/stamp" ] && [ "$(cat "$out/stamp")" = "$stamp" ]; then
  exit 0
fi
# The fetched sources are of pinned versions and stay; everything built goes.
rm -rf "$out/build" "$out/include" "$out/lib" "$out/stamp"
mkdir -p "$out"/{apt/lists/partial,apt/cache/archives/partial,src,build,include,lib}

# apt with a sources list, state and cache of its own: the system's configuration stays as it is.
cat >"$out/apt/sources.list" <<LIST
deb-src http://deb.debian.org/debian $VERSION_CODENAME main
deb-src http://deb.debian.org/debian $VERSION_CODENAME-updates main
deb-src http://deb.debian.org/debian-security $VERSION_CODENAME-security main
LIST
apt_own=(-o "Dir::Etc::SourceList=$out/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State=$out/apt" -o "Dir::State::Lists=$out/apt/lists" -o "Dir::State::status=/var/lib/dpkg/status"
  -o "Dir::Cache=$out/apt/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
t0=$SECONDS
apt-get "${apt_own[@]}" update -qq
# Each at the version the native build links when the archive still has it (the security
# archive keeps only its newest), else the newest this release has.
# Each at the version the native build links when the archive still has it, else the newest
# this release offers that can still be fetched (the security archive drops superseded files).
fetch() {
  local src=$1 bin=$2 have offered v
  have=$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || true)
  offered=$(apt-cache "${apt_own[@]}" showsrc "$src" | sed -n 's/^Version: //p' | sort -rV | uniq)
  [ -n "$offered" ] || { echo "web deps: no source package $src in $VERSION_CODENAME" >&2; return 1; }
  if [ -f "$out/src/$src.version" ]; then
    echo "web deps: $src $(cat "$out/src/$src.version") (fetched before)"
    return 0
  fi
  for v in $(grep -xF "$have" <<<"$offered"; grep -vxF "$have" <<<"$offered"); do
    if (cd "$out/src" && apt-get "${apt_own[@]}" source -qq "$src=$v" >/dev/null 2>&1); then
      echo "web deps: $src $v"
      echo "$v" >"$out/src/$src.version"
      return 0
    fi
  done
  echo "web deps: could not fetch any version of the source package $src" >&2
  return 1
}
for entry in "${sources[@]}"; do
  fetch $entry
done
echo "web deps: sources fetched in $((SECONDS - t0)) s"
t0=$SECONDS

srcdir() { find "$out/src" -mindepth 1 -maxdepth 1 -type d -name "$1*" | head -1; }
# Debian's own node may lack the modules emscripten's optimiser needs; its module folder has them.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
# Small code: -Oz, and LLVM bitcode (-flto) so that the game's link optimises across the
# libraries and drops what the game never calls.
flags="-Oz -flto"
# The build type's own -O3 would come after $flags: it is emptied.
prefix=(-DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags"
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW -G Ninja)
failed() {
  echo "web deps: $1 failed, see $out/build/$1.log" >&2
  tail -20 "$out/build/$1.log" >&2
  exit 1
}
configure_dep() {  # name source-dir cmake-options...
  local name=$1 dir=$2
  shift 2
  emcmake cmake -S "$dir" -B "$out/build/$name" "${prefix[@]}" "$@" >"$out/build/$name.log" 2>&1 || failed "$name"
}
install_dep() {
  cmake --build "$out/build/$1" -j "$jobs" >>"$out/build/$1.log" 2>&1 &&
    cmake --install "$out/build/$1" >>"$out/build/$1.log" 2>&1 || failed "$1"
}
cmake_dep() {
  configure_dep "$@"
  install_dep "$1"
}
# zlib: compiled directly (its CMake file names a file Debian removed).
z=$(srcdir zlib)
mkdir -p "$out/build/zlib"
(cd "$out/build/zlib" && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback \
  inffast inflate inftrees trees uncompr zutil; do emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$z/$f.c" -o "$f.o" || exit 1; done &&
  emar rcs "$out/lib/libz.a" ./*.o) >"$out/build/zlib.log" 2>&1 || failed zlib
cp "$z/zlib.h" "$z/zconf.h" "$out/include/"

# SQLite: the amalgamation made by its own configure, without threads and WAL (no shared memory),
# and without what the key/value store never uses (SQL it never runs, UTF-16, extensions). The
# options that change the grammar go to the parser's generation too (OPT_FEATURE_FLAGS).
sqlite_omit="-DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED
  -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_AUTHORIZATION
  -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_GET_TABLE
  -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_EXPLAIN
  -DSQLITE_OMIT_VIRTUALTABLE -DSQLITE_OMIT_JSON -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_INCRBLOB
  -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_TRIGGER -DSQLITE_OMIT_VIEW
  -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_AUTOVACUUM
  -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_CHECK -DSQLITE_OMIT_AUTOINCREMENT
  -DSQLITE_OMIT_CTE -DSQLITE_OMIT_XFER_OPT -DSQLITE_OMIT_POPEN -DSQLITE_OMIT_INTROSPECTION_PRAGMAS
  -DSQLITE_OMIT_GENERATED_COLUMNS -DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_LOCALTIME
  -DSQLITE_OMIT_AUTOMATIC_INDEX -DSQLITE_OMIT_BETWEEN_OPTIMIZATION -DSQLITE_OMIT_LIKE_OPTIMIZATION
  -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_COMPOUND_SELECT
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_UNTESTABLE"
sqlite_omit=$(echo $sqlite_omit)  # one line, for make
s=$(srcdir sqlite3)
mkdir -p "$out/build/sqlite"
(cd "$out/build/sqlite" && "$s/configure" >configure.log 2>&1 &&
  make sqlite3.c OPT_FEATURE_FLAGS="$sqlite_omit" >make.log 2>&1 &&
  emcc $flags -DSQLITE_THREADSAFE=0 $sqlite_omit -c sqlite3.c -o sqlite3.o &&
  emar rcs "$out/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$out/include/") ||
  { echo "web deps: sqlite failed, see $out/build/sqlite" >&2; exit 1; }

cmake_dep box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_dep libpng "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_INCLUDE_DIR="$out/include" -DZLIB_LIBRARY="$out/lib/libz.a" -DCMAKE_C_FLAGS="$flags"
# FreeType with the modules a TrueType font needs (its driver and tables, the auto-hinter and
# the anti-aliased rasteriser): its module list, as FreeType's build documents, is ours.
cat >"$(srcdir freetype)/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
cmake_dep freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# SDL2 for its audio alone: the page has the view, the input and the canvas.
cmake_dep sdl2 "$(srcdir libsdl2-2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_VIDEO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
  -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_FILESYSTEM=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF

x=$(srcdir libxml2)
configure_dep libxml2 "$x" -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_THREADS=OFF -DLIBXML2_WITH_ZLIB=OFF \
  -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_HTTP=OFF \
  -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_MODULES=OFF \
  -DLIBXML2_WITH_HTML=OFF -DLIBXML2_WITH_XPATH=OFF -DLIBXML2_WITH_XPTR=OFF -DLIBXML2_WITH_XINCLUDE=OFF \
  -DLIBXML2_WITH_SCHEMAS=OFF -DLIBXML2_WITH_SCHEMATRON=OFF -DLIBXML2_WITH_REGEXPS=OFF \
  -DLIBXML2_WITH_AUTOMATA=OFF -DLIBXML2_WITH_EXPR=OFF -DLIBXML2_WITH_UNICODE=OFF \
  -DLIBXML2_WITH_VALID=OFF -DLIBXML2_WITH_PATTERN=OFF -DLIBXML2_WITH_READER=OFF \
  -DLIBXML2_WITH_WRITER=OFF -DLIBXML2_WITH_C14N=OFF -DLIBXML2_WITH_CATALOG=OFF -DLIBXML2_WITH_DEBUG=OFF \
  -DLIBXML2_WITH_LEGACY=OFF -DLIBXML2_WITH_ISO8859X=OFF \
  -DCMAKE_C_FLAGS="$flags"
# Its generated config.h says pthread.h is there even with threads off; the browser has none.
sed -i 's|^#define HAVE_PTHREAD_H.*|/* #undef HAVE_PTHREAD_H */|' "$out/build/libxml2/config.h"
install_dep libxml2
# Ogg Vorbis, the browser build's sounds, decoded by SDL2_mixer through vorbisfile: compiled
# directly (their CMake checks read type sizes out of objects, which bitcode is not).
o=$(srcdir libogg)
v=$(srcdir libvorbis)
mkdir -p "$out/build/ogg" "$out/include/ogg" "$out/include/vorbis"
cat >"$out/include/ogg/config_types.h" <<'TYPES'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
TYPES
cp "$o/include/ogg/ogg.h" "$o/include/ogg/os_types.h" "$out/include/ogg/"
cp "$v/include/vorbis/codec.h" "$v/include/vorbis/vorbisfile.h" "$out/include/vorbis/"
(cd "$out/build/ogg" && for f in "$o/src/bitwise.c" "$o/src/framing.c"; do
  emcc $flags -I"$out/include" -c "$f" -o "ogg-$(basename "$f" .c).o" || exit 1; done &&
  emar rcs "$out/lib/libogg.a" ogg-*.o &&
  for f in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 \
    res0 mapping0 registry codebook sharedbook lookup bitrate; do
    emcc $flags -I"$out/include" -I"$v/lib" -c "$v/lib/$f.c" -o "vorbis-$f.o" || exit 1; done &&
  emar rcs "$out/lib/libvorbis.a" vorbis-*.o &&
  emcc $flags -I"$out/include" -I"$v/lib" -c "$v/lib/vorbisfile.c" -o vorbisfile.o &&
  emar rcs "$out/lib/libvorbisfile.a" vorbisfile.o) >"$out/build/ogg.log" 2>&1 || failed ogg
# Only the decoders of the game's sounds: Ogg Vorbis and WAV (no MP3, MIDI, FLAC, Opus, MOD).
cmake_dep sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_MP3_DRMP3=OFF \
  -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DSDL2MIXER_FLAC_DRFLAC=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DBUILD_SHARED_LIBS=OFF \
  -DSDL2_DIR="$out/lib/cmake/SDL2" -DCMAKE_PREFIX_PATH="$out" -DCMAKE_FIND_ROOT_PATH="$out"

# Header-only libraries, each through a folder of its own.
mkdir -p "$out/include/rapidjson-root" "$out/include/stb"
cp -r /usr/include/rapidjson "$out/include/rapidjson-root/"
cp /usr/include/stb/*.h "$out/include/stb/"
echo "web deps: built in $((SECONDS - t0)) s into $out"
echo "$stamp" >"$out/stamp"
