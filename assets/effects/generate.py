#!/usr/bin/env python3
"""Writes effects.json, the description of every effect of the game (see docs/particles.md).

The twelve merge bursts differ only in their colours, so they are made here from one recipe;
run `python3 assets/effects/generate.py` after changing a recipe and commit both files.
"""
import json
import os
import re

# Ball colours of assets/art/palette.txt, in the order of MERGE_EFFECTS.
BURSTS = [
    ("boom_orange", "#FF8A1C"), ("boom_green", "#3CC23C"), ("boom_cyan", "#1CC6E8"),
    ("boom_purple", "#8C4EE6"), ("boom_red", "#EC3434"), ("boom_yellow", "#FFD21A"),
    ("boom_green2", "#A2DC16"), ("boom_blue", "#2C6CF0"), ("boom_purple2", "#D63CC8"),
    ("boom_pink", "#FF82B4"), ("boom_green3", "#12A08A"), ("boom_blu2", "#8C9EFF"),
]

ADD = {"blendSource": "SRC_ALPHA", "blendDestination": "ONE"}       # glows
NORMAL = {"blendSource": "ONE", "blendDestination": "ONE_MINUS_SRC_ALPHA"}


def rgb(hex_colour):
    return [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]


def mix(colour, other, t):
    return [round(a + (b - a) * t) for a, b in zip(colour, other)]


def const(v):
    return {"points": [[0, v], [100, v]]}


def line(*points):
    return {"points": [list(p) for p in points]}


def colours(start, end, start_var=(0, 0, 0, 0), end_var=(0, 0, 0, 0)):
    names = "RGBA"
    lines = {}
    for i, c in enumerate(names):
        lines["StartColor" + c] = const(start[i])
        lines["StartColorVar" + c] = const(start_var[i])
        lines["EndColor" + c] = const(end[i])
        lines["EndColorVar" + c] = const(end_var[i])
    return lines


# One burst at the start of the cycle: the pool is filled in the first frames, then the cap
# falls to 0 so that no particle is refilled while the first ones play out.
def once(count):
    return line((0, count), (3, count), (3.01, 0), (100, 0))


def record(path, texture, lines, **settings):
    r = {"namePath": path, "textureName": texture, "timeLines": lines}
    r.update(settings)
    return r


def tree(name, emitters):
    return {"name": name, "layers": [{"name": "main", "emitters": emitters}]}


def burst_records(name, hex_colour):
    ball = rgb(hex_colour)
    light = mix(ball, [255, 255, 255], 0.3)
    pale = mix(ball, [255, 255, 255], 0.55)
    deep = mix(ball, [0, 0, 0], 0.25)
    base = name + "\\main\\"
    flash = record(base + "1_flash", "particle/dot.png", {
        "MaxCount": once(1), "Life": const(0.32), "Speed": const(0), "SpeedScale": const(100),
        "StartSize": const(170), "EndSize": const(460), "SizeScale": const(100),
        "AlphaOverLife": line((0, 255), (25, 190), (100, 0)),
        **colours(pale + [255], ball + [0]),
    }, totalParticles=1, duration=0.6, loopForever=False, continuousEmission=False,
        removeWhenFinished=True, **ADD)
    ring = record(base + "2_ring", "particle/dot.png", {
        "MaxCount": once(28), "Life": const(0.42), "LifeVar": const(0.08),
        "Angle": const(0), "SpreadAngle": const(180), "SpreadJitter": const(4),
        "Speed": const(1000), "SpeedVar": const(120), "SpeedScale": line((0, 100), (100, 30)),
        "StartSizeX": const(60), "StartSizeXVar": const(10), "EndSizeX": const(14),
        "StartSizeY": const(26), "EndSizeY": const(10),
        "SizeXScale": const(100), "SizeYScale": const(100),
        "AlphaOverLife": line((0, 255), (45, 255), (100, 0)),
        **colours(light + [255], ball + [255]),
    }, totalParticles=28, duration=0.6, loopForever=False, continuousEmission=False,
        removeWhenFinished=True, evenSpread=True, rotationIsDir=True, separateSizeXY=True, **NORMAL)
    stars = record(base + "3_stars", "particle/star.png", {
        "MaxCount": once(16), "Life": const(0.75), "LifeVar": const(0.15),
        "Angle": const(90), "AngleVar": const(180), "Speed": const(560), "SpeedVar": const(160),
        "SpeedScale": line((0, 100), (100, 25)), "GravityY": const(-600),
        "ZoneWidth": const(90), "ZoneHeight": const(90), "zoneShape": None,
        "StartSize": const(52), "StartSizeVar": const(14), "EndSize": const(14),
        "SizeScale": line((0, 40), (15, 120), (30, 100), (100, 100)),
        "StartSpin": const(0), "StartSpinVar": const(180), "EndSpin": const(240),
        "EndSpinVar": const(120),
        "AlphaOverLife": line((0, 255), (60, 255), (100, 0)),
        **colours(light + [255], ball + [255], (20, 20, 20, 0)),
    }, totalParticles=16, duration=0.6, loopForever=False, continuousEmission=False,
        removeWhenFinished=True, zoneShape=1, **NORMAL)
    del stars["timeLines"]["zoneShape"]
    sparkles = record(base + "4_sparkles", "particle/spark.png", {
        "MaxCount": once(10), "Life": const(0.8), "LifeVar": const(0.2),
        "Angle": const(90), "AngleVar": const(180), "Speed": const(220), "SpeedVar": const(80),
        "SpeedScale": line((0, 100), (100, 15)), "ZoneWidth": const(60), "ZoneHeight": const(60),
        "StartSize": const(40), "StartSizeVar": const(12), "EndSize": const(20),
        "SizeScale": line((0, 30), (20, 120), (45, 60), (70, 110), (100, 0)),
        "StartSpin": const(0), "StartSpinVar": const(45), "EndSpin": const(90),
        **colours(pale + [255], light + [255]),
    }, totalParticles=10, duration=0.6, loopForever=False, continuousEmission=False,
        removeWhenFinished=True, **ADD)
    tree_emitters = [{"name": "1_flash"}, {"name": "2_ring"}, {"name": "3_stars"},
                     {"name": "4_sparkles"}]
    return tree(name, tree_emitters), [flash, ring, stars, sparkles]


