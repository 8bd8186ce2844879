#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into fuzz/corpus/<target>/seed-*.

usage: fuzz/make_seeds.py ZVFX    (ZVFX: the built effect compiler, e.g. build/test/bin/zvfx)

Seeds are small on purpose: one valid sample of each kind plus the edge cases the readers
branch on. Crashers found by fuzzing are added beside them as crash-<what> by hand (minimized
with -minimize_crash=1); this script leaves those alone.
"""
import base64
import gzip
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(ROOT, "corpus")
REPO = os.path.dirname(ROOT)


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def j16(v):
    return struct.pack(">h", v)


def j32(v):
    return struct.pack(">i", v)


def jstr(text):
    raw = text.encode("utf-8")
    return j16(len(raw)) + raw


# --- effect files -----------------------------------------------------------------------------

def particle_seeds(zvfx):
    source = os.path.join(REPO, "tools", "zvfx", "tests", "fixtures", "all_sections.json")
    with tempfile.TemporaryDirectory() as tmp:
        for version in (100, 103, 106):
            out = os.path.join(tmp, "p%d.bin" % version)
            subprocess.run([zvfx, "compile", source, out, "--version", str(version)], check=True,
                           stderr=subprocess.DEVNULL)
            with open(out, "rb") as f:
                data = f.read()
            put("particle_file", "all_sections_v%d.bin" % version, data)
            put("particle_play", "all_sections_v%d.bin" % version, data)
            if version == 106:
                put("particle_file", "cut_short_v106.bin", data[: len(data) // 2])
    # Single groups of the game's own effects, for the runtime: a merge burst and the rainbow.
    effects = os.path.join(REPO, "assets", "effects", "effects.json")
    if os.path.exists(effects):
        with open(effects) as f:
            text = re.sub(r"^\s*//.*$", "", f.read(), flags=re.M)
        game = json.loads(text)
        with tempfile.TemporaryDirectory() as tmp:
            for name in ("boom_red", "2048_wnq"):
                one = dict(game)
                one["groups"] = [g for g in game["groups"] if g["name"] == name]
                one["records"] = [r for r in game["records"]
                                  if r["namePath"].split("\\")[0] == name]
                source_one = os.path.join(tmp, name + ".json")
                with open(source_one, "w") as f:
                    json.dump(one, f)
                out = os.path.join(tmp, name + ".bin")
                subprocess.run([zvfx, "compile", source_one, out], check=True,
                               stderr=subprocess.DEVNULL)
                with open(out, "rb") as f:
                    put("particle_play", "game_%s.bin" % name, f.read())
    # The self-spawning finding with a pool of 15,000 slots and child emitters that do not all
    # fit: refused spawns must be refused before they are built.
    oom = os.path.join(CORPUS, "particle_play", "oom-death_group_spawns_itself.bin")
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "oom.json")
        subprocess.run([zvfx, "decompile", oom, source], check=True, stderr=subprocess.DEVNULL)
        with open(source) as f:
            effect = json.load(f)
        for record in effect["records"]:
            child = record["namePath"].count("\\") > 2
            record["totalParticles"] = 1024 if child else 15000
            if not child:
                record["timeLines"]["MaxCount"]["points"] = [[0, 15000], [100, 15000]]
        with open(source, "w") as f:
            json.dump(effect, f)
        out = os.path.join(tmp, "large.bin")
        subprocess.run([zvfx, "compile", source, out], check=True, stderr=subprocess.DEVNULL)
        with open(out, "rb") as f:
            put("particle_play", "self_spawning_large_pool.bin", f.read())
    # Version 100 with an empty tree and no records: the smallest whole file.
    put("particle_file", "empty_v100.bin", j16(100) + j32(0) + j32(0))
    # A group count far beyond what the bytes can hold.
    put("particle_file", "huge_count_v100.bin", j16(100) + j32(0x7FFFFFFF) + b"\0" * 16)
    put("particle_file", "unknown_version.bin", j16(99) + j32(0) + j32(0))


def input_stream_seeds():
    # Head byte: (op count << 1) | constructor; then the ops; then the stream bytes.
    ops = bytes(range(24))  # every reader once
    body = j16(3) + b"abc" + j16(2) + j16(1) + j16(2) + j32(7) + b"\x02" + j32(12345) + b"\0" * 8
    put("input_stream", "every_reader.bin", bytes([len(ops) << 1]) + ops + body)
    put("input_stream", "every_reader_borrowed.bin", bytes([(len(ops) << 1) | 1]) + ops + body)
    # Negative lengths and counts, then reads past the end.
    neg = bytes([14, 18, 19, 16, 0, 3, 23])
    put("input_stream", "negative_counts.bin", bytes([len(neg) << 1]) + neg + j16(-1) * 4)


# --- text formats ---------------------------------------------------------------------------

FONT = (
    'info face="Ball Numbers" size=-32 bold=1\n'
    "common lineHeight=36 base=29 scaleW=128 scaleH=64 pages=1\n"
    'page id=0 file="ball.png"\n'
    "chars count=3\n"
    "char id=48 x=0 y=0 width=20 height=28 xoffset=1 yoffset=4 xadvance=22 page=0\n"
    "char id=49 x=20 y=0 width=14 height=28 xoffset=3 yoffset=4 xadvance=22 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0\n"
    "kernings count=1\n"
    "kerning first=48 second=49 amount=-2\n"
)


def bmfont_seeds():
    put("bmfont", "ball.fnt", FONT)
    put("bmfont", "crlf.fnt", FONT.replace("\n", "\r\n"))
    put("bmfont", "open_quote.fnt", 'common lineHeight=10\npage id=0 file="x.png\n')
    put("bmfont", "outside_page.fnt",
        "common lineHeight=10 scaleW=8 scaleH=8\npage id=0 file=a.png\n"
        "char id=65 x=4 y=0 width=5 height=4 xoffset=0 yoffset=0 xadvance=5\n")
    put("bmfont", "two_pages.fnt", "common lineHeight=10 pages=2\npage id=1 file=b.png\n")
    # as the usual tools export: the quote glyph unescaped, the fallback glyph of id -1
    put("bmfont", "quote_letter.fnt", FONT + 'char id=34 x=40 y=0 width=6 height=8 xoffset=0 '
        'yoffset=0 xadvance=7 page=0 chnl=15 letter="""\n')
    put("bmfont", "fallback_glyph.fnt",
        FONT + "char id=-1 x=0 y=0 width=9 height=9 xoffset=0 yoffset=0 xadvance=9 page=0\n")
    put("bmfont", "byte_order_mark_crlf.fnt", "\ufeff" + FONT.replace("\n", "\r\n"))
    put("bmfont", "xml.fnt", '<?xml version="1.0"?>\n<font>\n  <info face="Ball" size="32"/>\n'
        '  <common lineHeight="36" base="29" scaleW="128" scaleH="64" pages="1"/>\n</font>\n')
    put("bmfont", "binary.fnt", b"BMF\x03\x01\x0e\x00\x00\x00\x20\x00\x00\x64\x00")


