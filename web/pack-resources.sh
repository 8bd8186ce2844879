#!/usr/bin/env bash
# The browser build's copy of a native build's resources, made smaller for the download: the
# sounds as Ogg Vorbis (the engine finds "x.wav" as "x.ogg"), the PNG pictures recompressed
# losslessly. Same pixels, same names otherwise.
#   web/pack-resources.sh NATIVE_RESOURCES OUT_FOLDER
set -euo pipefail
src=$(realpath "${1:?usage: web/pack-resources.sh NATIVE_RESOURCES OUT_FOLDER}")
out=$(realpath -m "${2:?usage: web/pack-resources.sh NATIVE_RESOURCES OUT_FOLDER}")
for tool in oggenc optipng; do
  command -v "$tool" >/dev/null || { echo "pack-resources: $tool is missing (web/packages.txt)" >&2; exit 1; }
done
rm -rf "$out.part"
cp -r "$src" "$out.part"
# Music and effects alike: quality 3 (about 110 kbit/s for stereo 44.1 kHz), a fixed serial
# number so that the same sound gives the same bytes.
find "$out.part" -name '*.wav' -print0 | sort -z | while IFS= read -r -d '' wav; do
  oggenc --quiet --quality=3 --serial=1 --discard-comments -o "${wav%.wav}.ogg" "$wav"
  rm "$wav"
done
find "$out.part" -name '*.png' -print0 | sort -z | xargs -0 -r -n 4 -P 4 optipng -quiet -o2 -strip all
rm -rf "$out"
mv "$out.part" "$out"