def smoke():
    base = "boom_yanwu\\main\\"
    puff = record(base + "puff", "particle/smoke.png", {
        "MaxCount": once(12), "Life": const(0.9), "LifeVar": const(0.25),
        "Angle": const(90), "AngleVar": const(180), "Speed": const(120), "SpeedVar": const(40),
        "SpeedScale": line((0, 100), (100, 20)), "GravityY": const(25),
        "ZoneWidth": const(50), "ZoneHeight": const(50), "zone": None,
        "StartSize": const(90), "StartSizeVar": const(25), "EndSize": const(210),
        "EndSizeVar": const(40), "SizeScale": const(100),
        "StartSpin": const(0), "StartSpinVar": const(180), "EndSpin": const(60),
        "EndSpinVar": const(40),
        "AlphaOverLife": line((0, 0), (12, 120), (45, 85), (100, 0)),
        **colours([236, 232, 246, 255], [200, 196, 214, 255], (12, 12, 12, 0)),
    }, totalParticles=12, duration=1.0, loopForever=False, continuousEmission=False,
        removeWhenFinished=True, zoneShape=1, **NORMAL)
    del puff["timeLines"]["zone"]
    return tree("boom_yanwu", [{"name": "puff"}]), [puff]


def celebration():
    base = "boom_caidai\\main\\"
    # Confetti in four colour families, each piece a random shade of its family.
    families = [("1_confetti_warm", [255, 150, 60], [0, 100, 60]),
                ("1_confetti_cool", [70, 170, 255], [60, 80, 0]),
                ("1_confetti_pink", [220, 90, 220], [35, 60, 35]),
                ("1_confetti_green", [110, 220, 90], [60, 35, 60])]
    confetti = []
    for index, (emitter, colour, spread) in enumerate(families):
        piece = record(base + emitter, "particle/confetti.png", {
            "MaxCount": once(22), "Life": const(1.7), "LifeVar": const(0.4),
            "Angle": const(90), "AngleVar": const(38), "Speed": const(900), "SpeedVar": const(260),
            "SpeedScale": line((0, 100), (40, 45), (100, 30)), "GravityY": const(-900),
            "ZoneWidth": const(160), "ZoneHeight": const(20),
            "StartSizeX": const(26), "StartSizeXVar": const(6), "EndSizeX": const(22),
            "StartSizeY": const(16), "StartSizeYVar": const(3), "EndSizeY": const(14),
            # The pieces flip while they fall: their width swings through zero and back.
            "SizeXScale": line((0, 100), (10, -100), (20, 100), (30, -100), (40, 100), (50, -100),
                               (60, 100), (70, -100), (80, 100), (90, -100), (100, 100)),
            "SizeYScale": const(100),
            "StartSpin": const(0), "StartSpinVar": const(180), "EndSpin": const(0),
            "EndSpinVar": const(540),
            "AlphaOverLife": line((0, 255), (80, 255), (100, 0)),
            **colours(colour + [255], colour + [255], spread + [0], spread + [0]),
        }, totalParticles=22, duration=1.3, loopForever=False, continuousEmission=False,
            removeWhenFinished=True, separateSizeXY=True, colorMode=1, **NORMAL)
        if index == 0:
            piece["emitterEvents"] = [{"type": 0, "time": 0, "text2": "sound/sfx_level_up.wav"}]
        confetti.append(piece)
    ribbons = record(base + "2_ribbons", "particle/dot.png", {
        "MaxCount": once(16), "Life": const(1.5), "LifeVar": const(0.3),
        "Angle": const(90), "AngleVar": const(30), "Speed": const(760), "SpeedVar": const(160),
        "SpeedScale": line((0, 100), (50, 45), (100, 30)), "GravityY": const(-700),
        "TurnOverLife": line((0, 0), (30, 3), (60, -3), (100, 3)),
        "ZoneWidth": const(120),
        "StartSizeX": const(70), "EndSizeX": const(50), "StartSizeY": const(12), "EndSizeY": const(10),
        "SizeXScale": const(100), "SizeYScale": const(100),
        "AlphaOverLife": line((0, 255), (75, 230), (100, 0)),
        **colours([170, 160, 170, 255], [170, 160, 170, 255], (85, 95, 85, 0)),
    }, totalParticles=16, duration=1.3, loopForever=False, continuousEmission=False,
        removeWhenFinished=True, separateSizeXY=True, rotationIsDir=True, colorMode=1, **NORMAL)
    rockets = record(base + "3_rockets", "particle/spark.png", {
        "MaxCount": once(5), "Life": const(0.75), "LifeVar": const(0.12),
        "Angle": const(90), "AngleVar": const(26), "Speed": const(820), "SpeedVar": const(120),
        "SpeedScale": line((0, 100), (100, 40)), "GravityY": const(-500), "ZoneWidth": const(200),
        "StartSize": const(46), "EndSize": const(30), "SizeScale": const(100),
        "StartSpin": const(0), "EndSpin": const(360),
        **colours([255, 240, 190, 255], [255, 210, 110, 255]),
    }, totalParticles=5, duration=1.3, loopForever=False, continuousEmission=False,
        removeWhenFinished=True, deathGroupName="caidai_pop", **ADD)
    trail = record(base + "3_rockets\\trail", "particle/dot.png", {
        "MaxCount": const(28), "Life": const(0.35), "LifeVar": const(0.1),
        "Angle": const(270), "AngleVar": const(25), "Speed": const(40), "SpeedScale": const(100),
        "StartSize": const(18), "EndSize": const(3), "SizeScale": const(100),
        **colours([255, 226, 140, 255], [255, 140, 60, 0]),
    }, totalParticles=28, duration=1.0, loopForever=True, **ADD)
    pop = record("caidai_pop\\main\\stars", "particle/star.png", {
        "MaxCount": once(18), "Life": const(0.6), "LifeVar": const(0.15),
        "Angle": const(0), "SpreadAngle": const(180), "SpreadJitter": const(8),
        "Speed": const(300), "SpeedVar": const(60), "SpeedScale": line((0, 100), (100, 25)),
        "GravityY": const(-260),
        "StartSize": const(26), "StartSizeVar": const(6), "EndSize": const(8),
        "SizeScale": const(100), "StartSpin": const(0), "EndSpin": const(200),
        **colours([255, 250, 210, 255], [255, 120, 200, 0], (0, 40, 60, 0), (0, 100, 50, 0)),
    }, totalParticles=18, duration=0.5, loopForever=False, continuousEmission=False,
        removeWhenFinished=True, evenSpread=True, **ADD)
    groups = [
        tree("boom_caidai", [{"name": f[0], "position": [0, -40]} for f in families] +
                            [{"name": "2_ribbons", "position": [0, -40]},
                             {"name": "3_rockets", "position": [0, -40],
                              "children": [{"name": "trail"}]}]),
        tree("caidai_pop", [{"name": "stars"}]),
    ]
    return groups, confetti + [ribbons, rockets, trail, pop]


