/*
 * Reads one effect file front to back into the tables of an ExtendParticleDataManager. load() runs
 * the sections in file order, and the version from the header decides which sections and fields
 * exist. Lists follow one pattern: read a count, let countFits() check it against the bytes left,
 * read the entries, then let ok() turn the stream's sticky failure into a logged error. `failed`
 * and `section` are shared by all the steps, so the first error is logged with its section and
 * later ones stay silent. Entries stored before an error remain in the manager.
 */
#include "game/particle/ParticleFileLoader.h"

#include "engine/base/Log.h"
#include "game/particle/InputStream.h"

namespace {

// Smallest number of bytes of each kind of entry, to refuse counts the data cannot hold.
constexpr size_t kStringBytes = 2, kFloatBytes = 5;
// These sizes are minimums: a string counts as its 2-byte length alone and a nested list as its
// count, so an event needs 4 + 5 + 2 + 4 + 5 + 2 = 22 bytes. A sum above the real minimum would
// make countFits() refuse good files, so each must change together with its reader.
constexpr size_t kEventBytes = 4 + kFloatBytes + kStringBytes + 4 + kFloatBytes + kStringBytes;
constexpr size_t kPathEventBytes = 4 + kStringBytes + 4 + kFloatBytes + kStringBytes;
constexpr size_t kTimeLineBytes = 2 + 2 * kFloatBytes + 4;
constexpr size_t kPointBytes = 2 * kFloatBytes;
constexpr size_t kPackBytes = 2 * kStringBytes + 4;
constexpr size_t kFrameListBytes = kStringBytes + 4;
constexpr size_t kRectBytes = 8;
constexpr size_t kZoneBytes = kStringBytes + 2 + 2 + 4;
constexpr size_t kGridBytes = 2 * kStringBytes + 4 + 4;
constexpr size_t kAnimationBytes = 2 * kStringBytes + 1 + 1 + 4;
constexpr size_t kAnimationFrameBytes = 4;
// The 18 floats are the six vectors for position and control points; the doubled term is rotation
// and scale, each three bytes and two vectors; skew and the event count close the sum. The total
// is 193 bytes.
constexpr size_t kPathPointBytes = 1 + 2 * kFloatBytes + 1 + 18 * kFloatBytes +
                                   2 * (3 + 6 * kFloatBytes) + 3 + 4 * kFloatBytes + 2;

// 22 bytes before version 103 and 24 from then on, when pathName adds its length. The last 4 are
// the count of the layers or emitters below.
size_t groupOrLayerBytes(int version) {
    return 2 * kStringBytes + 2 * kFloatBytes + 4 + (version >= 103 ? kStringBytes : 0) + 4;
}

size_t emitterBytes(int version) {
    return kStringBytes + 2 * kFloatBytes + 4 + (version >= 103 ? kStringBytes : 0) + 4;
}

// Adds up what readRecord() reads when all strings and lists are empty: 38 bytes below version
// 101, 60 at version 106. The version tests must match the ones there.
size_t recordBytes(int version) {
    size_t n = 5 * kStringBytes + 4 + 4 + kFloatBytes + 4 + 4 + 4 + 1 + 2;
    if (version >= 106) n += kStringBytes;
    if (version >= 101) n += kStringBytes + 1;
    if (version >= 105) n += 7;
    if (version >= 102) n += kStringBytes + 4 + 4;
    return n;
}

size_t pathBytes(int version) {
    return kStringBytes + 6 * kFloatBytes + 1 + 4 + 1 + (version >= 104 ? 1 : 0) + 4;
}

engine::Vec3 readVec3(InputStream& in) {
    float x = in.ReadJFloat();
    float y = in.ReadJFloat();
    float z = in.ReadJFloat();
    return {x, y, z};
}

// A rectangle packed in two words: x and width in the high halves (signed), y and height in the
// low halves (unsigned).
engine::Rect readPackedRect(InputStream& in) {
    // Held unsigned so that the shifts bring in zeros; the int16_t cast then restores the sign.
    // 0xFFFE0010 gives x = -2 and y = 16.
    auto first = static_cast<uint32_t>(in.ReadJInt32());
    auto second = static_cast<uint32_t>(in.ReadJInt32());
    return {static_cast<float>(static_cast<int16_t>(first >> 16)),
            static_cast<float>(first & 0xFFFF),
            static_cast<float>(static_cast<int16_t>(second >> 16)),
            static_cast<float>(second & 0xFFFF)};
}

}  // namespace

