/*
 * Checks how particle files of versions 100 to 106 are turned into an ExtendParticleDataManager
 * and back into bytes. Two builders spell out a version-100 and a version-106 file field by field,
 * which pins the layout independently of the writer; other tests fill a manager, pass it through
 * writeParticleFile and load the result. A load result that tests false means the data was
 * refused. The tests also fix the rules for duplicate names, bad counts, cut-off data, nesting
 * depth, root paths, blend factors and exact float round trips.
 */
#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "game/particle/ParticleFileWriter.h"

namespace {

using fixtures::Bytes;
using fixtures::load;
using TL = ExtendParticleData;

// A version-100 file by hand: one group with one layer, one emitter and a nested one, one record.
Bytes version100File() {
    // The order of the calls is the file layout, and each count stands directly before its
    // entries. In f(exponent, mantissa) the value is mantissa / 10^exponent, so f(1, 15) is 1.5
    // and f(2, 25) is 0.25; f with one argument writes a whole number.
    Bytes b;
    b.j16(100);
    b.j32(1);                                     // groups
    b.s("g").s("ignored").f(1, 15).f(-2).j32(3);  // name, discarded, x 1.5, y -2, z
    b.j32(1);                                     // layers
    b.s("l").s("ignored").f(4).f(2, 25).j32(-1);  // x 4, y 0.25, z -1
    b.j32(1);                                     // emitters
    b.s("e").f(5).f(6).j32(7);                    // no discarded string, no path name
    b.j32(1).s("n").f(0).f(0).j32(0).j32(0);      // nested "n" without children
    b.j32(1);                                     // records
    // The second string is the path of the emitter this record belongs to. It is the only link
    // between the record list and the tree above.
    b.s("note").s("g\\l\\e").s("path").s("tex.png").s("death");
    b.b(true).b(false).u8(1).u8(2).j32(50).f(1, 25).j32(3);  // duration 2.5
    b.u8(1).b(true).b(true).u8(0);                           // zone shape, edge, remove, separate
    // 0x0302 and 1 are the OpenGL values of GL_SRC_ALPHA and GL_ONE, the pair expected to load as
    // ADDITIVE.
    b.j16(0x0302).j16(1).b(false);                           // blend, continuous
    b.j16(1);                                                // time lines
    // One Life line: its type, the two values 1 and 2, a point count of 2, then the points (0, 2)
    // and (100, 2).
    b.j16(TL::Life).f(1).f(2).j32(2).f(0).f(2).f(100).f(2);
    b.u8(0xAB).u8(0xCD);  // trailing bytes are ignored
    return b;
}

TEST(ParticleFileFormat, Version100HoldsTheTreeAndTheRecordsOnly) {
    auto m = load(version100File().v);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->version, 100);
    EXPECT_EQ(m->title, "");
    ASSERT_EQ(m->groups.size(), 1u);
    const auto& g = m->groups.at("g");
    // Each group points back to its manager, so the address must be that of the manager the caller
    // receives, not of one used only during loading.
    EXPECT_EQ(g.manager, m.get());
    EXPECT_EQ(g.position, engine::Vec2(1.5f, -2));
    EXPECT_EQ(g.zOrder, 3);
    EXPECT_EQ(g.pathName, "");
    const auto& l = g.layers.at("l");
    // The file holds just "l"; the full path is put together during loading from the parents'
    // names, joined with backslashes. Records are looked up by the same form.
    EXPECT_EQ(l.fullPath, "g\\l");
    EXPECT_EQ(l.position, engine::Vec2(4, 0.25f));
    EXPECT_EQ(l.zOrder, -1);
    const auto& e = l.emitters.at("e");
    EXPECT_EQ(e.fullPath, "g\\l\\e");
    EXPECT_EQ(e.position, engine::Vec2(5, 6));
    EXPECT_EQ(e.zOrder, 7);
    EXPECT_EQ(e.children.at("n").fullPath, "g\\l\\e\\n");

