// Description to manager: every object's keys are checked, every value's type and range, and the
// first problem is reported with its place in the document.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <limits>

#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/OutputStream.h"
#include "game/particle/ParticleFileLoader.h"
#include "tools/zvfx/EffectJson.h"
#include "tools/zvfx/EffectJsonNames.h"
#include "tools/zvfx/JsonPrint.h"

namespace {

using rapidjson::Value;
using Keys = std::initializer_list<const char*>;

// Limits handed to the integer readers. They are 64-bit so that a value is compared before it is
// narrowed: 40000 is refused against kI16Max instead of wrapping to -25536.
constexpr int64_t kI8Min = -128, kI8Max = 127, kI16Min = -32768, kI16Max = 32767;
constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI32Max = std::numeric_limits<int32_t>::max();

// Walks the parsed document and fills the manager section by section. The small readers (integer,
// number, text, ...) take an object, a key and the place of that object; an absent key leaves the
// output at the default it already had. The first failure is stored in `error`, and from then on
// the readers do nothing and the loops stop, so callers need not check each field. Entries
// finished before the failure stay in the manager until effectsFromJson clears it.
class Reader {
  public:
    explicit Reader(ExtendParticleDataManager& m) : m(m) {}

    // Empty means no problem so far; ok() uses it as the stop flag, so a failure must never be
    // recorded with an empty text.
    std::string error;
    bool ok() const { return error.empty(); }

    void fail(const std::string& where, const std::string& what) {
        // Later calls are ignored, which keeps the message on the original problem rather than on
        // something that followed from it.
        if (ok()) error = (where.empty() ? std::string("(top level)") : where) + ": " + what;
    }

    // Whether v is an object whose keys are all in `keys`.
    bool object(const Value& v, const std::string& where, Keys keys) {
        if (!ok()) return false;
        if (!v.IsObject()) {
            fail(where, "expected an object");
            return false;
        }
        for (const auto& member : v.GetObject()) {
            bool known = false;
            // A misspelt optional key would otherwise just leave its field at the default, with
            // nothing to show for it. A key given twice passes this test.
            for (const char* k : keys) known = known || member.name == k;
            if (!known) {
                fail(where, std::string("unknown key \"") + member.name.GetString() + "\"");
                return false;
            }
        }
        return true;
    }

    // Builds the place shown in messages. An empty `where` is the top level, so at("", "groups")
    // is "groups"; adding index 0 gives "groups[0]", and adding "layers" gives "groups[0].layers".
    // Indices count from 0.
    static std::string at(const std::string& where, const char* key) {
        return where.empty() ? key : where + "." + key;
    }
    static std::string at(const std::string& where, size_t index) {
        return where + "[" + std::to_string(index) + "]";
    }

    // obj must already be known to be an object, because FindMember requires one; the callers run
    // object() first. The pointer refers into the parsed document and lives only as long as that
    // does. For a repeated key the first occurrence is returned.
    const Value* member(const Value& obj, const char* key) {
        auto it = obj.FindMember(key);
        return it == obj.MemberEnd() ? nullptr : &it->value;
    }

    // Checks type and range, both ends included, and writes `out` only on success.
    bool integerValue(const Value& v, const std::string& where, int64_t lo, int64_t hi,
                      int64_t& out) {
        if (!ok()) return false;
        // RapidJSON holds 3.0 as a double, so it is rejected here although its value is whole; the
        // description has to say 3.
        if (!v.IsInt64()) {
            fail(where, "expected an integer");
            return false;
        }
        if (v.GetInt64() < lo || v.GetInt64() > hi) {
            fail(where, std::to_string(v.GetInt64()) + " is outside " + std::to_string(lo) +
                            " .. " + std::to_string(hi));
            return false;
        }
        out = v.GetInt64();
        return true;
    }

    // The range defaults to that of a 32-bit int. A field with a narrower range must pass its own
    // limits, because the cast to T at the end does no checking of its own.
    template <typename T>
    void integer(const Value& obj, const char* key, const std::string& where, T& out,
                 int64_t lo = kI32Min, int64_t hi = kI32Max) {
        const Value* v = member(obj, key);
        int64_t value;
        if (v && integerValue(*v, at(where, key), lo, hi, value)) out = static_cast<T>(value);
    }