ParticleFileLoader::ParticleFileLoader(InputStream& in, ExtendParticleDataManager& manager,
                                       std::string fileName)
    : in(in), manager(manager), fileName(std::move(fileName)) {}

// Returns false so that callers can end with `return fail(...)`. The byte logged is where the
// cursor stands when the error is noticed, which can be past the field at fault.
bool ParticleFileLoader::fail(const std::string& what) {
    if (!failed)
        engine::log("%s: %s: %s (at byte %zu)", fileName.c_str(), section, what.c_str(), in.tell());
    failed = true;
    return false;
}

// Readers give zeros once the data has ended, so a whole entry can be read unchecked and one call
// here, before the entry is stored, catches a failure in any of its fields.
bool ParticleFileLoader::ok(const char* what) {
    if (failed) return false;
    if (in.hasFailed()) return fail(std::string("data ends inside ") + what);
    return true;
}

bool ParticleFileLoader::countFits(int64_t count, size_t minBytesEach, const char* what) {
    // The message is only put together when the data did end (this runs for every list).
    if (failed) return false;
    // Must come before canHold(): a count that could not be read is 0, which would pass as an
    // empty list.
    if (in.hasFailed()) return fail(std::string("data ends inside the ") + what + " count");
    // Two events need at least 44 bytes, so with 30 left a count of 2 is refused before anything
    // is reserved for it. Zero and negative counts pass, and the loops then run no times.
    if (in.canHold(count, minBytesEach)) return true;
    return fail(std::string(what) + " count " + std::to_string(count) + " is more than the " +
                std::to_string(in.remaining()) + " bytes left can hold");
}

// The order of the calls is the layout of the file; a section skipped or swapped would leave the
// next one reading the wrong bytes. A version 101 file, for example, has only the header, tree,
// records and zones.
bool ParticleFileLoader::load() {
    if (in.invalid()) return fail("the file is empty or could not be read");
    if (!readHeader()) return false;
    if (version >= 106 && !readPacks()) return false;
    if (!readTree() || !readRecords()) return false;
    if (version >= 101 && !readZones()) return false;
    if (version >= 102 && (!readGrids() || !readAnimations())) return false;
    if (version >= 103 && !readPaths()) return false;
    return true;
}

bool ParticleFileLoader::readHeader() {
    section = "header";
    version = in.ReadJInt16();
    if (!ok("the version")) return false;
    if (version < ExtendParticleDataManager::kOldestVersion ||
        version > ExtendParticleDataManager::kNewestVersion)
        return fail("unknown format version " + std::to_string(version));
    manager.version = version;
    if (version >= 105) manager.title = in.ReadStringUTF8();
    return ok("the title");
}

bool ParticleFileLoader::readPacks() {
    section = "texture atlases";
    int32_t count = in.ReadJInt32();
    if (!countFits(count, kPackBytes, "atlas")) return false;
    for (int32_t i = 0; i < count; ++i) {
        PackedInfo pack;
        pack.name = in.ReadStringUTF8();
        pack.file = in.ReadStringUTF8();
        int32_t lists = in.ReadJInt32();
        if (!countFits(lists, kFrameListBytes, "frame list")) return false;
        for (int32_t l = 0; l < lists; ++l) {
            std::string listName = in.ReadStringUTF8();
            int32_t rects = in.ReadJInt32();
            if (!countFits(rects, kRectBytes, "rectangle")) return false;
            std::vector<engine::Rect> frames;
            // A negative count passes countFits(), and cast to size_t it would ask for a huge
            // block; max() turns it into 0. The other reserve and resize calls are guarded the
            // same way.
            frames.reserve(static_cast<size_t>(std::max(rects, 0)));
            for (int32_t r = 0; r < rects; ++r) frames.push_back(readPackedRect(in));
            pack.frames.emplace(std::move(listName), std::move(frames));
        }
        if (!ok("an atlas")) return false;
        // The key is copied out first because the next line moves the whole atlas, its name
        // included.
        std::string key = pack.name;
        manager.packs.emplace(std::move(key), std::move(pack));
    }
    return true;
}

