/*
 * Turns skeleton JSON into a SkeletonData in which names are already resolved to indices and
 * lengths already carry the load scale. Loading reads the atlas, then the text, then parses it and
 * walks the resulting document once with a Reader. The walk takes bones, then slots, then
 * animations, whatever their order in the file, because each stage looks up names stored by the
 * earlier ones. Each reading step returns false after writing one message into the shared error
 * string, and the callers pass that false straight up, so a half-filled definition is dropped and
 * the caller gets null.
 */
#include "skeleton/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/renderer/ResourcePath.h"
#include "skeleton/Affine.h"

namespace skeleton {

namespace {

using rapidjson::Value;

// One pass over the document; the first fault found becomes the message and stops the pass.
class Reader {
  public:
    Reader(const std::string& fileName, const Atlas& atlas, float scale, std::string& error)
        : _fileName(fileName), _atlas(atlas), _scale(scale), _error(error) {}

    bool read(const Value& root, SkeletonData& out);

  private:
    // Returns false in every case so that a check can report and leave in one statement. A message
    // reads like: hero.json: slots[1] "glow": bone "hip" is not defined. For faults of the top
    // level the place is left out.
    bool fail(const std::string& where, const std::string& what) {
        _error = _fileName + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }
    bool onlyKeys(const Value& object, std::initializer_list<const char*> allowed,
                  const std::string& where);
    bool number(const Value& object, const char* key, float fallback, float& out,
                const std::string& where);
    bool string(const Value& object, const char* key, std::string& out, const std::string& where,
                bool required);
    bool colour(const Value& value, engine::Color4F& out, const std::string& where);

    bool readBones(const Value& bones, SkeletonData& out);
    bool readSlots(const Value& slots, SkeletonData& out);
    bool readAttachment(const std::string& name, const Value& value, const std::string& where,
                        RegionAttachment& out);
    bool readAnimation(const std::string& name, const Value& value, const SkeletonData& data,
                       Animation& out);
    bool readBoneTimelines(const Value& bones, const SkeletonData& data, const std::string& where,
                           Animation& out);
    bool readSlotTimelines(const Value& slots, const SkeletonData& data, const std::string& where,
                           Animation& out);
    // Reads the "time" of key k and checks that the keys ascend.
    bool keyTime(const Value& key, const std::vector<float>& times, const std::string& where,
                 float& time);