    bool numberValue(const Value& v, const std::string& where, float& out) {
        if (!ok()) return false;
        if (!v.IsNumber()) {
            fail(where, "expected a number");
            return false;
        }
        // The value is narrowed to float before the test, so what is checked is exactly what will
        // be stored. `form` is thrown away; the encoding runs only to learn whether the file
        // format can represent the number.
        float f = static_cast<float>(v.GetDouble());
        DecimalFloat form;
        if (!encodeDecimalFloat(f, form)) {
            fail(where, "the file cannot store this number (beyond 2^31 - 1)");
            return false;
        }
        out = f;
        return true;
    }

    void number(const Value& obj, const char* key, const std::string& where, float& out) {
        if (const Value* v = member(obj, key)) numberValue(*v, at(where, key), out);
    }

    void boolean(const Value& obj, const char* key, const std::string& where, bool& out) {
        const Value* v = member(obj, key);
        if (!v || !ok()) return;
        // Numbers are not taken as booleans: 0 and 1 are errors here.
        if (!v->IsBool()) return fail(at(where, key), "expected true or false");
        out = v->GetBool();
    }

    bool textValue(const Value& v, const std::string& where, std::string& out) {
        if (!ok()) return false;
        if (!v.IsString()) {
            fail(where, "expected a string");
            return false;
        }
        // The limit is on encoded bytes, not characters, so text with multi-byte UTF-8 characters
        // reaches it sooner.
        if (v.GetStringLength() > kI16Max) {
            fail(where, "strings hold at most 32767 bytes");
            return false;
        }
        // Passing the length keeps any NUL inside the string, which a plain C-string copy would
        // cut off.
        out.assign(v.GetString(), v.GetStringLength());
        return true;
    }

    void text(const Value& obj, const char* key, const std::string& where, std::string& out) {
        if (const Value* v = member(obj, key)) textValue(*v, at(where, key), out);
    }

    // The array under `key` (null when absent), each item checked by the caller.
    const Value* array(const Value& obj, const char* key, const std::string& where) {
        // Null means absent, of the wrong type, or stopped by an earlier error. Callers can treat
        // all three alike, since ok() tells a failure apart from a missing list.
        const Value* v = member(obj, key);
        if (!v || !ok()) return nullptr;
        if (!v->IsArray()) {
            fail(at(where, key), "expected an array");
            return nullptr;
        }
        return v;
    }

    // A fixed-length array of numbers.
    bool numbers(const Value& v, const std::string& where, float* out, unsigned n) {
        if (!ok()) return false;
        if (!v.IsArray() || v.Size() != n) {
            fail(where, "expected an array of " + std::to_string(n) + " numbers");
            return false;
        }
        // Items are written to `out` one by one, so after a failure the front of the array may
        // already be overwritten. Callers must use the result only when this returns true, or rely
        // on the whole load being dropped.
        for (unsigned i = 0; i < n; ++i)
            if (!numberValue(v[i], at(where, i), out[i])) return false;
        return true;
    }

    void vec2(const Value& obj, const char* key, const std::string& where, engine::Vec2& out) {
        // Read into a local first, so a bad second item cannot leave the vector half changed.
        float xy[2];
        const Value* v = member(obj, key);
        if (v && numbers(*v, at(where, key), xy, 2)) out = {xy[0], xy[1]};
    }

    void vec3(const Value& obj, const char* key, const std::string& where, engine::Vec3& out) {
        float xyz[3];
        const Value* v = member(obj, key);
        if (v && numbers(*v, at(where, key), xyz, 3)) out = {xyz[0], xyz[1], xyz[2]};
    }

    // A fixed-length array of integers, each in lo .. hi.
    bool integers(const Value& v, const std::string& where, int64_t* out, unsigned n, int64_t lo,
                  int64_t hi) {
        if (!ok()) return false;
        if (!v.IsArray() || v.Size() != n) {
            fail(where, "expected an array of " + std::to_string(n) + " integers");
            return false;
        }
        for (unsigned i = 0; i < n; ++i)
            if (!integerValue(v[i], at(where, i), lo, hi, out[i])) return false;
        return true;
    }