    const ExtendParticleData* r = m->getParticleDataByNamePath("g\\l\\e");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->note, "note");
    EXPECT_EQ(r->pathName, "path");
    EXPECT_EQ(r->textureName, "tex.png");
    EXPECT_EQ(r->deathGroupName, "death");
    EXPECT_TRUE(r->rotationIsDir);
    EXPECT_FALSE(r->loopForever);
    EXPECT_EQ(r->emitterMode, 1);
    EXPECT_EQ(r->positionType, 2);
    EXPECT_EQ(r->totalParticles, 50);
    EXPECT_FLOAT_EQ(r->duration, 2.5f);
    EXPECT_EQ(r->loopCount, 3);
    EXPECT_EQ(r->zoneShape, 1);
    EXPECT_TRUE(r->zoneEdgeOnly);
    EXPECT_TRUE(r->removeWhenFinished);
    EXPECT_FALSE(r->separateSizeXY);
    // The source factor is kept as the number from the file next to the decoded blend function.
    EXPECT_EQ(r->blendSourceRaw, 0x0302);
    EXPECT_EQ(r->blendFunc, engine::BlendFunc::ADDITIVE);
    EXPECT_FALSE(r->continuousEmission);
    // Looks the line up without letting at() throw when it is missing, so that the assertion below
    // reports the problem.
    const auto* life = r->timeLines.count(TL::Life) ? &r->timeLines.at(TL::Life) : nullptr;
    ASSERT_TRUE(life);
    EXPECT_EQ(life->valueA, 1);
    EXPECT_EQ(life->valueB, 2);
    EXPECT_EQ(life->points.size(), 2u);
    // Fields version 100 does not store keep their defaults.
    ExtendParticleData defaults;
    EXPECT_EQ(r->zoneName, "");
    // Compared with a freshly constructed record instead of a literal, so the check still holds
    // when the default changes.
    EXPECT_EQ(r->colorMode, defaults.colorMode);
    EXPECT_FALSE(r->sameColorPerBurst || r->sameSizePerBurst || r->keepStartSize || r->evenSpread ||
                 r->childInheritsAngle || r->childInheritsSpeed || r->childInheritsColor);
    EXPECT_EQ(r->dynamicTextureName, "");
    EXPECT_TRUE(r->emitterEvents.empty() && r->particleEvents.empty());
    EXPECT_TRUE(m->customZones.empty() && m->clipTextures.empty() && m->dynamicTextures.empty() &&
                m->paths.empty() && m->packs.empty());
    // Both keys are present although the file says nothing about handlers; a loaded manager has
    // entries 0 and 1 from the start.
    EXPECT_EQ(m->eventHandlers.count(0) + m->eventHandlers.count(1), 2u);
}

