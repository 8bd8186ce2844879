// Manager to description: every field written out, maps in their (sorted) order.
#include <rapidjson/document.h>

#include <cstdlib>

#include "game/particle/ExtendParticleDataManager.h"
#include "tools/zvfx/EffectJson.h"
#include "tools/zvfx/EffectJsonNames.h"
#include "tools/zvfx/JsonPrint.h"

namespace {

using rapidjson::Value;

// Turns a loaded manager into a tree of RapidJSON values, starting from document(), which calls
// the smaller builders for groups, records and path points. The tree takes its memory from the
// allocator of the Document given to the constructor, so that Document must outlive each value
// made here. Values are moved, not copied: once handed to PushBack or AddMember, a local is left
// null and must not be read again.
class Builder {
  public:
    explicit Builder(rapidjson::Document& doc) : a(doc.GetAllocator()) {}

    // Copies the bytes into the allocator, so the value stays good after `s` is gone. The explicit
    // size keeps a string with an embedded zero byte whole.
    Value str(const std::string& s) {
        return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a);
    }
    // Floats go in as the double nearest their shortest exact decimal, so they print short.
    Value num(float f) { return Value(std::strtod(shortestFloatText(f).c_str(), nullptr)); }
    // The int64_t type holds both signed ints and full unsigned 32-bit words without a change of
    // sign.
    Value integer(int64_t i) { return Value(static_cast<int64_t>(i)); }
    Value vec2(const engine::Vec2& v) {
        Value out(rapidjson::kArrayType);
        out.PushBack(num(v.x), a).PushBack(num(v.y), a);
        return out;
    }
    Value vec3(const engine::Vec3& v) {
        Value out(rapidjson::kArrayType);
        out.PushBack(num(v.x), a).PushBack(num(v.y), a).PushBack(num(v.z), a);
        return out;
    }
    // The other overloads end here. The key is copied as well, and AddMember does not look for an
    // existing member, so adding the same key twice would write it twice.
    void add(Value& obj, const char* key, Value v) { obj.AddMember(Value(key, a), v, a); }
    void add(Value& obj, const char* key, const std::string& s) { add(obj, key, str(s)); }
    // Needed because a char pointer converts to bool more readily than to std::string: without
    // this overload, text passed as a plain pointer would be written as true.
    void add(Value& obj, const char* key, const char* s) { add(obj, key, str(s)); }
    void add(Value& obj, const char* key, bool b) { add(obj, key, Value(b)); }
    void add(Value& obj, const char* key, int i) { add(obj, key, integer(i)); }
    void add(Value& obj, const char* key, float f) { add(obj, key, num(f)); }

    // Gives the factor's name when blendFactorName knows it, otherwise the raw number, so an
    // unfamiliar factor is still kept in the output. A reader has to accept both a string and a
    // number here.
    Value blend(int factor) {
        const char* name = blendFactorName(factor);
        return name ? str(name) : integer(factor);
    }

    // Builds one event. The time is left out altogether when `withTime` is false, rather than
    // written as zero: events of a record carry it, events of a path point do not.
    Value event(const EventData& e, bool withTime) {
        Value out(rapidjson::kObjectType);
        add(out, "type", static_cast<int>(e.type));
        if (withTime) add(out, "time", e.time);
        add(out, "text", e.text);
        add(out, "intValue", e.intValue);
        add(out, "floatValue", e.floatValue);
        add(out, "text2", e.text2);
        return out;
    }

    Value events(const std::vector<EventData>& list, bool withTime) {
        Value out(rapidjson::kArrayType);
        for (const auto& e : list) out.PushBack(event(e, withTime), a);
        return out;
    }

    // Calls itself for the children, so the nesting of the arrays follows the nesting of the
    // emitters. The map key becomes the "name" member, and an emitter without children gets an
    // empty array.
    Value emitters(const std::map<std::string, ParticleEmitterEditorData>& list) {
        Value out(rapidjson::kArrayType);
        for (const auto& [name, e] : list) {
            Value o(rapidjson::kObjectType);
            add(o, "name", name);
            add(o, "position", vec2(e.position));
            add(o, "zOrder", e.zOrder);
            add(o, "pathName", e.pathName);
            add(o, "children", emitters(e.children));
            out.PushBack(o, a);
        }
        return out;
    }