    // Accepts a factor either by name or as a number: "SRC_ALPHA" and 770 both give 0x0302. A
    // number is checked only against the 16-bit range and not against the name table, so numbers
    // without a name are kept as they are.
    void blend(const Value& obj, const char* key, const std::string& where, int& out) {
        const Value* v = member(obj, key);
        if (!v || !ok()) return;
        if (v->IsString()) {
            int factor = blendFactorFromName(v->GetString());
            if (factor < 0) return fail(at(where, key), "unknown blend factor name");
            out = factor;
            return;
        }
        int64_t value;
        if (integerValue(*v, at(where, key), kI16Min, kI16Max, value))
            out = static_cast<int>(value);
    }

    // Requires a "name" string.
    bool name(const Value& obj, const std::string& where, std::string& out) {
        const Value* v = member(obj, "name");
        if (!ok()) return false;
        if (!v) {
            fail(where, "\"name\" is missing");
            return false;
        }
        // Only presence and type are required; an empty string is accepted as a name.
        return textValue(*v, at(where, "name"), out);
    }

    // A name in the tree, where the backslash separates name-path components.
    bool treeName(const Value& obj, const std::string& where, std::string& out) {
        // Tree names are joined with backslashes into full paths. A group named "a\b" could not be
        // told apart from a group "a" holding a layer "b", so the character is refused in each
        // component.
        if (!name(obj, where, out)) return false;
        if (out.find('\\') == std::string::npos) return true;
        fail(at(where, "name"), "names in the tree cannot contain a backslash");
        return false;
    }

    // Shared by records, whose events carry a time, and path points, whose events do not. Without
    // withTime the key "time" is unknown and reported as such. The list returned after a failure
    // may be incomplete, but the load fails as a whole then.
    std::vector<EventData> events(const Value& obj, const char* key, const std::string& where,
                                  bool withTime) {
        std::vector<EventData> out;
        const Value* list = array(obj, key, where);
        if (!list) return out;
        for (rapidjson::SizeType i = 0; i < list->Size() && ok(); ++i) {
            const Value& e = (*list)[i];
            std::string w = at(at(where, key), i);
            bool valid =
                withTime ? object(e, w, {"type", "time", "text", "intValue", "floatValue", "text2"})
                         : object(e, w, {"type", "text", "intValue", "floatValue", "text2"});
            if (!valid) break;
            EventData event;
            // The field is a float, but the description has to give a whole number, so it is read
            // through an int and converted.
            int type = 0;
            integer(e, "type", w, type);
            event.type = static_cast<float>(type);
            if (withTime) number(e, "time", w, event.time);
            text(e, "text", w, event.text);
            integer(e, "intValue", w, event.intValue);
            number(e, "floatValue", w, event.floatValue);
            text(e, "text2", w, event.text2);
            // The runtime walks a clock's events in list order and stops at the first one not
            // yet due, so an event listed after a later one would never fire.
            if (withTime && !out.empty() && event.time < out.back().time) {
                // Equal times are allowed: 0.5, 0.5, 0.8 passes, while 0.5, 0.2 fails at the
                // second event. If the time itself could not be read, this may be reached too, but
                // fail() keeps the earlier message.
                fail(at(w, "time"), shortestFloatText(event.time) + " comes before the " +
                                        shortestFloatText(out.back().time) +
                                        " of the event above: " + "list the events in time order");
                break;
            }
            out.push_back(std::move(event));
        }
        return out;
    }

    // Reads one level of the emitter tree into `into` and calls itself for the children. depth is
    // 1 for emitters directly under a layer and grows by one per level.
    void emitters(const Value& obj, const char* key, const std::string& where,
                  const std::string& parentPath,
                  std::map<std::string, ParticleEmitterEditorData>& into, int depth) {
        const Value* list = array(obj, key, where);
        if (!list) return;
        // The limit also bounds the recursion of this method. An empty list is accepted at any
        // depth, since it adds no level; an emitter at the deepest level may therefore still write
        // "children": [].
        if (!list->Empty() && depth > ParticleFileLoader::kMaxEmitterDepth)
            return fail(at(where, key), "emitters nest at most " +
                                            std::to_string(ParticleFileLoader::kMaxEmitterDepth) +
                                            " deep");
        for (rapidjson::SizeType i = 0; i < list->Size() && ok(); ++i) {
            const Value& v = (*list)[i];
            std::string w = at(at(where, key), i);
            if (!object(v, w, {"name", "position", "zOrder", "pathName", "children"})) return;
            ParticleEmitterEditorData e;
            // Each node points back to the manager being filled, so the manager has to stay at its
            // address while the nodes are in use.
            e.manager = &m;
            if (!treeName(v, w, e.name)) return;
            vec2(v, "position", w, e.position);
            integer(v, "zOrder", w, e.zOrder);
            text(v, "pathName", w, e.pathName);
            // Has to be set before the children are read, because it becomes the prefix of their
            // paths: emitter "Glow" in layer "Core" of group "Fire" gets Fire\Core\Glow, and its
            // child "Spark" gets Fire\Core\Glow\Spark.
            e.fullPath = parentPath + "\\" + e.name;
            emitters(v, "children", w, e.fullPath, e.children, depth + 1);
            // The key is copied out before e is moved, so it does not depend on the order in which
            // the two are taken. As emplace does not replace, a second sibling of the same name is
            // dropped and the first stays.
            std::string k = e.name;
            into.emplace(std::move(k), std::move(e));
        }
    }