// Groups and layers are read here in plain loops, emitters by readEmitterList() because they nest.
// A group is stored only after its whole subtree has been read, so an error leaves out the group
// it falls in while earlier ones stay.
bool ParticleFileLoader::readTree() {
    section = "effect tree";
    int32_t count = in.ReadJInt32();
    if (!countFits(count, groupOrLayerBytes(version), "group")) return false;
    for (int32_t i = 0; i < count; ++i) {
        ParticleGroupEditorData group;
        group.manager = &manager;
        group.name = in.ReadStringUTF8();
        in.ReadStringUTF8();  // not used
        group.position.x = in.ReadJFloat();
        group.position.y = in.ReadJFloat();
        group.zOrder = in.ReadJInt32();
        if (version >= 103) group.pathName = in.ReadStringUTF8();
        int32_t layers = in.ReadJInt32();
        if (!countFits(layers, groupOrLayerBytes(version), "layer")) return false;
        for (int32_t l = 0; l < layers; ++l) {
            ParticleLayerEditorData layer;
            layer.manager = &manager;
            layer.name = in.ReadStringUTF8();
            in.ReadStringUTF8();  // not used
            layer.position.x = in.ReadJFloat();
            layer.position.y = in.ReadJFloat();
            layer.zOrder = in.ReadJInt32();
            if (version >= 103) layer.pathName = in.ReadStringUTF8();
            layer.fullPath = group.name + "\\" + layer.name;
            if (!ok("a layer") || !readEmitterList(layer.emitters, layer.fullPath, 1)) return false;
            std::string key = layer.name;
            // If two layers of a group share a name, emplace keeps the first and drops the second,
            // whose bytes have been read all the same.
            group.layers.emplace(std::move(key), std::move(layer));
        }
        std::string key = group.name;
        manager.groups.emplace(std::move(key), std::move(group));
    }
    return true;
}

// Reads one list of emitters and, by calling itself, the list nested in each. Every emitter
// carries a count of its own, so a branch ends at a count of 0. `parentPath` grows by one name per
// level: "group\layer" becomes "group\layer\emitter".
bool ParticleFileLoader::readEmitterList(std::map<std::string, ParticleEmitterEditorData>& into,
                                         const std::string& parentPath, int depth) {
    int32_t count = in.ReadJInt32();
    if (!countFits(count, emitterBytes(version), "emitter")) return false;
    // Bounds the recursion, and so the stack, whatever the file holds. An empty list one level
    // past the limit is accepted, because the deepest allowed emitter still has its count.
    if (count > 0 && depth > kMaxEmitterDepth)
        return fail("emitters nested more than " + std::to_string(kMaxEmitterDepth) + " deep");
    for (int32_t i = 0; i < count; ++i) {
        ParticleEmitterEditorData emitter;
        emitter.manager = &manager;
        emitter.name = in.ReadStringUTF8();
        emitter.position.x = in.ReadJFloat();
        emitter.position.y = in.ReadJFloat();
        emitter.zOrder = in.ReadJInt32();
        if (version >= 103) emitter.pathName = in.ReadStringUTF8();
        emitter.fullPath = parentPath + "\\" + emitter.name;
        if (!ok("an emitter") || !readEmitterList(emitter.children, emitter.fullPath, depth + 1))
            return false;
        std::string key = emitter.name;
        into.emplace(std::move(key), std::move(emitter));
    }
    return true;
}

bool ParticleFileLoader::readRecords() {
    section = "emitter records";
    int32_t count = in.ReadJInt32();
    if (!countFits(count, recordBytes(version), "record")) return false;
    for (int32_t i = 0; i < count; ++i) {
        ExtendParticleData record;
        // Returns nothing and may stop in the middle of a record; the two checks below keep such a
        // partial record from being stored.
        readRecord(record);
        if (failed) return false;
        if (!ok("a record")) return false;
        std::string key = record.namePath;
        manager.emitterData.emplace(std::move(key), std::move(record));
    }
    return true;
}