// A version-106 file by hand with one entry in every section. `huge` names a count to replace
// with the largest value its field holds.
Bytes version106File(const std::string& huge = "") {
    Bytes b;
    // Writes one count in its place and returns the builder for chaining. If the name equals huge,
    // 2147483647 is written instead, while the bytes that follow still describe the original
    // entries, so the count promises far more than the file holds.
    auto c32 = [&](const char* name, int n) -> Bytes& {
        return b.j32(huge == name ? 0x7FFFFFFF : n);
    };
    // The same for counts stored in 16 bits, where the largest value is 32767.
    auto c16 = [&](const char* name, int n) -> Bytes& { return b.j16(huge == name ? 0x7FFF : n); };
    b.j16(106).s("title");
    c32("packs", 1);
    b.s("atlas").s("atlas.png");
    c32("lists", 1);
    b.s("spark");
    c32("rects", 1);
    // Each word packs two 16-bit halves. The upper half of the first is signed and the lower is
    // not: 0xFFFE becomes x = -2, while 0x8001 becomes y = 32769.
    b.j32(0xFFFE8001).j32(0x00200010);  // x -2, y 32769, width 32, height 16
    c32("groups", 1);
    b.s("g").s("").f(0).f(0).j32(0).s("gp");
    c32("layers", 1);
    b.s("l").s("").f(0).f(0).j32(0).s("lp");
    c32("emitters", 1);
    // Emitters have no discarded string after the name, unlike groups and layers, but they do end
    // with a path name in this version.
    b.s("e").f(0).f(0).j32(0).s("ep");
    c32("nested", 0);
    c32("records", 1);
    // Compared with version 100, the pack name is inserted between the texture and the death
    // group, and the zone name is added at the end.
    b.s("").s("g\\l\\e").s("").s("spark").s("atlas").s("").s("zone");
    b.b(false).b(true).u8(0).u8(0).j32(20).f(1).j32(1).u8(2).b(false).b(false).b(false);
    // 1 and 0x0303 are GL_ONE and GL_ONE_MINUS_SRC_ALPHA, which must come out as
    // ALPHA_PREMULTIPLIED.
    b.j16(1).j16(0x0303).b(true);
    b.u8(2);                                                       // colour mode
    // The flags alternate, so a loader that swaps two neighbours or shifts by one fails the
    // checks.
    b.b(true).b(false).b(true).b(false).b(true).b(false).b(true);  // the seven flags
    b.s("anim");
    c32("emitterEvents", 1);
    b.j32(1).f(0).s("g").j32(-5).f(1, 5).s("t2");
    c32("particleEvents", 0);
    c16("timeLines", 1);
    b.j16(TL::MaxCount).f(0).f(0);
    c32("points", 1);
    b.f(0).f(10);
    c16("zones", 1);
    b.s("zone").j16(-4).j16(9);
    c32("zonePoints", 1);
    b.u8(1).u8(0).u8(2).u8(0);  // the word 0x00020001, little-endian
    c16("grids", 1);
    b.s("grid").s("spark").j32(4).j32(2);
    c16("animations", 1);
    // 0xFF is read as a signed byte, which gives mode -1.
    b.s("anim").s("grid").u8(0xFF).b(true);
    c32("frames", 1);
    b.j16(5).j16(3);
    c16("paths", 1);
    b.s("path").f(1).f(2).f(3).f(4).f(5).f(6).b(true).j32(9).u8(30).b(true);
    c32("pathPoints", 1);
    // The ease codes in a path point differ from one another, 3 here and 4, 5 and 6 below, so each
    // ease field can be told from the rest.
    b.u8(1).f(2).f(0).u8(3);
    // Eighteen rising floats fill six three-part vectors. The first must be (0, 1, 2) and the last
    // (15, 16, 17), so a missing or extra float shows at the end.
    for (int i = 0; i < 18; ++i) b.f(i);
    // Rotation starts with a relative flag and an enabled flag. Scale on the next line has the two
    // reversed, which shows that neither is mistaken for the other.
    b.b(true).b(false).u8(4).f(1).f(2).f(3).f(0).f(0).f(0);
    b.b(false).b(true).u8(5).f(2).f(2).f(2).f(0).f(0).f(0);
    // Skew carries four floats, where rotation and scale carry six.
    b.b(true).b(true).u8(6).f(10).f(20).f(1).f(2);
    c16("pathEvents", 1);
    // A path event is laid out differently from an emitter event: no float stands between type and
    // text, and its integer is little-endian. Reading -2 as big-endian would give another number.
    b.j32(0).s("").le32(-2).f(0).s("pop.ogg");
    return b;
}