    // Reads the tree from the top: groups, their layers, then the emitters through emitters().
    // Each node is completed with its children before it is moved into its parent, so no reference
    // into a map is held while the map grows.
    void groups(const Value& root) {
        const Value* list = array(root, "groups", "");
        for (rapidjson::SizeType i = 0; list && i < list->Size() && ok(); ++i) {
            const Value& v = (*list)[i];
            std::string w = at("groups", i);
            if (!object(v, w, {"name", "position", "zOrder", "pathName", "layers"})) return;
            ParticleGroupEditorData g;
            g.manager = &m;
            if (!treeName(v, w, g.name)) return;
            vec2(v, "position", w, g.position);
            integer(v, "zOrder", w, g.zOrder);
            text(v, "pathName", w, g.pathName);
            const Value* layers = array(v, "layers", w);
            for (rapidjson::SizeType j = 0; layers && j < layers->Size() && ok(); ++j) {
                const Value& lv = (*layers)[j];
                std::string lw = at(at(w, "layers"), j);
                if (!object(lv, lw, {"name", "position", "zOrder", "pathName", "emitters"})) return;
                ParticleLayerEditorData l;
                l.manager = &m;
                if (!treeName(lv, lw, l.name)) return;
                vec2(lv, "position", lw, l.position);
                integer(lv, "zOrder", lw, l.zOrder);
                text(lv, "pathName", lw, l.pathName);
                l.fullPath = g.name + "\\" + l.name;
                // The layer is the root of the emitter paths, and its emitters form level 1 of the
                // depth limit.
                emitters(lv, "emitters", lw, l.fullPath, l.emitters, 1);
                std::string k = l.name;
                g.layers.emplace(std::move(k), std::move(l));
            }
            std::string k = g.name;
            m.groups.emplace(std::move(k), std::move(g));
        }
    }

    // Unlike the other lists this is an object, with the time-line type as the key, so it is
    // walked member by member instead of through array().
    void timeLines(const Value& obj, const std::string& where, ExtendParticleData& r) {
        const Value* lines = member(obj, "timeLines");
        if (!lines || !ok()) return;
        std::string lw = at(where, "timeLines");
        if (!lines->IsObject()) return fail(lw, "expected an object keyed by time-line type");
        for (const auto& entry : lines->GetObject()) {
            std::string key = entry.name.GetString();
            std::string w = at(lw, key.c_str());
            // The known names are tried first. Any other key must be a decimal number in the
            // 16-bit range, so a type that has no name can still be written: "300" is taken as
            // type 300.
            int type = timeLineTypeFromName(key);
            if (type < 0) {
                char* end = nullptr;
                long number = std::strtol(key.c_str(), &end, 10);
                // strtol leaves `end` at the first character it did not use, so "12x" is refused
                // by the test on *end. The empty key needs its own test: there `end` already
                // points at the terminator and the result is 0, which would pass as a type.
                if (key.empty() || *end != '\0' || number < kI16Min || number > kI16Max)
                    return fail(w, "unknown time-line type");
                type = static_cast<int>(number);
            }
            if (!object(entry.value, w, {"points", "valueA", "valueB"})) return;
            ExtendParticleData::TimeLine line;
            number(entry.value, "valueA", w, line.valueA);
            number(entry.value, "valueB", w, line.valueB);
            const Value* points = array(entry.value, "points", w);
            for (rapidjson::SizeType i = 0; points && i < points->Size() && ok(); ++i) {
                float xy[2];
                if (numbers((*points)[i], at(at(w, "points"), i), xy, 2))
                    line.points.emplace_back(xy[0], xy[1]);
            }
            // A type can be spelt both by name and by number; if both occur, the line read first
            // is kept.
            r.timeLines.emplace(static_cast<ExtendParticleData::TimeLineType>(type),
                                std::move(line));
        }
    }