    // Writes three levels: groups, their layers, and each layer's emitter tree. At each level the
    // map key is written as "name" beside the fields of the entry.
    Value groups(const ExtendParticleDataManager& m) {
        Value out(rapidjson::kArrayType);
        for (const auto& [name, g] : m.groups) {
            Value o(rapidjson::kObjectType);
            add(o, "name", name);
            add(o, "position", vec2(g.position));
            add(o, "zOrder", g.zOrder);
            add(o, "pathName", g.pathName);
            Value layers(rapidjson::kArrayType);
            for (const auto& [layerName, l] : g.layers) {
                Value lo(rapidjson::kObjectType);
                add(lo, "name", layerName);
                add(lo, "position", vec2(l.position));
                add(lo, "zOrder", l.zOrder);
                add(lo, "pathName", l.pathName);
                add(lo, "emitters", emitters(l.emitters));
                layers.PushBack(lo, a);
            }
            // The move is required, since a RapidJSON value cannot be copied implicitly and add()
            // takes its value by value.
            add(o, "layers", std::move(layers));
            out.PushBack(o, a);
        }
        return out;
    }

    // Writes the settings of one emitterData entry under its map key, `namePath`. Fields are
    // written even when they hold their defaults, so the reader need not know what the defaults
    // are.
    Value record(const std::string& namePath, const ExtendParticleData& r) {
        Value o(rapidjson::kObjectType);
        add(o, "namePath", namePath);
        add(o, "note", r.note);
        add(o, "emitterMode", r.emitterMode);
        add(o, "positionType", r.positionType);
        add(o, "totalParticles", r.totalParticles);
        add(o, "duration", r.duration);
        add(o, "loopForever", r.loopForever);
        add(o, "loopCount", r.loopCount);
        add(o, "continuousEmission", r.continuousEmission);
        add(o, "removeWhenFinished", r.removeWhenFinished);
        add(o, "zoneShape", r.zoneShape);
        add(o, "zoneEdgeOnly", r.zoneEdgeOnly);
        add(o, "zoneName", r.zoneName);
        add(o, "colorMode", r.colorMode);
        add(o, "rotationIsDir", r.rotationIsDir);
        add(o, "separateSizeXY", r.separateSizeXY);
        add(o, "sameColorPerBurst", r.sameColorPerBurst);
        add(o, "sameSizePerBurst", r.sameSizePerBurst);
        add(o, "keepStartSize", r.keepStartSize);
        add(o, "evenSpread", r.evenSpread);
        add(o, "childInheritsAngle", r.childInheritsAngle);
        add(o, "childInheritsSpeed", r.childInheritsSpeed);
        add(o, "childInheritsColor", r.childInheritsColor);
        add(o, "blendSource", blend(r.blendSourceRaw));
        add(o, "blendDestination", blend(r.blendDestinationRaw));
        add(o, "textureName", r.textureName);
        add(o, "packName", r.packName);
        add(o, "dynamicTextureName", r.dynamicTextureName);
        add(o, "deathGroupName", r.deathGroupName);
        add(o, "pathName", r.pathName);
        // Time lines form an object keyed by type rather than an array, so their order in the text
        // is that of the map's keys, not of the names.
        Value lines(rapidjson::kObjectType);
        for (const auto& [type, line] : r.timeLines) {
            Value lo(rapidjson::kObjectType);
            Value points(rapidjson::kArrayType);
            for (const auto& p : line.points) points.PushBack(vec2(p), a);
            add(lo, "points", std::move(points));
            add(lo, "valueA", line.valueA);
            add(lo, "valueB", line.valueB);
            const char* name = timeLineTypeName(type);
            // A type without a name is keyed by its number in decimal: a nameless type 37 would
            // become the key "37". No time line is dropped for want of a name.
            std::string key = name ? name : std::to_string(static_cast<int>(type));
            lines.AddMember(str(key), lo, a);
        }
        add(o, "timeLines", std::move(lines));
        add(o, "emitterEvents", events(r.emitterEvents, true));
        add(o, "particleEvents", events(r.particleEvents, true));
        return o;
    }