TEST(ParticleFileFormat, Version106HoldsEverySection) {
    auto m = load(version106File().v);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->title, "title");
    ASSERT_TRUE(m->isPackedDataExist("atlas"));
    const PackedInfo* pack = m->getPackedData("atlas");
    EXPECT_EQ(pack->file, "atlas.png");
    // The size is asserted before the element access below, which would be undefined on an empty
    // vector.
    ASSERT_EQ(pack->frames.at("spark").size(), 1u);
    EXPECT_EQ(pack->frames.at("spark")[0], engine::Rect(-2, 32769, 32, 16));
    EXPECT_EQ(m->groups.at("g").pathName, "gp");
    EXPECT_EQ(m->groups.at("g").layers.at("l").pathName, "lp");
    EXPECT_EQ(m->groups.at("g").layers.at("l").emitters.at("e").pathName, "ep");

    const ExtendParticleData* r = m->getParticleDataByNamePath("g\\l\\e");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->packName, "atlas");
    EXPECT_EQ(r->zoneName, "zone");
    EXPECT_EQ(r->colorMode, 2);
    EXPECT_EQ(r->blendFunc, engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(r->sameColorPerBurst);
    EXPECT_FALSE(r->sameSizePerBurst);
    EXPECT_TRUE(r->keepStartSize);
    EXPECT_FALSE(r->evenSpread);
    EXPECT_TRUE(r->childInheritsAngle);
    EXPECT_FALSE(r->childInheritsSpeed);
    EXPECT_TRUE(r->childInheritsColor);
    EXPECT_EQ(r->dynamicTextureName, "anim");
    ASSERT_EQ(r->emitterEvents.size(), 1u);
    const EventData& e = r->emitterEvents[0];
    EXPECT_EQ(e.type, 1.0f);
    EXPECT_EQ(e.text, "g");
    EXPECT_EQ(e.intValue, -5);
    EXPECT_FLOAT_EQ(e.floatValue, 0.5f);
    EXPECT_EQ(e.text2, "t2");
    EXPECT_TRUE(r->particleEvents.empty());

    const auto& zone = m->customZones.at("zone");
    EXPECT_EQ(zone.anchorX, -4);
    EXPECT_EQ(zone.anchorY, 9);
    EXPECT_EQ(zone.points, std::vector<uint32_t>{0x00020001u});
    const auto& grid = m->clipTextures.at("grid");
    EXPECT_EQ(grid.textureName, "spark");
    EXPECT_EQ(grid.columns, 4);
    EXPECT_EQ(grid.rows, 2);
    const auto& anim = m->dynamicTextures.at("anim");
    EXPECT_EQ(anim.clipName, "grid");
    EXPECT_EQ(anim.mode, -1);
    EXPECT_TRUE(anim.randomStart);
    EXPECT_EQ(anim.frames, (std::vector<std::pair<int, int>>{{5, 3}}));

    const PathData& path = m->paths.at("path");
    EXPECT_EQ(path.offset, engine::Vec3(1, 2, 3));
    EXPECT_EQ(path.offsetVar, engine::Vec3(4, 5, 6));
    EXPECT_TRUE(path.repeatForever);
    EXPECT_EQ(path.repeatCount, 9);
    EXPECT_EQ(path.easeType, EASE_SINE_OUT);
    EXPECT_TRUE(path.redrawEachPass);
    ASSERT_EQ(path.points.size(), 1u);
    const PathPointData& p = path.points[0];
    EXPECT_EQ(p.kind, 1);
    EXPECT_EQ(p.duration, 2);
    EXPECT_EQ(p.easeType, EASE_BACK_OUT);
    EXPECT_EQ(p.position, engine::Vec3(0, 1, 2));
    EXPECT_EQ(p.control2Var, engine::Vec3(15, 16, 17));
    EXPECT_TRUE(p.rotateRelative);
    EXPECT_FALSE(p.rotateEnabled);
    EXPECT_EQ(p.rotateEaseType, EASE_BOUNCE_IN);
    EXPECT_EQ(p.rotateValue, engine::Vec3(1, 2, 3));
    EXPECT_FALSE(p.scaleRelative);
    EXPECT_TRUE(p.scaleEnabled);
    EXPECT_EQ(p.scaleEaseType, EASE_BOUNCE_IN_OUT);
    EXPECT_EQ(p.scaleValue, engine::Vec3(2, 2, 2));
    EXPECT_EQ(p.skewEaseType, EASE_BOUNCE_OUT);
    EXPECT_EQ(p.skewValues[0], 10);
    EXPECT_EQ(p.skewValues[3], 2);
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0].intValue, -2);
    EXPECT_EQ(p.events[0].text2, "pop.ogg");
    // The layout of a path event has no time, so the field is expected to be 0.
    EXPECT_EQ(p.events[0].time, 0);
}