    // Reads the emitter settings, one record per name path. Everything except namePath is optional
    // and falls back to the defaults of ExtendParticleData, apart from blending, which gets its
    // defaults here.
    void records(const Value& root) {
        const Value* list = array(root, "records", "");
        for (rapidjson::SizeType i = 0; list && i < list->Size() && ok(); ++i) {
            const Value& v = (*list)[i];
            std::string w = at("records", i);
            if (!object(v, w, {"namePath",           "note",
                               "emitterMode",        "positionType",
                               "totalParticles",     "duration",
                               "loopForever",        "loopCount",
                               "continuousEmission", "removeWhenFinished",
                               "zoneShape",          "zoneEdgeOnly",
                               "zoneName",           "colorMode",
                               "rotationIsDir",      "separateSizeXY",
                               "sameColorPerBurst",  "sameSizePerBurst",
                               "keepStartSize",      "evenSpread",
                               "childInheritsAngle", "childInheritsSpeed",
                               "childInheritsColor", "blendSource",
                               "blendDestination",   "textureName",
                               "packName",           "dynamicTextureName",
                               "deathGroupName",     "pathName",
                               "timeLines",          "emitterEvents",
                               "particleEvents"}))
                return;
            ExtendParticleData r;
            // A description that leaves blending out gets ordinary premultiplied-alpha blending.
            r.blendSourceRaw = engine::blend::ONE;
            r.blendDestinationRaw = engine::blend::ONE_MINUS_SRC_ALPHA;
            // Tested by hand because the field is not called "name". It is read with text() and
            // not treeName(), since a path contains the backslashes that a single component may
            // not.
            if (!member(v, "namePath")) return fail(w, "\"namePath\" is missing");
            text(v, "namePath", w, r.namePath);
            text(v, "note", w, r.note);
            integer(v, "emitterMode", w, r.emitterMode, kI8Min, kI8Max);
            integer(v, "positionType", w, r.positionType, kI8Min, kI8Max);
            integer(v, "totalParticles", w, r.totalParticles);
            number(v, "duration", w, r.duration);
            boolean(v, "loopForever", w, r.loopForever);
            integer(v, "loopCount", w, r.loopCount);
            boolean(v, "continuousEmission", w, r.continuousEmission);
            boolean(v, "removeWhenFinished", w, r.removeWhenFinished);
            integer(v, "zoneShape", w, r.zoneShape, kI8Min, kI8Max);
            boolean(v, "zoneEdgeOnly", w, r.zoneEdgeOnly);
            text(v, "zoneName", w, r.zoneName);
            integer(v, "colorMode", w, r.colorMode, kI8Min, kI8Max);
            boolean(v, "rotationIsDir", w, r.rotationIsDir);
            boolean(v, "separateSizeXY", w, r.separateSizeXY);
            boolean(v, "sameColorPerBurst", w, r.sameColorPerBurst);
            boolean(v, "sameSizePerBurst", w, r.sameSizePerBurst);
            boolean(v, "keepStartSize", w, r.keepStartSize);
            boolean(v, "evenSpread", w, r.evenSpread);
            boolean(v, "childInheritsAngle", w, r.childInheritsAngle);
            boolean(v, "childInheritsSpeed", w, r.childInheritsSpeed);
            boolean(v, "childInheritsColor", w, r.childInheritsColor);
            blend(v, "blendSource", w, r.blendSourceRaw);
            blend(v, "blendDestination", w, r.blendDestinationRaw);
            // Derived from the raw factors, so it must come after both blend() calls. The raw
            // values are kept beside it, which preserves the number given in the description.
            r.blendFunc = {
                blendFactorFromStored(r.blendSourceRaw, engine::blend::ONE),
                blendFactorFromStored(r.blendDestinationRaw, engine::blend::ONE_MINUS_SRC_ALPHA)};
            text(v, "textureName", w, r.textureName);
            text(v, "packName", w, r.packName);
            text(v, "dynamicTextureName", w, r.dynamicTextureName);
            text(v, "deathGroupName", w, r.deathGroupName);
            text(v, "pathName", w, r.pathName);
            // The time lines go into r, and r is moved into the manager below, so everything that
            // fills it has to happen before that.
            timeLines(v, w, r);
            r.emitterEvents = events(v, "emitterEvents", w, true);
            r.particleEvents = events(v, "particleEvents", w, true);
            std::string k = r.namePath;
            // Records are found by name path; when two share one, the first is kept.
            m.emitterData.emplace(std::move(k), std::move(r));
        }
    }