    // Writes one point of a path with its position, rotation, scale and skew parts. The parts are
    // written whether or not their enabled flag is set, so values behind a switched-off flag are
    // kept.
    Value pathPoint(const PathPointData& p) {
        Value o(rapidjson::kObjectType);
        add(o, "kind", p.kind);
        add(o, "duration", p.duration);
        add(o, "durationVar", p.durationVar);
        add(o, "easeType", static_cast<int>(p.easeType));
        add(o, "position", vec3(p.position));
        add(o, "positionVar", vec3(p.positionVar));
        add(o, "control1", vec3(p.control1));
        add(o, "control1Var", vec3(p.control1Var));
        add(o, "control2", vec3(p.control2));
        add(o, "control2Var", vec3(p.control2Var));
        add(o, "rotateEnabled", p.rotateEnabled);
        add(o, "rotateRelative", p.rotateRelative);
        add(o, "rotateEaseType", static_cast<int>(p.rotateEaseType));
        add(o, "rotateValue", vec3(p.rotateValue));
        add(o, "rotateValueVar", vec3(p.rotateValueVar));
        add(o, "scaleEnabled", p.scaleEnabled);
        add(o, "scaleRelative", p.scaleRelative);
        add(o, "scaleEaseType", static_cast<int>(p.scaleEaseType));
        add(o, "scaleValue", vec3(p.scaleValue));
        add(o, "scaleValueVar", vec3(p.scaleValueVar));
        add(o, "skewEnabled", p.skewEnabled);
        add(o, "skewRelative", p.skewRelative);
        add(o, "skewEaseType", static_cast<int>(p.skewEaseType));
        Value skew(rapidjson::kArrayType);
        for (float v : p.skewValues) skew.PushBack(num(v), a);
        add(o, "skewValues", std::move(skew));
        // No times here: the events of a point are written without the "time" member.
        add(o, "events", events(p.events, false));
        return o;
    }

    // Assembles the top-level object. The printer keeps insertion order, so the order of the add()
    // calls is the order of the sections in the text. `version` is written as given and does not
    // change what else is written.
    Value document(const ExtendParticleDataManager& m, int version) {
        Value root(rapidjson::kObjectType);
        add(root, "version", version);
        add(root, "title", m.title);

        Value packs(rapidjson::kArrayType);
        for (const auto& [name, p] : m.packs) {
            Value o(rapidjson::kObjectType);
            add(o, "name", name);
            add(o, "file", p.file);
            // Frames are an object from list name to an array of rectangles, each written as [x,
            // y, width, height].
            Value frames(rapidjson::kObjectType);
            for (const auto& [listName, rects] : p.frames) {
                Value list(rapidjson::kArrayType);
                for (const auto& r : rects) {
                    Value rect(rapidjson::kArrayType);
                    for (float v : {r.origin.x, r.origin.y, r.size.width, r.size.height})
                        rect.PushBack(num(v), a);
                    list.PushBack(rect, a);
                }
                frames.AddMember(str(listName), list, a);
            }
            add(o, "frames", std::move(frames));
            packs.PushBack(o, a);
        }
        add(root, "packs", std::move(packs));
        add(root, "groups", groups(m));

        Value records(rapidjson::kArrayType);
        // The map key goes in as "namePath", so each record can be matched to its entry again.
        for (const auto& [namePath, r] : m.emitterData) records.PushBack(record(namePath, r), a);
        add(root, "records", std::move(records));

        Value zones(rapidjson::kArrayType);
        for (const auto& [name, z] : m.customZones) {
            Value o(rapidjson::kObjectType);
            add(o, "name", name);
            add(o, "anchor", vec2({z.anchorX, z.anchorY}));
            Value points(rapidjson::kArrayType);
            // Each point is one 32-bit word with the first coordinate in the high half and the
            // second in the low half: 0x00640032 becomes [100, 50]. Both halves are unsigned, so
            // each number lies between 0 and 65535.
            for (uint32_t word : z.points) {
                Value p(rapidjson::kArrayType);
                p.PushBack(integer(word >> 16), a).PushBack(integer(word & 0xFFFF), a);
                points.PushBack(p, a);
            }
            add(o, "points", std::move(points));
            zones.PushBack(o, a);
        }
        add(root, "zones", std::move(zones));

        Value grids(rapidjson::kArrayType);
        for (const auto& [name, g] : m.clipTextures) {
            Value o(rapidjson::kObjectType);
            add(o, "name", name);
            add(o, "textureName", g.textureName);
            add(o, "columns", g.columns);
            add(o, "rows", g.rows);
            grids.PushBack(o, a);
        }
        add(root, "grids", std::move(grids));

        Value animations(rapidjson::kArrayType);
        for (const auto& [name, d] : m.dynamicTextures) {
            Value o(rapidjson::kObjectType);
            add(o, "name", name);
            add(o, "clipName", d.clipName);
            add(o, "mode", d.mode);
            add(o, "randomStart", d.randomStart);
            Value frames(rapidjson::kArrayType);
            // Each frame is a pair, [cell, hold], in playing order as stored in the list.
            for (const auto& [cell, hold] : d.frames) {
                Value f(rapidjson::kArrayType);
                f.PushBack(integer(cell), a).PushBack(integer(hold), a);
                frames.PushBack(f, a);
            }
            add(o, "frames", std::move(frames));
            animations.PushBack(o, a);
        }
        add(root, "animations", std::move(animations));

        Value paths(rapidjson::kArrayType);
        for (const auto& [name, p] : m.paths) {
            Value o(rapidjson::kObjectType);
            add(o, "name", name);
            add(o, "offset", vec3(p.offset));
            add(o, "offsetVar", vec3(p.offsetVar));
            add(o, "repeatForever", p.repeatForever);
            add(o, "repeatCount", p.repeatCount);
            add(o, "redrawEachPass", p.redrawEachPass);
            add(o, "easeType", static_cast<int>(p.easeType));
            Value points(rapidjson::kArrayType);
            // Points stay in the order of the vector; unlike the named maps, they have no key to
            // put them back in order.
            for (const auto& point : p.points) points.PushBack(pathPoint(point), a);
            add(o, "points", std::move(points));
            paths.PushBack(o, a);
        }
        add(root, "paths", std::move(paths));
        return root;
    }

