/*
 * Turns in-memory effect data into one byte buffer in a single forward pass. writeParticleFile
 * checks the version, then runs a Writer, which walks the manager's containers and appends their
 * fields to one OutputStream. The version gates sections and fields, so the order of the write
 * calls is the file layout. A value that does not fit is noted in the stream while the walk goes
 * on, and the caller's buffer is replaced only after a walk without failures.
 */
#include "game/particle/ParticleFileWriter.h"

#include <cmath>

#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/OutputStream.h"

namespace {

// Good for one run: nothing clears `out`, so a second write() would append a second file behind
// the first. The manager is held by reference and must outlive the Writer.
class Writer {
  public:
    Writer(const ExtendParticleDataManager& manager, int version) : m(manager), version(version) {}

    // The version goes first because the presence of the later parts depends on it. Sections are
    // not in order of version number: 106 puts the title and atlases ahead of the tree, while 101
    // goes straight from the version to the tree and adds zones after the records.
    void write() {
        out.WriteJInt16(version);
        if (version >= 105) out.WriteStringUTF8(m.title);
        if (version >= 106) writePacks();
        writeTree();
        writeRecords();
        if (version >= 101) writeZones();
        if (version >= 102) {
            writeGrids();
            writeAnimations();
        }
        if (version >= 103) writePaths();
    }

    OutputStream out;

  private:
    // Pixel numbers are whole; a fractional one is rounded to the nearest.
    static int pixel(float v) { return static_cast<int>(std::lround(v)); }

    // Packs a signed `high` and an unsigned `low` into one word: (-1, 5) becomes 0xFFFF0005. A
    // pair out of range is still written, cut to 16 bits each, but the failure noted here makes
    // writeParticleFile refuse the result.
    void writeHalves(int high, int low, const char* what) {
        if (high < -32768 || high > 32767 || low < 0 || low > 65535)
            out.fail(std::string(what) + " (" + std::to_string(high) + ", " + std::to_string(low) +
                     ") does not fit its 16-bit halves");
        out.WriteJUInt32((static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) |
                         static_cast<uint16_t>(low));
    }

    void writeVec3(const engine::Vec3& v) {
        out.WriteJFloat(v.x);
        out.WriteJFloat(v.y);
        out.WriteJFloat(v.z);
    }

    void writePacks() {
        out.WriteJCount32(m.packs.size(), "atlases");
        for (const auto& [name, pack] : m.packs) {
            out.WriteStringUTF8(name);
            out.WriteStringUTF8(pack.file);
            out.WriteJCount32(pack.frames.size(), "frame lists");
            for (const auto& [listName, rects] : pack.frames) {
                out.WriteStringUTF8(listName);
                out.WriteJCount32(rects.size(), "rectangles");
                for (const auto& r : rects) {
                    // A negative x is accepted but a negative y fails, as only the upper half is
                    // signed. The range check sees the rounded number: an x of 32767.4 passes as
                    // 32767, while 32767.5 becomes 32768 and fails.
                    writeHalves(pixel(r.origin.x), pixel(r.origin.y), "atlas rectangle origin");
                    writeHalves(pixel(r.size.width), pixel(r.size.height), "atlas rectangle size");
                }
            }
        }
    }

    void writeTree() {
        out.WriteJCount32(m.groups.size(), "groups");
        for (const auto& [name, group] : m.groups) {
            out.WriteStringUTF8(name);
            out.WriteStringUTF8("");
            out.WriteJFloat(group.position.x);
            out.WriteJFloat(group.position.y);
            out.WriteJInt32(group.zOrder);
            if (version >= 103) out.WriteStringUTF8(group.pathName);
            out.WriteJCount32(group.layers.size(), "layers");
            for (const auto& [layerName, layer] : group.layers) {
                out.WriteStringUTF8(layerName);
                out.WriteStringUTF8("");
                out.WriteJFloat(layer.position.x);
                out.WriteJFloat(layer.position.y);
                out.WriteJInt32(layer.zOrder);
                if (version >= 103) out.WriteStringUTF8(layer.pathName);
                writeEmitters(layer.emitters);
            }
        }
    }

