/*
 * Fills one manager in memory with records that refer to each other by name, so a test can write
 * it out and read it back without an asset file. The editor tree holds names, positions and z
 * orders, while emitterData holds the emission settings under the same backslash paths, so a
 * renamed node needs both places changed. Links between sections are plain strings: the spark
 * record names a pack, a zone, a texture animation, a path and a death group that the same
 * function creates.
 */
#include "tests/particle/ParticleFixtures.h"

namespace fixtures {

namespace {

EventData event(float type, float time, const std::string& text) {
    return EventData(type, time, text, 7, 0.5f, text + ".ogg");
}

}  // namespace

void fillFullManager(ExtendParticleDataManager& m) {
    m.title = "all effects";

    PackedInfo& pack = m.packs["atlas"];
    pack.name = "atlas";
    pack.file = "ParticleEx/atlas.png";
    // The second rect mixes a negative coordinate with 40000, which is above 32767, so a
    // coordinate narrowed to signed 16 bits would not come back unchanged.
    pack.frames["spark"] = {engine::Rect(0, 0, 32, 32), engine::Rect(-3, 40000, 16, 8)};
    pack.frames["smoke"] = {engine::Rect(64, 0, 64, 64)};

    ParticleGroupEditorData& group = m.groups["fx"];
    // The back pointer refers to m itself, so entries copied into another manager would still
    // point at this one.
    group.manager = &m;
    group.name = "fx";
    group.pathName = "wobble";
    group.position = {1.5f, -2.25f};
    group.zOrder = 4;
    ParticleLayerEditorData& layer = group.layers["main"];
    layer.manager = &m;
    layer.name = "main";
    layer.fullPath = "fx\\main";
    layer.pathName = "wobble";
    layer.position = {10, 20};
    layer.zOrder = -1;
    ParticleEmitterEditorData& spark = layer.emitters["spark"];
    spark.manager = &m;
    spark.name = "spark";
    spark.fullPath = "fx\\main\\spark";
    spark.pathName = "wobble";
    spark.position = {0.125f, 3};
    spark.zOrder = 2;
    // A nested emitter lives in its parent's children, not in the layer's emitters. Its fullPath
    // adds one component to the parent's and has to match the key of its emitterData record below.
    ParticleEmitterEditorData& trail = spark.children["trail"];
    trail.manager = &m;
    trail.name = "trail";
    trail.fullPath = "fx\\main\\spark\\trail";
    trail.zOrder = 1;
    m.groups["other"].name = "other";
    m.groups["other"].manager = &m;

    ExtendParticleData& r = m.emitterData["fx\\main\\spark"];
    r.namePath = "fx\\main\\spark";
    r.emitterMode = 1;
    r.zoneShape = 2;
    r.positionType = 2;
    r.colorMode = 3;
    r.zoneEdgeOnly = true;
    r.sameColorPerBurst = true;
    r.sameSizePerBurst = true;
    r.keepStartSize = true;
    r.childInheritsAngle = true;
    r.childInheritsSpeed = true;
    r.childInheritsColor = true;
    r.evenSpread = true;
    r.duration = 2.5f;
    r.loopForever = false;
    r.rotationIsDir = true;
    r.separateSizeXY = true;
    r.removeWhenFinished = true;
    r.continuousEmission = false;
    r.loopCount = 3;
    r.totalParticles = 50;
    r.note = "the spark";
    r.blendSourceRaw = 0x0302;
    r.blendDestinationRaw = 1;
    r.blendFunc = engine::BlendFunc::ADDITIVE;
    r.textureName = "spark";
    r.packName = "atlas";
    r.deathGroupName = "other";
    r.zoneName = "star";
    r.dynamicTextureName = "flicker";
    r.pathName = "wobble";
    // The inner pairs run from 0 to 100 in their first number, so MaxCount goes from 10 up to 40
    // at 50 and down to 0 at 100. Kinds without an entry, such as Angle, stay absent, and the
    // manager tests rely on that.
    r.timeLines[ExtendParticleData::Life] = {{{0, 2}, {100, 2}}, 1, 2};
    r.timeLines[ExtendParticleData::MaxCount] = {{{0, 10}, {50, 40}, {100, 0}}, 0, 0};
    r.timeLines[ExtendParticleData::BurstInterval] = {{{0, 0.1f}, {100, 0.3f}}, 0, 0};
    r.emitterEvents = {event(0, 0, "start"), event(1, 100, "other")};
    r.particleEvents = {event(0, 50, "half")};

    ExtendParticleData& t = m.emitterData["fx\\main\\spark\\trail"];
    t.namePath = "fx\\main\\spark\\trail";
    t.textureName = "ParticleEx/trail.png";
    t.timeLines[ExtendParticleData::Speed] = {{{0, -30}, {100, 30}}, 0, 0};

    ParticleCustomCreateZoneData& zone = m.customZones["star"];
    zone.name = "star";
    zone.anchorX = 16;
    zone.anchorY = -8;
    // Each point packs two 16-bit halves into one word. The unsigned suffix matters, because 65535
    // shifted left by 16 does not fit a signed 32-bit int.
    zone.points = {(3u << 16) | 4u, (65535u << 16) | 7u};

    ParticleClipTextureData& grid = m.clipTextures["sheet"];
    grid.name = "sheet";
    grid.textureName = "spark";
    grid.columns = 4;
    grid.rows = 2;

    ParticleDynamicTextrueData& animation = m.dynamicTextures["flicker"];
    animation.name = "flicker";
    animation.mode = 1;
    animation.randomStart = true;
    // The names form a chain: the spark record names "flicker", that names "sheet", and the sheet
    // names the spark texture.
    animation.clipName = "sheet";
    animation.frames = {{0, 2}, {5, 3}};

    PathData& path = m.paths["wobble"];
    path.name = "wobble";
    path.offset = {1, 2, 3};
    path.offsetVar = {0.5f, 0, 0};
    path.repeatForever = true;
    path.repeatCount = 4;
    path.easeType = EASE_SINE_OUT;
    path.redrawEachPass = true;
    PathPointData point;
    point.kind = 1;
    point.duration = 0.75f;
    point.durationVar = 0.25f;
    point.easeType = EASE_BACK_IN;
    point.position = {100, 0, 0};
    point.control1 = {30, 50, 0};
    point.control2Var = {1, 2, 3};
    point.rotateRelative = true;
    point.rotateEnabled = true;
    point.rotateEaseType = EASE_CUBIC_IN;
    point.rotateValue = {0, 0, 90};
    point.scaleEnabled = true;
    point.scaleValue = {2, 2, 1};
    point.skewRelative = true;
    point.skewEnabled = true;
    point.skewEaseType = EASE_QUINTIC_OUT;
    point.skewValues[0] = 10;
    point.skewValues[3] = 1.5f;
    point.events = {EventData(1, 0, "other", -123456, 2.5f, "")};
    // The step is copied here, so later changes to point would not reach the path. The second step
    // keeps its defaults, which puts an untouched step next to a filled one.
    path.points = {point, PathPointData()};
}

}  // namespace fixtures