  private:
    rapidjson::Document::AllocatorType& a;
};

// Depth-first comparison; `where` is the place reached so far.
std::string differ(const Value& x, const Value& y, const std::string& path) {
    const std::string where = path.empty() ? "(top level)" : path;
    // RapidJSON gives true and false separate types, so two booleans that differ are already
    // caught here.
    if (x.GetType() != y.GetType() && !(x.IsNumber() && y.IsNumber())) return where;
    if (x.IsObject()) {
        for (const auto& m : x.GetObject()) {
            std::string at = path.empty() ? m.name.GetString() : path + "." + m.name.GetString();
            // Members are looked up by name, so a different member order is no difference.
            auto other = y.FindMember(m.name);
            if (other == y.MemberEnd()) return at;
            std::string d = differ(m.value, other->value, at);
            if (!d.empty()) return d;
        }
        // Every member of `x` has a match by now, so unequal counts mean that `y` has extra ones;
        // the object is reported, not the extra member.
        return x.MemberCount() == y.MemberCount() ? std::string() : where;
    }
    if (x.IsArray()) {
        // The shared elements are compared before the lengths. [1, 2] against [1, 5, 3] reports
        // element [1], while [1, 2] against [1, 2, 3] reports the array itself.
        for (rapidjson::SizeType i = 0; i < x.Size() && i < y.Size(); ++i) {
            std::string d = differ(x[i], y[i], path + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        return x.Size() == y.Size() ? std::string() : where;
    }
    // Compared as doubles, so 1 and 1.0 are equal however the parser stored them.
    if (x.IsNumber()) return x.GetDouble() == y.GetDouble() ? std::string() : where;
    return x == y ? std::string() : where;
}

}  // namespace

// The Document stays empty itself and only lends its allocator to the tree. It is declared first
// so that it is destroyed last, and the text is made before it goes.
std::string effectsToJson(const ExtendParticleDataManager& manager, int version) {
    rapidjson::Document doc;
    Builder builder(doc);
    Value root = builder.document(manager, version);
    return printJson(root);
}

// Compares by content, so spacing, comments and member order do not count. An empty result means
// either that no difference was found or that one of the texts did not parse.
std::string firstDifference(const std::string& a, const std::string& b) {
    rapidjson::Document x, y;
    x.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseIterativeFlag>(a.c_str());
    y.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseIterativeFlag>(b.c_str());
    if (x.HasParseError() || y.HasParseError()) return {};
    return differ(x, y, "");
}