    // Depth first: an emitter's own fields come before its children. For A holding B the stream
    // has 1, A's fields, 1, B's fields, 0. The recursion ends at an emitter with an empty map,
    // which still writes its zero count.
    void writeEmitters(const std::map<std::string, ParticleEmitterEditorData>& emitters) {
        out.WriteJCount32(emitters.size(), "emitters");
        for (const auto& [name, emitter] : emitters) {
            out.WriteStringUTF8(name);
            out.WriteJFloat(emitter.position.x);
            out.WriteJFloat(emitter.position.y);
            out.WriteJInt32(emitter.zOrder);
            if (version >= 103) out.WriteStringUTF8(emitter.pathName);
            writeEmitters(emitter.children);
        }
    }

    void writeEvents(const std::vector<EventData>& events) {
        out.WriteJCount32(events.size(), "events");
        for (const auto& e : events) {
            out.WriteJInt32(static_cast<int32_t>(e.type));
            out.WriteJFloat(e.time);
            out.WriteStringUTF8(e.text);
            out.WriteJInt32(e.intValue);
            out.WriteJFloat(e.floatValue);
            out.WriteStringUTF8(e.text2);
        }
    }

    // Records form a flat list, so each carries its map key, written second, after the note.
    void writeRecords() {
        out.WriteJCount32(m.emitterData.size(), "emitter records");
        for (const auto& [namePath, r] : m.emitterData) {
            out.WriteStringUTF8(r.note);
            out.WriteStringUTF8(namePath);
            out.WriteStringUTF8(r.pathName);
            out.WriteStringUTF8(r.textureName);
            if (version >= 106) out.WriteStringUTF8(r.packName);
            out.WriteStringUTF8(r.deathGroupName);
            if (version >= 101) out.WriteStringUTF8(r.zoneName);
            out.WriteBool(r.rotationIsDir);
            out.WriteBool(r.loopForever);
            out.WriteInt8(r.emitterMode);
            out.WriteInt8(r.positionType);
            out.WriteJInt32(r.totalParticles);
            out.WriteJFloat(r.duration);
            out.WriteJInt32(r.loopCount);
            out.WriteInt8(r.zoneShape);
            out.WriteBool(r.zoneEdgeOnly);
            out.WriteBool(r.removeWhenFinished);
            out.WriteBool(r.separateSizeXY);
            out.WriteJInt16(r.blendSourceRaw);
            out.WriteJInt16(r.blendDestinationRaw);
            out.WriteBool(r.continuousEmission);
            // The gates nest, and the 105 flags sit in the middle. Version 103 writes colorMode,
            // then the dynamic texture name and both event lists; version 105 puts seven flags
            // between them. A version below 101 goes straight on to the time lines.
            if (version >= 101) {
                out.WriteInt8(r.colorMode);
                if (version >= 105) {
                    out.WriteBool(r.sameColorPerBurst);
                    out.WriteBool(r.sameSizePerBurst);
                    out.WriteBool(r.keepStartSize);
                    out.WriteBool(r.evenSpread);
                    out.WriteBool(r.childInheritsAngle);
                    out.WriteBool(r.childInheritsSpeed);
                    out.WriteBool(r.childInheritsColor);
                }
                if (version >= 102) {
                    out.WriteStringUTF8(r.dynamicTextureName);
                    writeEvents(r.emitterEvents);
                    writeEvents(r.particleEvents);
                }
            }
            out.WriteJCount16(r.timeLines.size(), "time lines");
            for (const auto& [type, line] : r.timeLines) {
                out.WriteJInt16(type);
                out.WriteJFloat(line.valueA);
                out.WriteJFloat(line.valueB);
                out.WriteJCount32(line.points.size(), "time-line points");
                for (const auto& p : line.points) {
                    out.WriteJFloat(p.x);
                    out.WriteJFloat(p.y);
                }
            }
        }
    }

    void writeZones() {
        out.WriteJCount16(m.customZones.size(), "custom zones");
        for (const auto& [name, zone] : m.customZones) {
            out.WriteStringUTF8(name);
            // Rounding loses the fraction for good: an anchor of 10.4 comes back as 10.
            out.WriteJInt16(pixel(zone.anchorX));
            out.WriteJInt16(pixel(zone.anchorY));
            out.WriteJCount32(zone.points.size(), "zone points");
            // Each point is already one 32-bit word; the cast changes its type and keeps its bits.
            for (uint32_t word : zone.points) out.WriteInt32(static_cast<int32_t>(word));
        }
    }