// The fields must be read in exactly this order. Later versions put theirs inside the record, not
// at its end: a version 103 file has zoneName, colorMode, dynamicTextureName and the two event
// lists, but neither packName nor the seven flags of version 105.
void ParticleFileLoader::readRecord(ExtendParticleData& r) {
    r.note = in.ReadStringUTF8();
    r.namePath = in.ReadStringUTF8();
    r.pathName = in.ReadStringUTF8();
    r.textureName = in.ReadStringUTF8();
    if (version >= 106) r.packName = in.ReadStringUTF8();
    r.deathGroupName = in.ReadStringUTF8();
    if (version >= 101) r.zoneName = in.ReadStringUTF8();
    r.rotationIsDir = in.ReadBool();
    r.loopForever = in.ReadBool();
    r.emitterMode = in.ReadInt8();
    r.positionType = in.ReadInt8();
    r.totalParticles = in.ReadJInt32();
    r.duration = in.ReadJFloat();
    r.loopCount = in.ReadJInt32();
    r.zoneShape = in.ReadInt8();
    r.zoneEdgeOnly = in.ReadBool();
    r.removeWhenFinished = in.ReadBool();
    r.separateSizeXY = in.ReadBool();
    r.blendSourceRaw = in.ReadJInt16();
    r.blendDestinationRaw = in.ReadJInt16();
    r.blendFunc = {
        blendFactorFromStored(r.blendSourceRaw, engine::blend::ONE),
        blendFactorFromStored(r.blendDestinationRaw, engine::blend::ONE_MINUS_SRC_ALPHA)};
    r.continuousEmission = in.ReadBool();
    if (version >= 101) {
        r.colorMode = in.ReadInt8();
        if (version >= 105) {
            r.sameColorPerBurst = in.ReadBool();
            r.sameSizePerBurst = in.ReadBool();
            r.keepStartSize = in.ReadBool();
            r.evenSpread = in.ReadBool();
            r.childInheritsAngle = in.ReadBool();
            r.childInheritsSpeed = in.ReadBool();
            r.childInheritsColor = in.ReadBool();
        }
        if (version >= 102) {
            r.dynamicTextureName = in.ReadStringUTF8();
            if (!readEvents(r.emitterEvents) || !readEvents(r.particleEvents)) return;
        }
    }
    int16_t lines = in.ReadJInt16();
    if (!countFits(lines, kTimeLineBytes, "time line")) return;
    for (int l = 0; l < lines; ++l) {
        int type = in.ReadJInt16();
        ExtendParticleData::TimeLine line;
        line.valueA = in.ReadJFloat();
        line.valueB = in.ReadJFloat();
        int32_t points = in.ReadJInt32();
        if (!countFits(points, kPointBytes, "time-line point")) return;
        line.points.reserve(static_cast<size_t>(std::max(points, 0)));
        for (int32_t p = 0; p < points; ++p) {
            // Read into locals first: as arguments of emplace_back the two calls could run in
            // either order and swap x and y.
            float x = in.ReadJFloat();
            float y = in.ReadJFloat();
            line.points.emplace_back(x, y);
        }
        r.timeLines.emplace(static_cast<ExtendParticleData::TimeLineType>(type), std::move(line));
    }
}

// Serves both the emitter and the particle events of a record. The type is read as an integer and
// held as a float, which is exact up to 2^24.
bool ParticleFileLoader::readEvents(std::vector<EventData>& into) {
    int32_t count = in.ReadJInt32();
    if (!countFits(count, kEventBytes, "event")) return false;
    for (int32_t i = 0; i < count; ++i) {
        EventData e;
        e.type = static_cast<float>(in.ReadJInt32());
        e.time = in.ReadJFloat();
        e.text = in.ReadStringUTF8();
        e.intValue = in.ReadJInt32();
        e.floatValue = in.ReadJFloat();
        e.text2 = in.ReadStringUTF8();
        into.push_back(std::move(e));
    }
    return ok("an event");
}

bool ParticleFileLoader::readZones() {
    section = "custom zones";
    int16_t count = in.ReadJInt16();
    if (!countFits(count, kZoneBytes, "zone")) return false;
    for (int i = 0; i < count; ++i) {
        ParticleCustomCreateZoneData zone;
        zone.name = in.ReadStringUTF8();
        zone.anchorX = in.ReadJInt16();
        zone.anchorY = in.ReadJInt16();
        int32_t points = in.ReadJInt32();
        // Each point is one 4-byte word and is stored packed; nothing here takes it apart.
        if (!countFits(points, 4, "zone point")) return false;
        zone.points.reserve(static_cast<size_t>(std::max(points, 0)));
        // The words are stored in the file's one little-endian field.
        for (int32_t p = 0; p < points; ++p)
            zone.points.push_back(static_cast<uint32_t>(in.ReadInt32()));
        if (!ok("a zone")) return false;
        std::string key = zone.name;
        manager.customZones.emplace(std::move(key), std::move(zone));
    }
    return true;
}

bool ParticleFileLoader::readGrids() {
    section = "sprite-sheet grids";
    int16_t count = in.ReadJInt16();
    if (!countFits(count, kGridBytes, "grid")) return false;
    for (int i = 0; i < count; ++i) {
        ParticleClipTextureData grid;
        grid.name = in.ReadStringUTF8();
        grid.textureName = in.ReadStringUTF8();
        grid.columns = in.ReadJInt32();
        grid.rows = in.ReadJInt32();
        // A grid has no nested list, so this one check covers all four fields before it is stored.
        if (!ok("a grid")) return false;
        std::string key = grid.name;
        manager.clipTextures.emplace(std::move(key), std::move(grid));
    }
    return true;
}