    // Reads the texture packs. "frames" is an object that maps a frame name to a list of
    // rectangles, so its type is checked here instead of by array(); leaving it out gives a pack
    // without frames.
    void packs(const Value& root) {
        const Value* list = array(root, "packs", "");
        for (rapidjson::SizeType i = 0; list && i < list->Size() && ok(); ++i) {
            const Value& v = (*list)[i];
            std::string w = at("packs", i);
            if (!object(v, w, {"name", "file", "frames"})) return;
            PackedInfo p;
            if (!name(v, w, p.name)) return;
            text(v, "file", w, p.file);
            const Value* frames = member(v, "frames");
            if (frames && !frames->IsObject())
                return fail(at(w, "frames"), "expected an object of rectangle lists");
            // Without "frames" the iterator is a default one that must not be compared or read;
            // testing `frames` first in the condition guarantees that.
            for (auto it = frames ? frames->MemberBegin() : Value::ConstMemberIterator();
                 frames && it != frames->MemberEnd() && ok(); ++it) {
                std::string lw = at(at(w, "frames"), it->name.GetString());
                if (!it->value.IsArray()) return fail(lw, "expected an array of rectangles");
                std::vector<engine::Rect> rects;
                for (rapidjson::SizeType j = 0; j < it->value.Size(); ++j) {
                    int64_t xy[2], wh[2];
                    const Value& rv = it->value[j];
                    std::string rw = at(lw, j);
                    if (!rv.IsArray() || rv.Size() != 4)
                        return fail(rw, "expected [x, y, width, height]");
                    // The index is written as size_t(0) because a plain 0 also converts to a null
                    // const char*, which would make the call to at() ambiguous. The ranges differ
                    // by position: x and width are signed 16-bit, y and height unsigned 16-bit, so
                    // [-5, 40000, 10, 10] passes and [40000, -5, 10, 10] fails at x.
                    if (!integerValue(rv[0], at(rw, size_t(0)), kI16Min, kI16Max, xy[0]) ||
                        !integerValue(rv[1], at(rw, size_t(1)), 0, 65535, xy[1]) ||
                        !integerValue(rv[2], at(rw, size_t(2)), kI16Min, kI16Max, wh[0]) ||
                        !integerValue(rv[3], at(rw, size_t(3)), 0, 65535, wh[1]))
                        return;
                    rects.emplace_back(float(xy[0]), float(xy[1]), float(wh[0]), float(wh[1]));
                }
                p.frames.emplace(it->name.GetString(), std::move(rects));
            }
            std::string k = p.name;
            m.packs.emplace(std::move(k), std::move(p));
        }
    }

    // Reads the custom zones, each a name, an optional anchor and a list of points. Anchor
    // coordinates may be negative; point coordinates may not, because of how they are packed
    // below.
    void zones(const Value& root) {
        const Value* list = array(root, "zones", "");
        for (rapidjson::SizeType i = 0; list && i < list->Size() && ok(); ++i) {
            const Value& v = (*list)[i];
            std::string w = at("zones", i);
            if (!object(v, w, {"name", "anchor", "points"})) return;
            ParticleCustomCreateZoneData z;
            if (!name(v, w, z.name)) return;
            if (const Value* anchor = member(v, "anchor")) {
                int64_t xy[2];
                if (!integers(*anchor, at(w, "anchor"), xy, 2, kI16Min, kI16Max)) return;
                z.anchorX = static_cast<float>(xy[0]);
                z.anchorY = static_cast<float>(xy[1]);
            }
            const Value* points = array(v, "points", w);
            for (rapidjson::SizeType j = 0; points && j < points->Size() && ok(); ++j) {
                int64_t xy[2];
                // Both coordinates share one 32-bit value, x in the upper half and y in the lower:
                // [2, 3] becomes 2 * 65536 + 3 = 131075. The range 0 .. 65535 keeps y from
                // spilling into the bits of x and x from running off the top.
                if (integers((*points)[j], at(at(w, "points"), j), xy, 2, 0, 65535))
                    z.points.push_back(static_cast<uint32_t>(xy[0] << 16 | xy[1]));
            }
            std::string k = z.name;
            m.customZones.emplace(std::move(k), std::move(z));
        }
    }