    // The file name, atlas and error string are borrowed, not copied, so a Reader must not outlive
    // the parse call that owns or was given them.
    const std::string& _fileName;
    const Atlas& _atlas;
    float _scale;
    std::string& _error;
};

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// Refuses members outside the list, so a misspelt "rotaton" becomes an error instead of a silent
// default. The value must already be known to be an object, since RapidJSON's member iteration
// requires one.
bool Reader::onlyKeys(const Value& object, std::initializer_list<const char*> allowed,
                      const std::string& where) {
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        bool known = false;
        for (const char* key : allowed) known = known || m->name.GetString() == std::string(key);
        if (!known) return fail(where, "unknown member " + inQuotes(m->name.GetString()));
    }
    return true;
}

// A missing member takes the fallback and counts as success; a member that is present but not a
// number, null included, is an error. On failure the output keeps its earlier value.
bool Reader::number(const Value& object, const char* key, float fallback, float& out,
                    const std::string& where) {
    auto m = object.FindMember(key);
    if (m == object.MemberEnd()) {
        out = fallback;
        return true;
    }
    if (!m->value.IsNumber()) return fail(where, inQuotes(key) + " must be a number");
    const double v = m->value.GetDouble();
    // The limit applies to the value as written in the file, before any load scale, and is tested
    // on the double so that the cast to float stays in range.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return fail(where, inQuotes(key) + " is out of range");
    out = static_cast<float>(v);
    return true;
}

// A missing optional member leaves the output untouched, so callers put the default there
// beforehand, as with "normal" for blend and the attachment's own name for its region.
bool Reader::string(const Value& object, const char* key, std::string& out,
                    const std::string& where, bool required) {
    auto m = object.FindMember(key);
    if (m == object.MemberEnd()) {
        if (required) return fail(where, "missing " + inQuotes(key));
        return true;
    }
    if (!m->value.IsString()) return fail(where, inQuotes(key) + " must be a string");
    out = m->value.GetString();
    return true;
}

// "RRGGBB" or "RRGGBBAA", hexadecimal, straight alpha.
bool Reader::colour(const Value& value, engine::Color4F& out, const std::string& where) {
    if (!value.IsString()) return fail(where, "a colour must be a string \"RRGGBBAA\"");
    const std::string s = value.GetString();
    if (s.size() != 6 && s.size() != 8)
        return fail(where, "colour " + inQuotes(s) + " is not RRGGBBAA");
    // Starting from 1 makes the six-digit form opaque: the loop then fills three channels and
    // leaves alpha alone.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char ch = s[i * 2 + k];
            int digit = -1;
            if (ch >= '0' && ch <= '9') digit = ch - '0';
            if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
            if (digit < 0) return fail(where, "colour " + inQuotes(s) + " is not hexadecimal");
            // Two digits build one byte, high digit first: "80" gives 8 * 16 + 0 = 128, stored as
            // 128 / 255, about 0.502, while "FF" gives exactly 1.
            byte = byte * 16 + digit;
        }
        channels[i] = byte / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The version is tested before any content is read, so a file of another version is refused for
// that reason and not for some detail further in. Slots and animations may be missing; at least
// one bone is required.
bool Reader::read(const Value& root, SkeletonData& out) {
    if (!root.IsObject()) return fail("", "the top level must be an object");
    if (!onlyKeys(root, {"version", "name", "bones", "slots", "animations"}, "")) return false;
    auto version = root.FindMember("version");
    if (version == root.MemberEnd()) return fail("", "missing \"version\"");
    if (!version->value.IsInt()) return fail("", "\"version\" must be an integer");
    if (version->value.GetInt() != SkeletonData::VERSION)
        return fail("", "version " + std::to_string(version->value.GetInt()) +
                            " is not supported (this reader knows version " +
                            std::to_string(SkeletonData::VERSION) + ")");
    if (!string(root, "name", out.name, "", false)) return false;

    auto bones = root.FindMember("bones");
    if (bones == root.MemberEnd() || !bones->value.IsArray() || bones->value.Empty())
        return fail("", "\"bones\" must be a non-empty array");
    if (!readBones(bones->value, out)) return false;

    auto slots = root.FindMember("slots");
    if (slots != root.MemberEnd()) {
        if (!slots->value.IsArray()) return fail("", "\"slots\" must be an array");
        if (!readSlots(slots->value, out)) return false;
    }

    auto animations = root.FindMember("animations");
    if (animations != root.MemberEnd()) {
        if (!animations->value.IsObject()) return fail("", "\"animations\" must be an object");
        for (auto a = animations->value.MemberBegin(); a != animations->value.MemberEnd(); ++a) {
            const std::string name = a->name.GetString();
            // RapidJSON keeps repeated members of an object, so the same animation name can come
            // up twice here; accepting it would leave the second unreachable, as the lookup stops
            // at the first.
            if (out.findAnimation(name))
                return fail("animation " + inQuotes(name), "defined twice");
            Animation animation;
            if (!readAnimation(name, a->value, out, animation)) return false;
            // Added only once fully read. Until then the animation is a local object, and the
            // definition passed along serves just for looking up bones and slots.
            out.animations.push_back(std::move(animation));
        }
    }
    return true;
}

// Bones are appended in file order, and each is checked against those already stored, which keeps
// names unique and every parent index smaller than the bone's own.
bool Reader::readBones(const Value& bones, SkeletonData& out) {
    for (rapidjson::SizeType i = 0; i < bones.Size(); ++i) {
        const Value& b = bones[i];
        std::string where = "bones[" + std::to_string(i) + "]";
        if (!b.IsObject()) return fail(where, "a bone must be an object");
        BoneData bone;
        if (!string(b, "name", bone.name, where, true)) return false;
        where += " " + inQuotes(bone.name);
        if (!onlyKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, where))
            return false;
        if (out.findBone(bone.name) >= 0) return fail(where, "a second bone of that name");
        std::string parent;
        if (!string(b, "parent", parent, where, false)) return false;
        // The member's presence, not its text, separates a root from a child. The bone itself is
        // not stored yet, so one that names itself or a later bone as parent is refused; this also
        // rules out cycles.
        if (b.HasMember("parent")) {
            bone.parent = out.findBone(parent);
            if (bone.parent < 0)
                return fail(where,
                            "parent " + inQuotes(parent) + " is not a bone listed before it");
        }
        if (!number(b, "x", 0, bone.x, where) || !number(b, "y", 0, bone.y, where) ||
            !number(b, "rotation", 0, bone.rotation, where) ||
            !number(b, "scaleX", 1, bone.scaleX, where) ||
            !number(b, "scaleY", 1, bone.scaleY, where))
            return false;
        // Only the offsets are lengths. Rotation and scale factors have no unit, and multiplying
        // them too would apply the load scale more than once down the hierarchy.
        bone.x *= _scale;
        bone.y *= _scale;
        out.bones.push_back(bone);
    }
    return true;
}