TEST(ParticleFileFormat, EveryVersionKeepsExactlyWhatItHolds) {
    ExtendParticleDataManager full;
    fixtures::fillFullManager(full);
    // Every version is written from the same full manager, so whatever is absent after loading is
    // absent because that version does not store it.
    for (int version = 100; version <= 106; ++version) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(writeParticleFile(full, version, bytes, error)) << error;
        auto m = load(bytes);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->version, version);
        const ExtendParticleData& r = m->emitterData.at("fx\\main\\spark");
        const auto& spark = m->groups.at("fx").layers.at("main").emitters.at("spark");
        EXPECT_EQ(spark.children.at("trail").zOrder, 1);
        EXPECT_EQ(r.totalParticles, 50);
        EXPECT_EQ(r.timeLines.size(), 3u);
        EXPECT_FLOAT_EQ(r.timeLines.at(TL::BurstInterval).points[1].y, 0.3f);

        // Comparing presence with the version number checks both directions: the field must be
        // there from 101 on and must be gone in 100. The checks below work in the same way.
        EXPECT_EQ(!r.zoneName.empty(), version >= 101);
        EXPECT_EQ(r.colorMode == 3, version >= 101);
        EXPECT_EQ(m->customZones.size(), version >= 101 ? 1u : 0u);
        EXPECT_EQ(!r.dynamicTextureName.empty(), version >= 102);
        EXPECT_EQ(r.emitterEvents.size(), version >= 102 ? 2u : 0u);
        EXPECT_EQ(m->clipTextures.size() + m->dynamicTextures.size(), version >= 102 ? 2u : 0u);
        EXPECT_EQ(m->paths.size(), version >= 103 ? 1u : 0u);
        EXPECT_EQ(spark.pathName == "wobble", version >= 103);
        EXPECT_EQ(m->groups.at("fx").pathName == "wobble", version >= 103);
        // Version 103 introduces paths and 104 adds this flag to them. Without the guard, at()
        // would throw for the versions that have no path.
        if (version >= 103) {
            EXPECT_EQ(m->paths.at("wobble").redrawEachPass, version >= 104);
        }
        EXPECT_EQ(m->title == "all effects", version >= 105);
        EXPECT_EQ(r.childInheritsColor && r.evenSpread && r.sameSizePerBurst, version >= 105);
        EXPECT_EQ(m->packs.size(), version >= 106 ? 1u : 0u);
        EXPECT_EQ(r.packName == "atlas", version >= 106);

        // Written again, the loaded contents give the same bytes.
        std::vector<uint8_t> again;
        // Comparing bytes also covers stored fields that have no check of their own above.
        ASSERT_TRUE(writeParticleFile(*m, version, again, error)) << error;
        EXPECT_EQ(again, bytes);
    }
}

TEST(ParticleFileFormat, TheFirstOfDuplicateKeysStays) {
    // Every duplicate differs from its first entry in one value, which shows which of the two was
    // kept. The loader must still read the dropped entry to its end, since otherwise everything
    // after it would be read from the wrong position.
    Bytes b;
    b.j16(106).s("");
    b.j32(1).s("p").s("first.png").j32(2);  // one atlas, two lists named "a"
    // The first list has one rectangle and the second none, so a size of 1 below proves that the
    // later list neither replaced nor cleared the first.
    b.s("a").j32(1).j32(0x00010002).j32(0x00030004);
    b.s("a").j32(0);
    b.j32(3);                                      // groups "g", "g", "h"
    b.s("g").s("").f(1).f(0).j32(0).s("").j32(2);  // layers "l", "l"
    b.s("l").s("").f(1).f(0).j32(0).s("").j32(2);  // emitters "e", "e"
    b.s("e").f(1).f(0).j32(0).s("").j32(0);
    b.s("e").f(2).f(0).j32(0).s("").j32(0);
    b.s("l").s("").f(2).f(0).j32(0).s("").j32(0);
    b.s("g").s("").f(2).f(0).j32(0).s("").j32(0);
    // Group "h" follows the dropped "g" and has to survive: three groups are stored and two
    // remain.
    b.s("h").s("").f(3).f(0).j32(0).s("").j32(0);
    b.j32(2);  // two records "r"
    for (int total : {11, 22}) {
        b.s("").s("r").s("").s("").s("").s("").s("");
        b.b(0).b(1).u8(0).u8(0).j32(total).f(1).j32(1).u8(0).b(0).b(0).b(0).j16(1).j16(1).b(1);
        b.u8(0).b(0).b(0).b(0).b(0).b(0).b(0).b(0).s("").j32(0).j32(0);
        b.j16(2);  // two Life lines
        // Duplicates are tested on two levels here. The first record's lines have y = 11 and y =
        // 99, the second record's 22 and 99, so only first line of first record gives the expected
        // 11.
        b.j16(TL::Life).f(0).f(0).j32(1).f(0).f(total);
        b.j16(TL::Life).f(0).f(0).j32(1).f(0).f(99);
    }
    b.j16(2).s("z").j16(1).j16(0).j32(0).s("z").j16(2).j16(0).j32(0);
    b.j16(2).s("c").s("first").j32(1).j32(1).s("c").s("second").j32(1).j32(1);
    b.j16(2).s("d").s("first").u8(0).b(0).j32(0).s("d").s("second").u8(0).b(0).j32(0);
    b.j16(2);
    for (int repeat : {1, 2}) {
        b.s("w").f(0).f(0).f(0).f(0).f(0).f(0).b(0).j32(repeat).u8(0).b(0).j32(0);
    }
    auto m = load(b.v);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->packs.at("p").frames.at("a").size(), 1u);
    EXPECT_EQ(m->groups.size(), 2u);
    const auto& g = m->groups.at("g");
    EXPECT_EQ(g.position.x, 1);
    EXPECT_EQ(g.layers.size(), 1u);
    EXPECT_EQ(g.layers.at("l").position.x, 1);
    EXPECT_EQ(g.layers.at("l").emitters.at("e").position.x, 1);
    const ExtendParticleData& r = m->emitterData.at("r");
    EXPECT_EQ(r.totalParticles, 11);
    EXPECT_EQ(r.timeLines.at(TL::Life).points[0].y, 11);
    EXPECT_EQ(m->customZones.at("z").anchorX, 1);
    EXPECT_EQ(m->clipTextures.at("c").textureName, "first");
    EXPECT_EQ(m->dynamicTextures.at("d").clipName, "first");
    EXPECT_EQ(m->paths.at("w").repeatCount, 1);
}