def aura():
    base = "2048_wnq\\main\\"
    # The hue runs once round the rainbow in every 2 s cycle; three orbits a third of the
    # cycle apart, so the ring always shows three colours.
    hues = [(255, 70, 70), (255, 230, 60), (60, 255, 80), (60, 240, 255), (70, 90, 255),
            (255, 60, 230)]
    stops = [0, 16.7, 33.3, 50, 66.7, 83.3, 100]

    def rainbow(shift):
        keys = [hues[(i + shift) % 6] for i in range(6)] + [hues[shift % 6]]
        return {"StartColor" + c: line(*[(x, k[j]) for x, k in zip(stops, keys)])
                for j, c in enumerate("RGB")}

    orbits = []
    for index in range(3):
        orbits.append(record(base + "1_orbit%d" % index, "particle/dot.png", {
            "MaxCount": const(26), "Life": const(0.9), "LifeVar": const(0.2),
            "Angle": const(index * 120), "AngleVar": const(180),
            "StartRadius": const(100), "StartRadiusVar": const(6), "EndRadius": const(114),
            "RotatePerSecond": const(150), "RotatePerSecondVar": const(30),
            "SpeedScale": const(100),
            "StartSize": const(30), "StartSizeVar": const(8), "EndSize": const(6),
            "SizeScale": const(100),
            **{k: const(0) for k in ("StartColorVarR", "StartColorVarG", "StartColorVarB",
                                     "StartColorVarA", "EndColorVarR", "EndColorVarG",
                                     "EndColorVarB", "EndColorVarA")},
            **rainbow(index * 2), "StartColorA": const(255),
            "EndColorR": const(255), "EndColorG": const(255), "EndColorB": const(255),
            "EndColorA": const(0),
        }, totalParticles=26, duration=2.0, emitterMode=1, **ADD))
    glow = record(base + "0_glow", "particle/dot.png", {
        "MaxCount": const(6), "Life": const(1.2), "LifeVar": const(0.2),
        "Speed": const(0), "SpeedScale": const(100),
        "StartSize": const(250), "StartSizeVar": const(20), "EndSize": const(290),
        "SizeScale": const(100), "AlphaOverLife": line((0, 0), (40, 34), (100, 0)),
        **colours([255, 255, 255, 255], [255, 255, 255, 255]),
    }, totalParticles=6, duration=2.0, **ADD)
    twinkle = record(base + "2_twinkle", "particle/spark.png", {
        "MaxCount": const(14), "Life": const(0.8), "LifeVar": const(0.3),
        "Speed": const(18), "AngleVar": const(180), "SpeedScale": const(100),
        "ZoneWidth": const(250), "ZoneHeight": const(250),
        "StartSize": const(26), "StartSizeVar": const(10), "EndSize": const(26),
        "SizeScale": line((0, 0), (35, 110), (100, 0)),
        "StartSpin": const(0), "StartSpinVar": const(45), "EndSpin": const(90),
        **colours([255, 255, 235, 255], [255, 255, 235, 255], (0, 0, 40, 0)),
    }, totalParticles=14, duration=2.0, zoneShape=1, zoneEdgeOnly=True, **ADD)
    names = ["0_glow"] + ["1_orbit%d" % i for i in range(3)] + ["2_twinkle"]
    return tree("2048_wnq", [{"name": n} for n in names]), [glow] + orbits + [twinkle]


def main():
    groups, records = [], []
    for name, colour in BURSTS:
        g, r = burst_records(name, colour)
        groups.append(g)
        records += r
    for make in (smoke, aura):
        g, r = make()
        groups.append(g)
        records += r
    g, r = celebration()
    groups += g
    records += r
    doc = {"version": 106, "title": "Zorvane effects", "groups": groups, "records": records}
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "effects.json")
    with open(out, "w") as f:
        f.write("// Generated by generate.py: edit the recipes there and run it again.\n")
        text = json.dumps(doc, indent=1)
        # Points and vectors on one line each.
        text = re.sub(r"\[\s+([-0-9.e]+),\s+([-0-9.e]+)\s+\]", r"[\1, \2]", text)
        text = re.sub(r"\[\s+(\[[^\[\]]*\](?:,\s+\[[^\[\]]*\])*)\s+\]",
                      lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text)
        f.write(text + "\n")


if __name__ == "__main__":
    main()