// Keeps the array's order, which is the drawing order, so slots must not be sorted or regrouped
// here. Each slot's bone is stored as an index into the bones read before.
bool Reader::readSlots(const Value& slots, SkeletonData& out) {
    for (rapidjson::SizeType i = 0; i < slots.Size(); ++i) {
        const Value& s = slots[i];
        std::string where = "slots[" + std::to_string(i) + "]";
        if (!s.IsObject()) return fail(where, "a slot must be an object");
        SlotData slot;
        if (!string(s, "name", slot.name, where, true)) return false;
        where += " " + inQuotes(slot.name);
        if (!onlyKeys(s, {"name", "bone", "color", "blend", "attachment", "attachments"}, where))
            return false;
        if (out.findSlot(slot.name) >= 0) return fail(where, "a second slot of that name");
        std::string bone, blend = "normal", setup;
        if (!string(s, "bone", bone, where, true)) return false;
        slot.bone = out.findBone(bone);
        if (slot.bone < 0) return fail(where, "bone " + inQuotes(bone) + " is not defined");
        if (s.HasMember("color") && !colour(s["color"], slot.color, where)) return false;
        if (!string(s, "blend", blend, where, false)) return false;
        if (blend == "normal")
            slot.blend = BlendMode::NORMAL;
        else if (blend == "additive")
            slot.blend = BlendMode::ADDITIVE;
        else
            return fail(where,
                        "blend " + inQuotes(blend) + " is neither \"normal\" nor \"additive\"");

        // The attachments come before the setup choice below because that choice is stored as an
        // index into this list.
        auto attachments = s.FindMember("attachments");
        if (attachments != s.MemberEnd()) {
            if (!attachments->value.IsObject())
                return fail(where, "\"attachments\" must be an object");
            for (auto a = attachments->value.MemberBegin(); a != attachments->value.MemberEnd();
                 ++a) {
                const std::string name = a->name.GetString();
                if (slot.findAttachment(name) >= 0)
                    return fail(where, "attachment " + inQuotes(name) + " is defined twice");
                RegionAttachment attachment;
                if (!readAttachment(name, a->value, where + " attachment " + inQuotes(name),
                                    attachment))
                    return false;
                slot.attachments.push_back(attachment);
            }
        }
        auto shown = s.FindMember("attachment");
        // A null or missing "attachment" keeps the index at -1, so the slot starts out showing
        // nothing. A name must match one of the slot's own attachments; those of other slots do
        // not count.
        if (shown != s.MemberEnd() && !shown->value.IsNull()) {
            if (!string(s, "attachment", setup, where, true)) return false;
            slot.setupAttachment = slot.findAttachment(setup);
            if (slot.setupAttachment < 0)
                return fail(where, "attachment " + inQuotes(setup) + " is not one of the slot's");
        }
        out.slots.push_back(std::move(slot));
    }
    return true;
}