    void grids(const Value& root) {
        const Value* list = array(root, "grids", "");
        for (rapidjson::SizeType i = 0; list && i < list->Size() && ok(); ++i) {
            const Value& v = (*list)[i];
            std::string w = at("grids", i);
            if (!object(v, w, {"name", "textureName", "columns", "rows"})) return;
            ParticleClipTextureData g;
            if (!name(v, w, g.name)) return;
            text(v, "textureName", w, g.textureName);
            integer(v, "columns", w, g.columns);
            integer(v, "rows", w, g.rows);
            std::string k = g.name;
            m.clipTextures.emplace(std::move(k), std::move(g));
        }
    }

    // Reads the texture animations. Each frame is a pair of signed 16-bit integers, kept in the
    // order of the list.
    void animations(const Value& root) {
        const Value* list = array(root, "animations", "");
        for (rapidjson::SizeType i = 0; list && i < list->Size() && ok(); ++i) {
            const Value& v = (*list)[i];
            std::string w = at("animations", i);
            if (!object(v, w, {"name", "clipName", "mode", "randomStart", "frames"})) return;
            ParticleDynamicTextrueData d;
            if (!name(v, w, d.name)) return;
            text(v, "clipName", w, d.clipName);
            integer(v, "mode", w, d.mode, kI8Min, kI8Max);
            boolean(v, "randomStart", w, d.randomStart);
            const Value* frames = array(v, "frames", w);
            for (rapidjson::SizeType j = 0; frames && j < frames->Size() && ok(); ++j) {
                int64_t cellHold[2];
                if (integers((*frames)[j], at(at(w, "frames"), j), cellHold, 2, kI16Min, kI16Max))
                    d.frames.emplace_back(int(cellHold[0]), int(cellHold[1]));
            }
            std::string k = d.name;
            m.dynamicTextures.emplace(std::move(k), std::move(d));
        }
    }

    // The enum goes through an int so that integer() can check it. Starting from the current value
    // matters: when the key is absent, the assignment at the end writes the default back
    // unchanged. Only the 8-bit range is checked, not whether the number names an EaseType.
    void ease(const Value& obj, const char* key, const std::string& where, EaseType& out) {
        int value = out;
        integer(obj, key, where, value, kI8Min, kI8Max);
        out = static_cast<EaseType>(value);
    }

    // Fills one point of a path. p comes in with its defaults, and each key that is present
    // replaces one field. An unknown key leaves p as it came, and the error stops the caller's
    // loop.
    void pathPoint(const Value& v, const std::string& w, PathPointData& p) {
        if (!object(v, w, {"kind",           "duration",      "durationVar",    "easeType",
                           "position",       "positionVar",   "control1",       "control1Var",
                           "control2",       "control2Var",   "rotateEnabled",  "rotateRelative",
                           "rotateEaseType", "rotateValue",   "rotateValueVar", "scaleEnabled",
                           "scaleRelative",  "scaleEaseType", "scaleValue",     "scaleValueVar",
                           "skewEnabled",    "skewRelative",  "skewEaseType",   "skewValues",
                           "events"}))
            return;
        integer(v, "kind", w, p.kind, kI8Min, kI8Max);
        number(v, "duration", w, p.duration);
        number(v, "durationVar", w, p.durationVar);
        ease(v, "easeType", w, p.easeType);
        vec3(v, "position", w, p.position);
        vec3(v, "positionVar", w, p.positionVar);
        vec3(v, "control1", w, p.control1);
        vec3(v, "control1Var", w, p.control1Var);
        vec3(v, "control2", w, p.control2);
        vec3(v, "control2Var", w, p.control2Var);
        boolean(v, "rotateEnabled", w, p.rotateEnabled);
        boolean(v, "rotateRelative", w, p.rotateRelative);
        ease(v, "rotateEaseType", w, p.rotateEaseType);
        vec3(v, "rotateValue", w, p.rotateValue);
        vec3(v, "rotateValueVar", w, p.rotateValueVar);
        boolean(v, "scaleEnabled", w, p.scaleEnabled);
        boolean(v, "scaleRelative", w, p.scaleRelative);
        ease(v, "scaleEaseType", w, p.scaleEaseType);
        vec3(v, "scaleValue", w, p.scaleValue);
        vec3(v, "scaleValueVar", w, p.scaleValueVar);
        boolean(v, "skewEnabled", w, p.skewEnabled);
        boolean(v, "skewRelative", w, p.skewRelative);
        ease(v, "skewEaseType", w, p.skewEaseType);
        // The four numbers go straight into the array of the point, without a local copy as in
        // vec3(); a partly written array does no harm because the failure discards the whole load.
        if (const Value* skew = member(v, "skewValues"))
            numbers(*skew, at(w, "skewValues"), p.skewValues, 4);
        // Events of a path point have no time of their own, so the order check in events() does
        // not apply and the list order is kept as given.
        p.events = events(v, "events", w, false);
    }