TEST(ParticleFileFormat, CountsBelowOneMeanNoEntries) {
    Bytes b;
    // Groups and records have 32-bit counts, the four sections after them 16-bit ones. 0x80000000
    // and 0x8000 are the most negative values of their widths. The file loads as empty, whereas
    // the array readers of InputStream treat a negative count as a failure.
    b.j16(103).j32(-7).j32(0x80000000).j16(-1).j16(-2).j16(0x8000).j16(-1);
    auto m = load(b.v);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->groups.empty() && m->emitterData.empty() && m->paths.empty());
}

TEST(ParticleFileFormat, EveryTruncationIsRefused) {
    ExtendParticleDataManager full;
    fixtures::fillFullManager(full);
    for (int version = 100; version <= 106; ++version) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(writeParticleFile(full, version, bytes, error)) << error;
        // Every proper prefix is tried, from no bytes at all up to one byte short, so a cut may
        // fall inside a number, a string or between two sections.
        for (size_t length = 0; length < bytes.size(); ++length) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
            EXPECT_FALSE(load(cut)) << "version " << version << " cut at " << length;
        }
        // Shows that the refusals above come from the cut and not from the bytes themselves.
        EXPECT_TRUE(load(bytes));
    }
}

TEST(ParticleFileFormat, CountsTheDataCannotHoldAreRefused) {
    // The unchanged file must load first; otherwise every refusal below could have another cause.
    ASSERT_TRUE(load(version106File().v));
    // These names must match the ones used in version106File. A misspelt name would replace no
    // count, and the file would then load and fail the check.
    for (const char* count : {"packs",      "lists",  "rects",   "groups",        "layers",
                              "emitters",   "nested", "records", "emitterEvents", "particleEvents",
                              "timeLines",  "points", "zones",   "zonePoints",    "grids",
                              "animations", "frames", "paths",   "pathPoints",    "pathEvents"}) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(load(version106File(count).v));
    }
}

TEST(ParticleFileFormat, UnknownVersionsAreRefused) {
    for (int version : {0, 99, 107, -1, 0x7FFF}) {
        Bytes b;
        // The rest is an empty version-106 body: a title, three 32-bit counts and four 16-bit
        // ones, all zero. 99 and 107 lie just outside the accepted range.
        b.j16(version).s("").j32(0).j32(0).j32(0).j16(0).j16(0).j16(0).j16(0);
        EXPECT_FALSE(load(b.v)) << version;
    }
}