// Places one atlas region in its bone's space and works out the four corners and texture
// coordinates once at load time, so both are ready in the stored attachment.
bool Reader::readAttachment(const std::string& name, const Value& value, const std::string& where,
                            RegionAttachment& out) {
    if (!value.IsObject()) return fail(where, "an attachment must be an object");
    if (!onlyKeys(value, {"region", "x", "y", "rotation", "scaleX", "scaleY", "width", "height"},
                  where))
        return false;
    out.name = name;
    // The attachment's name doubles as its region name unless "region" says otherwise, which lets
    // two attachments with different names show the same region.
    out.regionName = name;
    if (!string(value, "region", out.regionName, where, false)) return false;
    // The region has to be found before the numbers are read, because its size is the default for
    // width and height.
    const AtlasRegion* region = _atlas.findRegion(out.regionName);
    if (!region) return fail(where, "region " + inQuotes(out.regionName) + " is not in the atlas");
    if (!number(value, "x", 0, out.x, where) || !number(value, "y", 0, out.y, where) ||
        !number(value, "rotation", 0, out.rotation, where) ||
        !number(value, "scaleX", 1, out.scaleX, where) ||
        !number(value, "scaleY", 1, out.scaleY, where) ||
        !number(value, "width", static_cast<float>(region->width), out.width, where) ||
        !number(value, "height", static_cast<float>(region->height), out.height, where))
        return false;
    if (out.width <= 0 || out.height <= 0) return fail(where, "width and height must be positive");
    // The load scale goes into the position and size only. The attachment's own scaleX and scaleY
    // stay as written, since they multiply the already scaled width and height when the corners
    // are placed.
    out.x *= _scale;
    out.y *= _scale;
    out.width *= _scale;
    out.height *= _scale;

    // Corners of the rectangle centred on (x, y), turned and scaled, in bone space.
    const Affine place = Affine::fromTransform(out.x, out.y, out.rotation, out.scaleX, out.scaleY);
    // Half sizes put the rectangle's centre on the local origin, so it turns and scales about its
    // middle. A width of 100 at load scale 0.5 is 50 by now, and its corners start at x = -25 and
    // 25.
    const float hw = out.width / 2, hh = out.height / 2;
    const engine::Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    for (int k = 0; k < 4; ++k) out.corners[k] = place.apply(local[k]);
    // Float sizes make the divisions below fractional. A region at x = 32 with width 64 in a
    // texture 256 wide spans u from 32 / 256 = 0.125 to 96 / 256 = 0.375.
    const float W = static_cast<float>(_atlas.getTextureWidth());
    const float H = static_cast<float>(_atlas.getTextureHeight());
    const float left = region->x / W, right = (region->x + region->width) / W;
    const float top = region->y / H, bottom = (region->y + region->height) / H;
    // Same corner order as the positions: the two bottom corners come first. They take the larger
    // v, because v grows down the texture while the corners' y grows upwards.
    const float u[4] = {left, right, left, right}, v[4] = {bottom, bottom, top, top};
    for (int k = 0; k < 4; ++k) {
        out.u[k] = u[k];
        out.v[k] = v[k];
    }
    return true;
}

// The list holds the times already accepted for this timeline; the caller appends the new one
// itself after the rest of the key has passed. It also proves that the key is an object, so it has
// to run before the caller's other checks on that key.
bool Reader::keyTime(const Value& key, const std::vector<float>& times, const std::string& where,
                     float& time) {
    if (!key.IsObject()) return fail(where, "a key must be an object");
    if (!key.HasMember("time")) return fail(where, "missing \"time\"");
    if (!number(key, "time", 0, time, where)) return false;
    if (time < 0) return fail(where, "\"time\" must not be negative");
    // Equal times are refused too, so neighbouring keys always lie a positive time apart. Times 0,
    // 0.5, 0.5 fail at the third key. The comparison is between floats, so two times that round to
    // the same float count as equal.
    if (!times.empty() && time <= times.back())
        return fail(where, "keys must be in strictly ascending time order");
    return true;
}

bool Reader::readAnimation(const std::string& name, const Value& value, const SkeletonData& data,
                           Animation& out) {
    const std::string where = "animation " + inQuotes(name);
    if (!value.IsObject()) return fail(where, "an animation must be an object");
    if (!onlyKeys(value, {"duration", "bones", "slots"}, where)) return false;
    out.name = name;
    if (auto bones = value.FindMember("bones"); bones != value.MemberEnd()) {
        if (!bones->value.IsObject()) return fail(where, "\"bones\" must be an object");
        if (!readBoneTimelines(bones->value, data, where, out)) return false;
    }
    if (auto slots = value.FindMember("slots"); slots != value.MemberEnd()) {
        if (!slots->value.IsObject()) return fail(where, "\"slots\" must be an object");
        if (!readSlotTimelines(slots->value, data, where, out)) return false;
    }
    // Taking the last entry of each timeline is valid because the timeline readers refuse empty
    // key arrays, and it is the latest because times ascend.
    float lastKey = 0;
    for (const CurveTimeline& c : out.curves) lastKey = std::max(lastKey, c.times.back());
    for (const AttachmentTimeline& a : out.attachmentSwitches)
        lastKey = std::max(lastKey, a.times.back());
    // Without a "duration" the animation ends at its last key: keys up to 1.2 give 1.2, and an
    // animation with no timelines gives 0. A longer duration is accepted, a shorter one refused,
    // and as the last key is at least 0 a negative one is refused as well.
    if (!number(value, "duration", lastKey, out.duration, where)) return false;
    if (out.duration < lastKey)
        return fail(where, "\"duration\" " + std::to_string(out.duration) +
                               " ends before the last key at " + std::to_string(lastKey));
    return true;
}