PLIST_VALUES = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>name</key><string>zorvane &amp; co</string>
  <key>count</key><integer>-42</integer>
  <key>ratio</key><real> 1.5e3 </real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><array><string/></array><dict/></array>
</dict>
</plist>
"""


def sheet(frames, texture="sheet.png"):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
            "<key>frames</key><dict>%s</dict>\n"
            "<key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>%s</string></dict>\n</dict>\n</plist>\n"
            % (frames, texture))


FRAMES = (
    "<key>img/a.png</key><dict><key>frame</key><string>{{0,0},{20,10}}</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
    "<key>sourceSize</key><string>{20,10}</string></dict>"
    "<key>img/b.png</key><dict><key>frame</key><string>{{20,2},{10,30}}</string>"
    "<key>offset</key><string>{1,-2}</string><key>rotated</key><true/>"
    "<key>sourceSize</key><string>{14,36}</string></dict>"
)


def plist_seeds():
    put("property_list", "values.plist", PLIST_VALUES)
    put("property_list", "date_and_data.plist",
        "<plist><dict><key>created</key><date>2024-05-01T12:30:00Z</date>"
        "<key>icon</key><data>\n  AAEC/3pv\n  cg==\n</data><key>n</key><integer>1</integer>"
        "</dict></plist>")
    put("property_list", "data_not_base64.plist", "<plist><data>AB*C</data></plist>")
    put("property_list", "sheet.plist", sheet(FRAMES))
    put("property_list", "bad_number.plist", "<plist><dict><key>n</key><integer>4x</integer></dict></plist>")
    put("property_list", "key_without_value.plist", "<plist><dict><key>lonely</key></dict></plist>")
    put("property_list", "entities.plist",
        '<?xml version="1.0"?>\n<!DOCTYPE plist [<!ENTITY a "aaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>\n'
        "<plist><string>&b;&b;</string></plist>\n")
    put("sprite_sheet", "two_frames.plist", sheet(FRAMES))
    put("sprite_sheet", "outside_texture.plist",
        sheet("<key>big</key><dict><key>frame</key><string>{{250,0},{10,10}}</string></dict>"))
    put("sprite_sheet", "rotated_edge.plist",
        sheet("<key>r</key><dict><key>frame</key><string>{{0,0},{128,256}}</string>"
              "<key>rotated</key><true/></dict>"))
    put("sprite_sheet", "bad_rectangle.plist",
        sheet("<key>x</key><dict><key>frame</key><string>{{0,0},{-1,4},{5}}</string></dict>"))
    put("sprite_sheet", "date_and_data_in_metadata.plist", sheet(FRAMES).replace(
        "<key>format</key>", "<key>made</key><date>2024-05-01T12:30:00Z</date>"
        "<key>thumbnail</key><data>iVBORw0KGgo=</data><key>format</key>"))
    put("sprite_sheet", "no_frames.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>")


PLIST_EMITTER = (
    '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
    "<key>maxParticles</key><real>40</real><key>angle</key><real>90</real>"
    "<key>angleVariance</key><real>30</real><key>duration</key><real>-1</real>"
    "<key>emitterType</key><real>%d</real>"
    "<key>maxRadius</key><real>120</real><key>minRadius</key><real>10</real>"
    "<key>rotatePerSecond</key><real>45</real><key>speed</key><real>200</real>"
    "<key>gravityy</key><real>-300</real><key>radialAcceleration</key><real>5</real>"
    "<key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>"
    "<key>startColorRed</key><real>1</real><key>finishColorAlpha</key><real>0.5</real>"
    "<key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>-1</real>"
    "<key>blendFuncSource</key><integer>770</integer>"
    "<key>blendFuncDestination</key><integer>1</integer>"
    "<key>textureImageData</key><string>%s</string>"
    "</dict></plist>\n"
)


def plist_emitter_seeds():
    rgba = (b"\x00" + b"\xff\xff\xff\xff" * 2) * 2
    picture = base64.b64encode(gzip.compress(png(2, 2, 8, 6, rgba), mtime=0)).decode()
    put("particle_plist", "radius.plist", PLIST_EMITTER % (1, picture))
    put("particle_plist", "gravity.plist", PLIST_EMITTER % (0, picture))
    put("particle_plist", "not_gzip.plist", PLIST_EMITTER % (0, "bm90IGd6aXA="))
    put("particle_plist", "unknown_mode.plist", PLIST_EMITTER % (2, picture))


def tools_seeds():
    # Head byte: how many separator bytes follow (mod 8); then the text.
    put("tools", "counters.txt", b"\x00" + b"1_5,2_7,3_9,")
    put("tools", "damaged_counters.txt", b"\x00" + b"_5,,7_,-3_-4,99999999999_1, 8 _ 9 ,2_3_4")
    put("tools", "separators.txt", b"\x03" + b",;_" + b";a,b;;c_d,,")


def remote_config_seeds():
    put("remote_config", "player_type.json",
        '{"level_up":false,"pass_level":true,"home_back":true,"fullad_interval":90,'
        '"level_up_video":false,"balloon_show":{"begin_stage":3,"end_stage":60,"hard":12}}')
    put("remote_config", "user_division.json", '{"begin_stage":5,"end_stage":10,"hard":2}')
    put("remote_config", "wrong_kinds.json",
        '{"level_up":1,"fullad_interval":1.5,"balloon_show":[1],"hard":"7",'
        '"big":18446744073709551615,"neg":-2147483649,"f":3.5e38,"e":1e400}')
    put("remote_config", "null.json", "null")
    put("remote_config", "deep.json", "[" * 200 + "]" * 200)
    put("remote_config", "very_deep.json", "[" * 30000 + "]" * 30000)
    put("remote_config", "very_deep_unclosed.json", "[" * 30000)
    put("remote_config", "nul_after_number.json", b"123\0")
    put("remote_config", "cut_byte_order_mark.json", b"\xbb\xbf{\"level_up\":false}")
    put("remote_config", "byte_order_mark.json", b"\xef\xbb\xbf{\"level_up\":false}")


ARM_SKELETON = """{
  "version": 1, "name": "arm",
  "bones": [
    { "name": "root" },
    { "name": "upper", "parent": "root", "x": 10, "rotation": 30, "scaleX": -1 },
    { "name": "lower", "parent": "upper", "x": 20 }
  ],
  "slots": [
    { "name": "upperSlot", "bone": "upper", "attachment": "block", "blend": "additive",
      "attachments": { "block": { "x": 2, "rotation": 45 } } },
    { "name": "lowerSlot", "bone": "lower", "color": "ff000080", "attachment": "bar",
      "attachments": { "bar": {}, "block": { "region": "block", "width": 8, "height": 8 } } }
  ],
  "animations": {
    "swing": {
      "duration": 1.25,
      "bones": {
        "upper": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] },
        "lower": {
          "translate": [ { "time": 0, "x": 20, "y": 0 }, { "time": 0.5, "x": 30, "y": 10 } ],
          "scale": [ { "time": 0.5, "x": 1, "y": 1 }, { "time": 1, "x": 2, "y": 3 } ]
        }
      },
      "slots": {
        "lowerSlot": {
          "color": [ { "time": 0, "color": "ff000080" }, { "time": 1, "color": "0000ffff" } ],
          "attachment": [ { "time": 0.5, "name": "block" }, { "time": 0.75, "name": null } ]
        }
      }
    },
    "still": { "duration": 0 }
  }
}
"""


def skeleton_seeds():
    put("skeleton_json", "arm.json", ARM_SKELETON)
    put("skeleton_json", "one_bone.json", '{"version":1,"bones":[{"name":"b"}]}')
    put("skeleton_json", "unknown_key.json", '{"version":1,"bones":[{"name":"b","colour":1}]}')
    put("skeleton_json", "later_parent.json",
        '{"version":1,"bones":[{"name":"a","parent":"b"},{"name":"b"}]}')
    put("skeleton_json", "keys_out_of_order.json",
        '{"version":1,"bones":[{"name":"b"}],"animations":{"a":{"bones":{"b":{"rotate":'
        '[{"time":1,"angle":0},{"time":0.5,"angle":1}]}}}}}')
    put("skeleton_json", "deep.json", '{"version":1,"bones":' + "[" * 300 + "]" * 300 + "}")
    put("skeleton_atlas", "arm.atlas",
        "# two regions\r\natlas 1\ntexture arm.png 64 32\nregion block 0 0 16 16\n"
        "region bar 16 0 32 8\n")
    put("skeleton_atlas", "outside.atlas", "atlas 1\ntexture a.png 8 8\nregion r 4 4 5 1\n")
    put("skeleton_atlas", "huge_texture.atlas",
        "atlas 1\ntexture a.png 8193 2147483648\nregion r 0 0 1 1\n")
    put("skeleton_atlas", "twice.atlas",
        "atlas 1\ntexture a.png 8 8\nregion r 0 0 1 1\nregion r 1 1 1 1\n")
    put("skeleton_atlas", "negative.atlas", "atlas 1\ntexture a.png 8 8\nregion r -1 0 2 2\n")


UI_PACKAGE = """{
  "format": "zorvane-ui-package", "version": 1, "name": "P", "spriteSheet": "plist/img.plist",
  "clickSound": "click",
  "items": {
    "click": {"kind": "sound", "file": "sound/click.wav"},
    "panel": {"kind": "image", "frame": "ui/panel.png", "scale9": [10, 12, 10, 12]},
    "logo": {"kind": "image", "file": "ui/logo.png"}
  },
  "components": {
    "btn": {"size": [100, 40], "children": [
      {"name": "bg", "type": "image", "src": "panel", "size": [100, 40]},
      {"name": "title", "type": "text", "size": [100, 40], "align": "center"}]},
    "bar": {"size": [200, 20], "children": [
      {"name": "bar", "type": "image", "src": "panel", "size": [200, 20]}]},
    "w": {"size": [720, 1280], "fill": "#10203040",
      "controllers": [{"name": "c1", "pages": ["off", "on"], "selected": 1}],
      "children": [
        {"name": "ok", "type": "button", "src": "btn", "xy": [10, 20], "title": "OK", "mode": "check",
         "gears": [{"controller": "c1", "display": ["on"]},
                   {"controller": "c1", "xy": {"off": [1, 2], "1": [3, 4]}},
                   {"controller": "c1", "look": {"on": {"alpha": 0.5, "text": "Lit", "scale": 2}}}]},
        {"name": "p", "type": "progress", "src": "bar", "min": 0, "max": 50, "value": 5},
        {"name": "g", "type": "graph", "size": [4, 4]}],
      "transitions": [{"name": "t0", "items": [
        {"target": "p", "property": "alpha", "time": 1, "duration": 0.5, "from": 1, "to": 0},
        {"target": "ok", "property": "xy", "time": 0, "duration": 1, "from": [0, 0], "to": [5, 6],
         "ease": "backOut"},
        {"target": "ok", "property": "visible", "time": 0.5, "value": false}]}]}
  }
}
"""


def ui_seeds():
    put("ui_package", "sample.json", UI_PACKAGE)
    put("ui_package", "comments_and_commas.json", UI_PACKAGE.replace('"children": [\n',
        '// a comment\n  "children": [\n', 1).replace("}]},\n    \"bar\"", "},]},\n    \"bar\"", 1))
    put("ui_package", "contains_itself.json", UI_PACKAGE.replace('"src": "bar"', '"src": "w"'))
    put("ui_package", "unknown_reference.json", UI_PACKAGE.replace('"target": "p"', '"target": "q"'))
    put("ui_package", "not_json.json", '{"format": ')


def board_seeds():
    put("board_backup", "two_balls.txt",
        "3_337.500000_880.000000_1.250000_0.000000,5_100.000000_200.000000_-3.500000_0.250000,")
    put("board_backup", "damaged_records.txt",
        "3_337.5_880,x_1_2_3_4,0_1_1_0_0,81_1_1_0_0,4_nan_1_0_0,4_1_inf_0_0,6_1_2_3_4_5_6,,_,")
    put("board_backup", "far_away.txt", "7_1e30_-1e30_0_0,80_360_500_1e30_-1e30,1_-0_0_0_0,")
    put("board_backup", "stacked.txt", "2_360_500_0_0," * 12)


def player_data_seeds():
    put("player_data", "returning_player.txt",
        "gold i 450\nlevelId i 7\nlevelAim i 10\nlevelAimIndex i 2\nlevelProgress r 40.5\n"
        "newUser i 0\nround i 12\neventData t 1:1,2:1,3:9\nwildBall i 1\n")
    put("player_data", "passes_owed.txt", "newUser i 0\nlevelId i 3\nlevelPassesOwed i 2\n")
    put("player_data", "wrong_types.txt",
        "gold t lots\nlevelId r 2.75\nlevelPassesOwed t 3\nwildBall t true\n"
        "levelAim b \x01\x02\nround n\nnewUser t maybe\n")
    put("player_data", "out_of_range.txt",
        "gold i 9223372036854775807\nlevelId i 2147483647\nlevelPassesOwed i -4\n"
        "levelAimIndex i -2147483648\nlevelProgress r 1e300\nwildBall i -1\nround i 2147483647\n")
    put("player_data", "owed_at_the_top.txt",
        "newUser i 0\nlevelId i 2147483647\nlevelPassesOwed i 2147483647\n"
        "levelProgress r 250\n")
    # Killed with a level-passed window open, one more pass owed behind it.
    put("player_data", "pass_shown.txt",
        "newUser i 0\ngold i 1000\nlevelId i 6\nlevelPassShown i 1\nlevelPassesOwed i 1\n"
        "levelProgress r 0.5\n")


# --- binary formats -------------------------------------------------------------------------

def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, depth, colour, rows, interlace=0, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra +
            png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))


def image_seeds():
    # 2 x 2 RGBA, rows with filters none and sub.
    rgba = b"\x00" + b"\xff\x00\x00\xff\x00\xff\x00\x80" + b"\x01" + b"\x00\x00\xff\xff\x10\x10\x10\x00"
    put("image", "rgba_2x2.png", png(2, 2, 8, 6, rgba))
    good = png(2, 2, 8, 6, rgba)
    put("image", "damaged_header_crc.png", good[:29] + bytes([good[29] ^ 1]) + good[30:])
    put("image", "damaged_data.png", good[:43] + bytes([good[43] ^ 1]) + good[44:])
    put("image", "gray_3x1.png", png(3, 1, 8, 0, b"\x00\x00\x80\xff"))
    palette = png_chunk(b"PLTE", b"\xff\x00\x00\x00\xff\x00") + png_chunk(b"tRNS", b"\x80")
    put("image", "palette_2x2.png", png(2, 2, 1, 3, b"\x00\x40\x00\x80", extra=palette))
    put("image", "rgb16_1x1.png", png(1, 1, 16, 2, b"\x00" + b"\x12\x34\x56\x78\x9a\xbc"))
    put("image", "interlaced_1x1.png", png(1, 1, 8, 6, b"\x00\x01\x02\x03\x04", interlace=1))
    put("image", "cut_short.png", png(2, 2, 8, 6, rgba)[:40])
    put("image", "huge_size.png", png(60000, 60000, 8, 6, b"\x00" * 8))
    put("image", "tiny.jpg", tiny_jpeg())


def tiny_jpeg():
    """A 4 x 4 baseline JPEG, written once by stb_image_write and stored here as bytes."""
    return bytes.fromhex(JPEG_HEX)


def wav(rate, channels, data_size, frames=b"", extra_chunks=b""):
    byte_rate = rate * channels * 2
    fmt = struct.pack("<HHIIHH", 1, channels, rate, byte_rate, channels * 2, 16)
    body = b"WAVE" + extra_chunks + b"fmt " + struct.pack("<I", 16) + fmt
    body += b"data" + struct.pack("<I", data_size) + frames
    return b"RIFF" + struct.pack("<I", len(body)) + body


def ogg_page(granule, serial, sequence, packet, flags=0):
    segments = bytes([len(packet)]) if len(packet) < 255 else b"\xff" * (len(packet) // 255) + bytes([len(packet) % 255])
    return (b"OggS" + bytes([0, flags]) + struct.pack("<qIII", granule, serial, sequence, 0) +
            bytes([len(segments)]) + segments + packet)


def sound_seeds():
    put("sound_file_info", "mono.wav", wav(8000, 1, 16, b"\x00" * 16))
    put("sound_file_info", "streamed.wav", wav(22050, 2, 0xFFFFFFFF, b"\x00" * 12))
    put("sound_file_info", "odd_chunk.wav",
        wav(11025, 1, 4, b"\x00" * 4, extra_chunks=b"LIST" + struct.pack("<I", 3) + b"abc\x00"))
    put("sound_file_info", "no_data.wav", wav(8000, 1, 0)[:-8])
    ident = b"\x01vorbis" + struct.pack("<IBIiii", 0, 2, 44100, 0, 128000, 0) + b"\xb8\x01"
    first = ogg_page(0, 7, 0, ident, flags=2)
    put("sound_file_info", "vorbis.ogg", first + ogg_page(-1, 7, 1, b"\x03vorbis") +
        ogg_page(88200, 7, 2, b"\x00" * 8, flags=4))
    put("sound_file_info", "vorbis_cut.ogg", first + ogg_page(-1, 7, 1, b"\x03vorbis"))
    ident2 = b"\x01vorbis" + struct.pack("<IBIiii", 0, 1, 22050, 0, 64000, 0) + b"\xb8\x01"
    put("sound_file_info", "vorbis_chained.ogg", first + ogg_page(-1, 7, 1, b"\x03vorbis") +
        ogg_page(88200, 7, 2, b"\x00" * 8, flags=4) + ogg_page(0, 8, 0, ident2, flags=2) +
        ogg_page(-1, 8, 1, b"\x03vorbis") + ogg_page(22050, 8, 2, b"\x00" * 8, flags=4))
    put("sound_list", "two_sounds.bin", j16(2) + jstr("boom.wav") + jstr("fizz.wav"))
    put("sound_list", "empty_list.bin", j16(0))
    put("sound_list", "negative_count.bin", j16(-3) + jstr("a.wav"))
    put("sound_list", "names_cut_short.bin", j16(2) + jstr("boom.wav") + j16(9) + b"fi")
    put("sound_list", "one_byte.bin", b"\x00")


JPEG_HEX = (
    "ffd8ffe000104a46494600010100000100010000ffdb008400100b0c0e0c0a100e0d0e1211101318281a181616183123"
    "251d283a333d3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c65676301111212181518"
    "2f1a1a2f6342384263636363636363636363636363636363636363636363636363636363636363636363636363636363"
    "63636363636363636363ffc00011080004000403012200021101031101ffc401a2000001050101010101010000000000"
    "0000000102030405060708090a0b100002010303020403050504040000017d0102030004110512213141061351610722"
    "7114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a434445464748494a"
    "535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8"
    "a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9"
    "fa0100030101010101010101010000000000000102030405060708090a0b110002010204040304070504040001027700"
    "0102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a2627"
    "28292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788"
    "898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2"
    "e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9faffda000c03010002110311003f00d6b5f0de99e40fdc54dff08de99ff3c2b4"
    "6d7fd40a9aa847ffd9"
)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    particle_seeds(sys.argv[1])
    input_stream_seeds()
    bmfont_seeds()
    plist_seeds()
    tools_seeds()
    plist_emitter_seeds()
    remote_config_seeds()
    image_seeds()
    sound_seeds()
    skeleton_seeds()
    ui_seeds()
    board_seeds()
    player_data_seeds()


if __name__ == "__main__":
    main()