    void writeGrids() {
        out.WriteJCount16(m.clipTextures.size(), "sprite-sheet grids");
        for (const auto& [name, grid] : m.clipTextures) {
            out.WriteStringUTF8(name);
            out.WriteStringUTF8(grid.textureName);
            out.WriteJInt32(grid.columns);
            out.WriteJInt32(grid.rows);
        }
    }

    // Has no version check of its own: like writeGrids, it relies on write() calling it from
    // version 102 on.
    void writeAnimations() {
        out.WriteJCount16(m.dynamicTextures.size(), "frame animations");
        for (const auto& [name, animation] : m.dynamicTextures) {
            out.WriteStringUTF8(name);
            out.WriteStringUTF8(animation.clipName);
            out.WriteInt8(animation.mode);
            out.WriteBool(animation.randomStart);
            out.WriteJCount32(animation.frames.size(), "animation frames");
            for (const auto& [cell, hold] : animation.frames) {
                out.WriteJInt16(cell);
                out.WriteJInt16(hold);
            }
        }
    }

    void writePaths() {
        out.WriteJCount16(m.paths.size(), "motion paths");
        for (const auto& [name, path] : m.paths) {
            out.WriteStringUTF8(name);
            writeVec3(path.offset);
            writeVec3(path.offsetVar);
            out.WriteBool(path.repeatForever);
            out.WriteJInt32(path.repeatCount);
            out.WriteInt8(path.easeType);
            // A 103 file has no such byte and goes from easeType straight to the point count.
            if (version >= 104) out.WriteBool(path.redrawEachPass);
            out.WriteJCount32(path.points.size(), "path points");
            for (const auto& p : path.points) writePathPoint(p);
        }
    }

    // Nothing is skipped for a point's kind or for a cleared enabled flag, so the fields keep
    // their places whatever those say.
    void writePathPoint(const PathPointData& p) {
        out.WriteInt8(p.kind);
        out.WriteJFloat(p.duration);
        out.WriteJFloat(p.durationVar);
        out.WriteInt8(p.easeType);
        // The order of this list is the file order: each vector is followed by its Var partner,
        // six vectors and so 18 floats.
        for (const auto* v : {&p.position, &p.positionVar, &p.control1, &p.control1Var, &p.control2,
                              &p.control2Var})
            writeVec3(*v);
        out.WriteBool(p.rotateRelative);
        out.WriteBool(p.rotateEnabled);
        out.WriteInt8(p.rotateEaseType);
        writeVec3(p.rotateValue);
        writeVec3(p.rotateValueVar);
        out.WriteBool(p.scaleRelative);
        out.WriteBool(p.scaleEnabled);
        out.WriteInt8(p.scaleEaseType);
        writeVec3(p.scaleValue);
        writeVec3(p.scaleValueVar);
        out.WriteBool(p.skewRelative);
        out.WriteBool(p.skewEnabled);
        out.WriteInt8(p.skewEaseType);
        // No count goes ahead of these floats, so the length of skewValues is itself part of the
        // layout.
        for (float v : p.skewValues) out.WriteJFloat(v);
        out.WriteJCount16(p.events.size(), "path-point events");
        // writeEvents cannot be reused here: these events have no time, and intValue goes through
        // WriteInt32 instead of WriteJInt32.
        for (const auto& e : p.events) {
            out.WriteJInt32(static_cast<int32_t>(e.type));
            out.WriteStringUTF8(e.text);
            out.WriteInt32(e.intValue);
            out.WriteJFloat(e.floatValue);
            out.WriteStringUTF8(e.text2);
        }
    }

    const ExtendParticleDataManager& m;
    int version;
};

}  // namespace

// On failure `error` is set and `bytes` keeps what it held; on success `bytes` is replaced and
// `error` is left alone, so callers must go by the return value.
bool writeParticleFile(const ExtendParticleDataManager& manager, int version,
                       std::vector<uint8_t>& bytes, std::string& error) {
    // Both ends of the range are accepted. The gates in Writer only test for a minimum, so without
    // this check a number above the newest would simply get all sections.
    if (version < ExtendParticleDataManager::kOldestVersion ||
        version > ExtendParticleDataManager::kNewestVersion) {
        error = "unknown format version " + std::to_string(version);
        return false;
    }
    Writer writer(manager, version);
    writer.write();
    // Failures surface only here, since the write methods return nothing and run on after a bad
    // value.
    if (writer.out.hasFailed()) {
        error = writer.out.getError();
        return false;
    }
    bytes = writer.out.takeBytes();
    return true;
}