// Makes one curve per bone and timeline kind, with the bone's index as target. Values lie flat in
// one list: one per key for rotate, two for translate and scale, so key k of the latter starts at
// 2 * k.
bool Reader::readBoneTimelines(const Value& bones, const SkeletonData& data,
                               const std::string& animationWhere, Animation& out) {
    using Kind = CurveTimeline::Kind;
    for (auto b = bones.MemberBegin(); b != bones.MemberEnd(); ++b) {
        const std::string boneName = b->name.GetString();
        const std::string where = animationWhere + " bone " + inQuotes(boneName);
        const int bone = data.findBone(boneName);
        if (bone < 0) return fail(where, "no such bone");
        if (!b->value.IsObject()) return fail(where, "must be an object of timelines");
        for (auto t = b->value.MemberBegin(); t != b->value.MemberEnd(); ++t) {
            const std::string kindName = t->name.GetString();
            const std::string at = where + " " + kindName;
            CurveTimeline curve;
            curve.target = bone;
            if (kindName == "translate")
                curve.kind = Kind::TRANSLATE;
            else if (kindName == "rotate")
                curve.kind = Kind::ROTATE;
            else if (kindName == "scale")
                curve.kind = Kind::SCALE;
            else
                return fail(where, "unknown timeline " + inQuotes(kindName) +
                                       " (bones have translate, rotate, scale)");
            if (!t->value.IsArray() || t->value.Empty())
                return fail(at, "must be a non-empty array of keys");
            for (rapidjson::SizeType k = 0; k < t->value.Size(); ++k) {
                const Value& key = t->value[k];
                const std::string keyWhere = at + "[" + std::to_string(k) + "]";
                float time = 0, x = 0, y = 0, angle = 0;
                if (!keyTime(key, curve.times, keyWhere, time)) return false;
                if (curve.kind == Kind::ROTATE) {
                    if (!onlyKeys(key, {"time", "angle"}, keyWhere) ||
                        !number(key, "angle", 0, angle, keyWhere))
                        return false;
                    curve.values.push_back(angle);
                } else {
                    // A left-out axis falls back to the neutral value, 1 for a scale factor and 0
                    // for an offset. Only translations are lengths: at load scale 0.5 a translate
                    // x of 40 is stored as 20, while a scale x of 1.5 stays 1.5.
                    const float fallback = curve.kind == Kind::SCALE ? 1.0f : 0.0f;
                    const float unit = curve.kind == Kind::TRANSLATE ? _scale : 1.0f;
                    if (!onlyKeys(key, {"time", "x", "y"}, keyWhere) ||
                        !number(key, "x", fallback, x, keyWhere) ||
                        !number(key, "y", fallback, y, keyWhere))
                        return false;
                    curve.values.push_back(x * unit);
                    curve.values.push_back(y * unit);
                }
                // The time goes in after the values and after all checks, so a stored curve has
                // exactly one time per group of values.
                curve.times.push_back(time);
            }
            out.curves.push_back(std::move(curve));
        }
    }
    return true;
}