TEST(ParticleFileFormat, NestingBeyondTheDepthLimitIsRefused) {
    for (int depth : {64, 65}) {
        ExtendParticleDataManager m;
        auto& layer = m.groups["g"].layers["l"];
        auto* level = &layer.emitters["e"];
        // The emitter directly in the layer is level 1, so the loop starts at 1 and adds depth - 1
        // children. Indexing creates each missing child.
        for (int i = 1; i < depth; ++i) level = &level->children["e"];
        std::vector<uint8_t> bytes;
        std::string error;
        // Writing succeeds for both depths, so the limit of 64 is enforced on loading only: 64
        // levels load, 65 do not.
        ASSERT_TRUE(writeParticleFile(m, 106, bytes, error));
        EXPECT_EQ(static_cast<bool>(load(bytes)), depth <= 64) << depth;
    }
}

// The last "ParticleEx/" in the path decides, as the third case shows with two of them. A path
// without that directory gives the file's own directory, and a bare file name gives an empty root.
TEST(ParticleFileFormat, RootPathIsWhatComesBeforeParticleEx) {
    struct Case {
        const char* path;
        const char* root;
    } cases[] = {
        {"ParticleEx/particle.bin", ""},
        {"res/ParticleEx/particle.bin", "res/"},
        {"a/ParticleEx/b/ParticleEx/particle.bin", "a/ParticleEx/b/"},
        {"effects/fx.bin", "effects/"},
        {"fx.bin", ""},
    };
    for (const auto& c : cases) {
        auto m = load(version100File().v, c.path);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->rootPath, c.root) << c.path;
    }
}

TEST(ParticleFileFormat, BlendFactorsOutsideGLFallBackToPremultipliedAlpha) {
    // The second argument is the fallback. A recognised factor such as 0x0306 or 0 ignores it,
    // while -1 and 0x0309 return it unchanged.
    EXPECT_EQ(blendFactorFromStored(0x0306, 1), engine::blend::DST_COLOR);
    EXPECT_EQ(blendFactorFromStored(0, 1), engine::blend::ZERO);
    EXPECT_EQ(blendFactorFromStored(-1, engine::blend::ONE), engine::blend::ONE);
    EXPECT_EQ(blendFactorFromStored(0x0309, engine::blend::ONE_MINUS_SRC_ALPHA),
              engine::blend::ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// Stored floats whose mantissa has more digits than a float holds decode with two roundings;
// the writer must still find a form that gives back exactly the loaded value, or a file loaded
// and written again drifts (a fuzzed file holding the last form moved by one unit per pass).
// The largest mantissa decodes to 2^31, which must be writable too.
TEST(ParticleFileFormat, EveryStoredFloatIsWrittenBackExactly) {
    // Each pair is a decimal exponent and a mantissa, so {1, 15} means 1.5. The smallest 32-bit
    // value is written as a subtraction because 2147483648 does not fit an int literal.
    const std::pair<int, int32_t> forms[] = {
        {11, -352019516},     {15, -820007008}, {28, 1550558230}, {37, -461864239}, {0, 2147483647},
        {0, -2147483647 - 1}, {38, 2147483647}, {1, 15},          {0, 0},           {38, 16678656},
    };
    for (const auto& [exponent, mantissa] : forms) {
        SCOPED_TRACE(std::to_string(exponent) + " " + std::to_string(mantissa));
        Bytes b;
        // The smallest version-100 file that carries a float: one group whose x is the form under
        // test, without layers or records.
        b.j16(100).j32(1).s("g").s("").f(exponent, mantissa).f(0).j32(0).j32(0).j32(0);
        auto first = load(b.v);
        ASSERT_TRUE(first);  // the form itself is always readable
        const float stored = first->groups.at("g").position.x;

        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(writeParticleFile(*first, 100, bytes, error)) << error;
        auto again = load(bytes);
        // Compared with == on purpose, since a tolerance would hide a drift of one unit. The test
        // of again comes first so that a refused load counts as a failure instead of being
        // dereferenced.
        EXPECT_TRUE(again && again->groups.at("g").position.x == stored);
    }
}