bool ParticleFileLoader::readAnimations() {
    section = "frame animations";
    int16_t count = in.ReadJInt16();
    if (!countFits(count, kAnimationBytes, "animation")) return false;
    for (int i = 0; i < count; ++i) {
        ParticleDynamicTextrueData animation;
        animation.name = in.ReadStringUTF8();
        animation.clipName = in.ReadStringUTF8();
        animation.mode = in.ReadInt8();
        animation.randomStart = in.ReadBool();
        int32_t frames = in.ReadJInt32();
        if (!countFits(frames, kAnimationFrameBytes, "animation frame")) return false;
        animation.frames.reserve(static_cast<size_t>(std::max(frames, 0)));
        for (int32_t f = 0; f < frames; ++f) {
            int cell = in.ReadJInt16();
            int hold = in.ReadJInt16();
            animation.frames.emplace_back(cell, hold);
        }
        if (!ok("an animation")) return false;
        std::string key = animation.name;
        manager.dynamicTextures.emplace(std::move(key), std::move(animation));
    }
    return true;
}

bool ParticleFileLoader::readPaths() {
    section = "motion paths";
    int16_t count = in.ReadJInt16();
    if (!countFits(count, pathBytes(version), "path")) return false;
    for (int i = 0; i < count; ++i) {
        PathData path;
        path.name = in.ReadStringUTF8();
        path.offset = readVec3(in);
        path.offsetVar = readVec3(in);
        path.repeatForever = in.ReadBool();
        path.repeatCount = in.ReadJInt32();
        path.easeType = static_cast<EaseType>(in.ReadInt8());
        if (version >= 104) path.redrawEachPass = in.ReadBool();
        int32_t points = in.ReadJInt32();
        if (!countFits(points, kPathPointBytes, "path point")) return false;
        // Creates all the points first and fills them in place. At 193 bytes or more each in the
        // file, the check above keeps their number in proportion to the data left.
        path.points.resize(static_cast<size_t>(std::max(points, 0)));
        for (auto& point : path.points)
            if (!readPathPoint(point)) return false;
        if (!ok("a path")) return false;
        std::string key = path.name;
        manager.paths.emplace(std::move(key), std::move(path));
    }
    return true;
}

bool ParticleFileLoader::readPathPoint(PathPointData& p) {
    p.kind = in.ReadInt8();
    p.duration = in.ReadJFloat();
    p.durationVar = in.ReadJFloat();
    p.easeType = static_cast<EaseType>(in.ReadInt8());
    p.position = readVec3(in);
    p.positionVar = readVec3(in);
    p.control1 = readVec3(in);
    p.control1Var = readVec3(in);
    p.control2 = readVec3(in);
    p.control2Var = readVec3(in);
    p.rotateRelative = in.ReadBool();
    p.rotateEnabled = in.ReadBool();
    p.rotateEaseType = static_cast<EaseType>(in.ReadInt8());
    p.rotateValue = readVec3(in);
    p.rotateValueVar = readVec3(in);
    p.scaleRelative = in.ReadBool();
    p.scaleEnabled = in.ReadBool();
    p.scaleEaseType = static_cast<EaseType>(in.ReadInt8());
    p.scaleValue = readVec3(in);
    p.scaleValueVar = readVec3(in);
    p.skewRelative = in.ReadBool();
    p.skewEnabled = in.ReadBool();
    p.skewEaseType = static_cast<EaseType>(in.ReadInt8());
    for (float& v : p.skewValues) v = in.ReadJFloat();
    // readEvents() cannot serve here: this count is 16 bits wide, and these events have no time
    // field, so `time` keeps its default.
    int16_t events = in.ReadJInt16();
    if (!countFits(events, kPathEventBytes, "path-point event")) return false;
    for (int e = 0; e < events; ++e) {
        EventData event;
        event.type = static_cast<float>(in.ReadJInt32());
        event.text = in.ReadStringUTF8();
        event.intValue = in.ReadInt32();  // little-endian, unlike every other integer of the file
        event.floatValue = in.ReadJFloat();
        event.text2 = in.ReadStringUTF8();
        p.events.push_back(std::move(event));
    }
    return ok("a path point");
}