// Colour keys become ordinary curves with four values each, while attachment keys go into a
// separate list of switches, since they hold indices and not numbers to blend.
bool Reader::readSlotTimelines(const Value& slots, const SkeletonData& data,
                               const std::string& animationWhere, Animation& out) {
    for (auto s = slots.MemberBegin(); s != slots.MemberEnd(); ++s) {
        const std::string slotName = s->name.GetString();
        const std::string where = animationWhere + " slot " + inQuotes(slotName);
        const int slot = data.findSlot(slotName);
        if (slot < 0) return fail(where, "no such slot");
        if (!s->value.IsObject()) return fail(where, "must be an object of timelines");
        const SlotData& slotData = data.slots[static_cast<size_t>(slot)];
        for (auto t = s->value.MemberBegin(); t != s->value.MemberEnd(); ++t) {
            const std::string kindName = t->name.GetString();
            const std::string at = where + " " + kindName;
            if (kindName != "color" && kindName != "attachment")
                return fail(where, "unknown timeline " + inQuotes(kindName) +
                                       " (slots have color, attachment)");
            if (!t->value.IsArray() || t->value.Empty())
                return fail(at, "must be a non-empty array of keys");
            // Both holders are set up for each timeline, but only the one that matches its kind is
            // filled and stored; the other is discarded.
            CurveTimeline curve;
            curve.kind = CurveTimeline::Kind::COLOR;
            curve.target = slot;
            AttachmentTimeline sw;
            sw.slot = slot;
            for (rapidjson::SizeType k = 0; k < t->value.Size(); ++k) {
                const Value& key = t->value[k];
                const std::string keyWhere = at + "[" + std::to_string(k) + "]";
                float time = 0;
                if (kindName == "color") {
                    engine::Color4F c;
                    if (!keyTime(key, curve.times, keyWhere, time) ||
                        !onlyKeys(key, {"time", "color"}, keyWhere))
                        return false;
                    if (!key.HasMember("color")) return fail(keyWhere, "missing \"color\"");
                    if (!colour(key["color"], c, keyWhere)) return false;
                    curve.times.push_back(time);
                    curve.values.insert(curve.values.end(), {c.r, c.g, c.b, c.a});
                } else {
                    if (!keyTime(key, sw.times, keyWhere, time) ||
                        !onlyKeys(key, {"time", "name"}, keyWhere))
                        return false;
                    auto name = key.FindMember("name");
                    if (name == key.MemberEnd())
                        return fail(keyWhere, "missing \"name\" (null hides the slot)");
                    // An explicit null is stored as -1, meaning the slot shows nothing from that
                    // key on, whereas a missing "name" is an error. Names are resolved here
                    // against this slot's own attachments, so playback needs no text lookup.
                    int index = -1;
                    if (!name->value.IsNull()) {
                        if (!name->value.IsString())
                            return fail(keyWhere, "\"name\" must be a string or null");
                        index = slotData.findAttachment(name->value.GetString());
                        if (index < 0)
                            return fail(keyWhere, "attachment " +
                                                      inQuotes(name->value.GetString()) +
                                                      " is not one of the slot's");
                    }
                    sw.times.push_back(time);
                    sw.attachments.push_back(index);
                }
            }
            if (kindName == "color")
                out.curves.push_back(std::move(curve));
            else
                out.attachmentSwitches.push_back(std::move(sw));
        }
    }
    return true;
}

// Opens the resolved path but reports the name as the caller gave it. An empty file passes this
// step with empty text and is then refused by the JSON parser.
bool readText(const std::string& file, std::string& text, std::string& error) {
    std::ifstream in(engine::resolveResourcePath(file), std::ios::binary);
    if (!in) {
        error = file + ": cannot open the skeleton file";
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::parse(const std::string& json,
                                                  const std::string& fileName, const Atlas& atlas,
                                                  float scale, std::string& error) {
    // The finite test comes first because NaN is not <= 0 and would slip through the second
    // comparison. Zero would collapse every length and a negative scale would mirror them.
    if (!std::isfinite(scale) || scale <= 0) {
        error = fileName + ": the scale " + std::to_string(scale) + " must be positive";
        return nullptr;
    }
    rapidjson::Document document;
    // Iterative parsing: a deeply nested file must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError()) {
        const size_t offset = document.GetErrorOffset();
        size_t line = 1;
        for (size_t i = 0; i < offset && i < json.size(); ++i) line += json[i] == '\n';
        error = fileName + ":" + std::to_string(line) +
                ": not valid JSON: " + rapidjson::GetParseError_En(document.GetParseError());
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    // The definition gets its own copy of the atlas, and the Reader is pointed at that copy, so
    // the result does not depend on the caller's atlas staying alive.
    data->atlas = atlas;
    Reader reader(fileName, data->atlas, scale, error);
    if (!reader.read(document, *data)) return nullptr;
    return data;
}

// The atlas is loaded first because parsing looks up each attachment's region and the texture size
// in it. If both files are bad, the atlas error is therefore the one reported.
std::shared_ptr<SkeletonData> SkeletonJson::loadFiles(const std::string& jsonFile,
                                                      const std::string& atlasFile, float scale,
                                                      std::string& error) {
    Atlas atlas;
    if (!atlas.loadFile(atlasFile, error)) return nullptr;
    std::string text;
    if (!readText(jsonFile, text, error)) return nullptr;
    return parse(text, jsonFile, atlas, scale, error);
}

}  // namespace skeleton