    void paths(const Value& root) {
        const Value* list = array(root, "paths", "");
        for (rapidjson::SizeType i = 0; list && i < list->Size() && ok(); ++i) {
            const Value& v = (*list)[i];
            std::string w = at("paths", i);
            if (!object(v, w,
                        {"name", "offset", "offsetVar", "repeatForever", "repeatCount",
                         "redrawEachPass", "easeType", "points"}))
                return;
            PathData p;
            if (!name(v, w, p.name)) return;
            vec3(v, "offset", w, p.offset);
            vec3(v, "offsetVar", w, p.offsetVar);
            boolean(v, "repeatForever", w, p.repeatForever);
            integer(v, "repeatCount", w, p.repeatCount);
            boolean(v, "redrawEachPass", w, p.redrawEachPass);
            ease(v, "easeType", w, p.easeType);
            const Value* points = array(v, "points", w);
            for (rapidjson::SizeType j = 0; points && j < points->Size() && ok(); ++j) {
                // A fresh object per pass, so that a field left out of one point gets its default
                // and not the value of the point before.
                PathPointData point;
                pathPoint((*points)[j], at(at(w, "points"), j), point);
                p.points.push_back(std::move(point));
            }
            std::string k = p.name;
            m.paths.emplace(std::move(k), std::move(p));
        }
    }

    // Entry point of the reader. The sections are read in a fixed order, not in the order of the
    // document, so with a mistake in both a record and a pack the pack is the one reported, even
    // if it stands further down.
    void document(const Value& root, int& version) {
        if (!object(root, "",
                    {"version", "title", "packs", "groups", "records", "zones", "grids",
                     "animations", "paths"}))
            return;
        // Set before reading, because integer() leaves the value alone when the key is missing. A
        // version outside the supported range is an error.
        version = ExtendParticleDataManager::kNewestVersion;
        integer(root, "version", "", version, ExtendParticleDataManager::kOldestVersion,
                ExtendParticleDataManager::kNewestVersion);
        text(root, "title", "", m.title);
        // No check is needed between these calls: after a failure array() returns null, so the
        // remaining sections end at once without touching the manager.
        packs(root);
        groups(root);
        records(root);
        zones(root);
        grids(root);
        animations(root);
        paths(root);
    }

  private:
    // Held by reference and not owned; it must outlive the reader.
    ExtendParticleDataManager& m;
};

}  // namespace

// Parses the text, then lets a Reader check it and fill the manager. The manager has to be empty
// beforehand, as the entries are added with emplace and would not replace existing ones. After a
// syntax error the manager is untouched; after an error in the content it is cleared.
bool effectsFromJson(const std::string& text, ExtendParticleDataManager& manager, int& version,
                     std::string& error) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseIterativeFlag>(text.c_str(),
                                                                              text.size());
    if (doc.HasParseError()) {
        // Line and column of the error, counted from the offset.
        size_t offset = doc.GetErrorOffset(), line = 1, column = 1;
        for (size_t i = 0; i < offset && i < text.size(); ++i) {
            column = text[i] == '\n' ? 1 : column + 1;
            line += text[i] == '\n';
        }
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    Reader reader(manager);
    reader.document(doc, version);
    if (!reader.ok()) {
        error = reader.error;
        // Entries read before the failure are already in the manager; clearing it keeps a caller
        // from using half a description.
        manager.clear();
        return false;
    }
    return true;
}
