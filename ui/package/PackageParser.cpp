/*
 * Turns the JSON text of a UI package into a PackageData or a list of errors. parsePackage reads
 * the top level, then items, then components; a component reads controllers, then children, then
 * transitions, because gears look up controllers and steps look up children by name. The readers
 * share one Reader, which adds problems to the caller's list and lets reading go on, so one run
 * can report several. References across the package are checked only if reading added no error,
 * and the output is written only if the checks added none either.
 */
#include "ui/package/PackageParser.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>

namespace ui {
namespace {

using Value = rapidjson::Value;

constexpr const char* FORMAT_NAME = "zorvane-ui-package";

// The article is part of the text because messages end in phrases such as "not a string". Object
// is the JSON type left once the others are ruled out.
const char* typeName(const Value& v) {
    if (v.IsNull()) return "null";
    if (v.IsBool()) return "a boolean";
    if (v.IsNumber()) return "a number";
    if (v.IsString()) return "a string";
    if (v.IsArray()) return "an array";
    return "an object";
}

// Collects errors while walking the document; every reader names the item it is reading.
class Reader {
  public:
    // Keeps the caller's list by pointer without owning it, so the list must be non-null and
    // outlive the reader.
    Reader(const std::string& file, std::vector<PackageError>* errors)
        : _file(file), _errors(errors) {}

    // Only records the problem; stopping is up to the caller. It returns void, so a void reader
    // can write "return r.error(...)" to report and leave in one statement. An empty item stands
    // for the package as a whole.
    void error(const std::string& item, const std::string& message) {
        _errors->push_back({_file, item.empty() ? "(package)" : item, message});
    }

    // Reports keys of `obj` outside `allowed` (a typo would otherwise be silently ignored).
    void checkKeys(const Value& obj, const std::string& item,
                   std::initializer_list<const char*> allowed) {
        for (auto m = obj.MemberBegin(); m != obj.MemberEnd(); ++m) {
            bool known = false;
            // Wrapping k in std::string makes this a comparison of text; two plain char pointers
            // would be compared by address.
            for (const char* k : allowed) known = known || m->name.GetString() == std::string(k);
            if (!known) error(item, std::string("unknown key \"") + m->name.GetString() + "\"");
        }
    }

    // Null means the key is absent. A key whose value is JSON null gives a non-null pointer, so
    // the typed readers report it as a wrong type. obj must already be known to be an object, and
    // the pointer is good only while the document lives.
    const Value* member(const Value& obj, const char* key) {
        auto m = obj.FindMember(key);
        return m == obj.MemberEnd() ? nullptr : &m->value;
    }

    // False covers two cases: the key is absent, which is silent, or its value is wrong, which is
    // reported. Both leave *out alone, so the default the caller put there survives. The readers
    // below keep the same contract, and callers use the result to run range checks on values that
    // were really read.
    bool number(const Value& obj, const char* key, const std::string& item, float* out) {
        const Value* v = member(obj, key);
        if (!v) return false;
        if (!v->IsNumber() || !std::isfinite(v->GetDouble())) {
            error(item, std::string("\"") + key + "\" must be a number, not " + typeName(*v));
            return false;
        }
        *out = static_cast<float>(v->GetDouble());
        return true;
    }

    bool integer(const Value& obj, const char* key, const std::string& item, int* out) {
        const Value* v = member(obj, key);
        if (!v) return false;
        // IsInt accepts whole numbers that fit an int; 1.0 is stored as a double and is refused.
        if (!v->IsInt()) {
            error(item, std::string("\"") + key + "\" must be an integer");
            return false;
        }
        *out = v->GetInt();
        return true;
    }

    bool boolean(const Value& obj, const char* key, const std::string& item, bool* out) {
        const Value* v = member(obj, key);
        if (!v) return false;
        if (!v->IsBool()) {
            error(item, std::string("\"") + key + "\" must be true or false, not " + typeName(*v));
            return false;
        }
        *out = v->GetBool();
        return true;
    }

    // An empty string counts as present and returns true, so callers that need some text also test
    // for empty.
    bool string(const Value& obj, const char* key, const std::string& item, std::string* out) {
        const Value* v = member(obj, key);
        if (!v) return false;
        if (!v->IsString()) {
            error(item, std::string("\"") + key + "\" must be a string, not " + typeName(*v));
            return false;
        }
        *out = v->GetString();
        return true;
    }

    // A fixed-length array of numbers.
    bool numbers(const Value& v, size_t count, const std::string& what, const std::string& item,
                 float* out) {
        // The loop runs only while ok holds, so v is never indexed unless it is an array of
        // exactly count elements.
        bool ok = v.IsArray() && v.Size() == count;
        for (size_t i = 0; ok && i < count; ++i) ok = v[i].IsNumber();
        if (!ok) {
            error(item, what + " must be an array of " + std::to_string(count) + " numbers");
            return false;
        }
        // Copying starts after every element has passed, so a failed call never leaves out half
        // filled.
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(v[i].GetDouble());
        return true;
    }

    bool vec2(const Value& obj, const char* key, const std::string& item, engine::Vec2* out) {
        const Value* v = member(obj, key);
        float xy[2];
        // An absent key stops at the first test without a message; only a present but malformed
        // value reaches numbers() and is reported. A child without "pivot" therefore keeps 0.5,
        // 0.5.
        if (!v || !numbers(*v, 2, std::string("\"") + key + "\"", item, xy)) return false;
        *out = {xy[0], xy[1]};
        return true;
    }

    // "#RRGGBB" or "#RRGGBBAA".
    bool color(const Value& obj, const char* key, const std::string& item, engine::Color4B* out) {
        const Value* v = member(obj, key);
        if (!v) return false;
        // A value that is not a string becomes empty text, which fails the length test below, so
        // one message covers wrong type and wrong form.
        std::string s = v->IsString() ? v->GetString() : "";
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // The cast matters for bytes above 127: where char is signed they would be negative, and
        // isxdigit is undefined for such values.
        for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit((unsigned char)s[i]) != 0;
        if (!ok) {
            error(item,
                  std::string("\"") + key + "\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return false;
        }
        // Reads the two hex digits at the given offset. "#FF8000" yields 255, 128 and 0 from
        // offsets 1, 3 and 5, and its length of 7 makes alpha 255. The digits were checked above,
        // so stoi cannot throw.
        auto byte = [&s](size_t at) {
            return static_cast<uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16));
        };
        *out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : uint8_t(255)};
        return true;
    }

    // Accepts the eight-digit form too and drops its alpha: "#FF800080" gives 255, 128, 0.
    bool color3(const Value& obj, const char* key, const std::string& item, engine::Color3B* out) {
        engine::Color4B c;
        if (!color(obj, key, item, &c)) return false;
        *out = {c.r, c.g, c.b};
        return true;
    }

    // A page given by name or by index.
    int page(const Value& v, const ControllerDef& c, const std::string& item) {
        // An integer out of range falls through to the error at the end, as it is not a string
        // either.
        if (v.IsInt() && v.GetInt() >= 0 && v.GetInt() < static_cast<int>(c.pages.size()))
            return v.GetInt();
        if (v.IsString()) {
            std::string s = v.GetString();
            // Names are tried before digits, so with pages "1" and "0" the text "1" means index 0,
            // the page of that name.
            for (size_t i = 0; i < c.pages.size(); ++i) {
                if (c.pages[i] == s) return static_cast<int>(i);
            }
            // Object keys in JSON are strings, so a gear that lists its pages as keys can give an
            // index only as text, such as "2". The length limit keeps the value at 99999 or less,
            // so stoi cannot overflow.
            bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
            if (digits && s.size() < 6 && std::stoi(s) < static_cast<int>(c.pages.size()))
                return std::stoi(s);
        }
        error(item, "controller \"" + c.name + "\" has no page " +
                        (v.IsString() ? std::string("\"") + v.GetString() + "\""
                         : v.IsInt()  ? std::to_string(v.GetInt())
                                      : std::string(typeName(v))));
        // The problem is already reported when -1 is returned; callers just skip the entry and
        // must not use it as an index.
        return -1;
    }

  private:
    std::string _file;
    std::vector<PackageError>* _errors;
};

// Matches exactly, including case. An unknown name returns false and leaves *out as it was; the
// caller writes the message.
bool kindFromName(const std::string& s, ObjectKind* out) {
    static const std::pair<const char*, ObjectKind> kinds[] = {
        {"graph", ObjectKind::Graph},
        {"image", ObjectKind::Image},
        {"text", ObjectKind::Text},
        {"button", ObjectKind::Button},
        {"progress", ObjectKind::ProgressBar},
        {"component", ObjectKind::Component}};
    for (const auto& k : kinds) {
        if (s == k.first) {
            *out = k.second;
            return true;
        }
    }
    return false;
}

// The early returns leave the item out of the package. Problems found later still let it be
// stored, which has no effect on the result because parsePackage fails on any added error.
void readItem(Reader& r, const std::string& name, const Value& v, PackageData* pkg) {
    if (!v.IsObject()) return r.error(name, "an item must be an object");
    r.checkKeys(v, name, {"kind", "file", "frame", "scale9"});
    ItemDef item;
    item.name = name;
    std::string kind;
    if (!r.string(v, "kind", name, &kind)) return r.error(name, "missing \"kind\"");
    r.string(v, "file", name, &item.file);
    r.string(v, "frame", name, &item.frame);
    if (kind == "sound") {
        item.kind = ItemKind::Sound;
        if (item.file.empty()) r.error(name, "a sound needs a \"file\"");
        if (!item.frame.empty() || r.member(v, "scale9"))
            r.error(name, "a sound has no \"frame\" or \"scale9\"");
    } else if (kind == "image") {
        item.kind = ItemKind::Image;
        // Equal flags mean that both are missing or both are given. With file "a.png" and no frame
        // the flags are false and true, so the item passes.
        if (item.file.empty() == item.frame.empty())
            r.error(name, "an image needs either a \"frame\" of the sprite sheet or a \"file\"");
        if (!item.frame.empty()) {
            if (pkg->spriteSheet.empty())
                r.error(name, "a frame image needs the package's \"spriteSheet\"");
            // A frame image carries the sheet as its file, which works because parsePackage reads
            // "spriteSheet" before it reads the items.
            item.file = pkg->spriteSheet;
        }
        if (const Value* s = r.member(v, "scale9")) {
            // The item becomes Scale9 only when four numbers were read. With a malformed array it
            // stays Stretch and slice keeps its zeros.
            if (r.numbers(*s, 4, "\"scale9\"", name, item.slice)) {
                item.fill = ImageFill::Scale9;
                for (float inset : item.slice) {
                    if (inset < 0) r.error(name, "\"scale9\" insets must not be negative");
                }
            }
        }
    } else {
        return r.error(name, "unknown kind \"" + kind + "\" (image or sound)");
    }
    // If the JSON repeats a key, both members are visited and the last one stays.
    pkg->items[name] = item;
}

// Each flag tells whether its key was present and well formed. That lets a page set a value equal
// to the default, such as alpha 1, and still differ from a page that leaves alpha alone.
void readLook(Reader& r, const Value& v, const std::string& item, GearLook* look) {
    if (!v.IsObject()) return r.error(item, "a look must be an object");
    r.checkKeys(v, item, {"alpha", "scale", "rotation", "text", "icon", "color"});
    look->hasAlpha = r.number(v, "alpha", item, &look->alpha);
    if (const Value* s = r.member(v, "scale")) {
        float k[2];
        // A single number scales both axes: 1.5 becomes 1.5, 1.5. A pair sets them separately.
        if (s->IsNumber()) {
            look->scale = {s->GetFloat(), s->GetFloat()};
            look->hasScale = true;
        } else if (r.numbers(*s, 2, "\"scale\"", item, k)) {
            look->scale = {k[0], k[1]};
            look->hasScale = true;
        }
    }
    look->hasRotation = r.number(v, "rotation", item, &look->rotation);
    look->hasText = r.string(v, "text", item, &look->text);
    look->hasIcon = r.string(v, "icon", item, &look->icon);
    look->hasColor = r.color3(v, "color", item, &look->color);
}

// Adds one gear to the child, or none when an early return reports an error. The component's
// controllers must be complete by now, since the gear stores the controller's index and sizes its
// data by that controller's pages.
void readGear(Reader& r, const Value& v, const std::string& item, const ComponentDef& com,
              ChildDef* child) {
    if (!v.IsObject()) return r.error(item, "a gear must be an object");
    r.checkKeys(v, item, {"controller", "display", "xy", "look"});
    GearDef gear;
    std::string controller;
    if (!r.string(v, "controller", item, &controller))
        return r.error(item, "a gear needs a \"controller\"");
    gear.controller = com.controllerIndex(controller);
    if (gear.controller < 0)
        return r.error(item, "no controller \"" + controller + "\" in \"" + com.name + "\"");
    const ControllerDef& c = com.controllers[gear.controller];
    const Value* display = r.member(v, "display");
    const Value* xy = r.member(v, "xy");
    const Value* look = r.member(v, "look");
    // Each comparison adds 0 or 1, so the sum is the number of keys present. Past this line
    // exactly one of the three pointers is non-null, and the code below dereferences them on that
    // basis.
    if ((display != nullptr) + (xy != nullptr) + (look != nullptr) != 1)
        return r.error(item, "a gear has exactly one of \"display\", \"xy\" or \"look\"");
    if (display) {
        gear.kind = GearKind::Display;
        if (!display->IsArray()) return r.error(item, "\"display\" must be an array of pages");
        // Starts with the child hidden on every page and then turns on the listed ones. For pages
        // a, b, c, the list ["b"] gives false, true, false, and an empty list leaves all false.
        gear.shownOn.assign(c.pages.size(), false);
        for (const Value& p : display->GetArray()) {
            int index = r.page(p, c, item);
            if (index >= 0) gear.shownOn[index] = true;
        }
    } else {
        const Value& pages = xy ? *xy : *look;
        gear.kind = xy ? GearKind::XY : GearKind::Look;
        if (!pages.IsObject()) return r.error(item, "a gear's pages must be an object");
        for (auto m = pages.MemberBegin(); m != pages.MemberEnd(); ++m) {
            int index = r.page(m->name, c, item);
            // Only this page is skipped; the remaining ones are still read so that their errors
            // show up in the same run.
            if (index < 0) continue;
            if (xy) {
                float p[2];
                if (r.numbers(m->value, 2, "an \"xy\" page", item, p))
                    gear.xy[index] = {p[0], p[1]};
            } else {
                // operator[] creates the look with its defaults first, and readLook then fills in
                // the keys it finds.
                readLook(r, m->value, item, &gear.looks[index]);
            }
        }
    }
    child->gears.push_back(gear);
}

// Appends one child to com, unless an early return gives it up. names holds the names used so far
// in this component and is kept by the caller across calls.
void readChild(Reader& r, const Value& v, ComponentDef* com, std::set<std::string>* names) {
    // Until the name is known, messages point at "component/?"; after that they carry the real
    // path.
    std::string item = com->name + "/?";
    if (!v.IsObject()) return r.error(item, "a child must be an object");
    ChildDef c;
    if (!r.string(v, "name", item, &c.name) || c.name.empty())
        return r.error(item, "a child needs a \"name\"");
    item = com->name + "/" + c.name;
    // insert() reports through second whether the name was new. A repeated one is refused because
    // gears, steps and templates find children by name, and a lookup yields just the first.
    if (!names->insert(c.name).second) return r.error(item, "duplicate child name");
    // One list serves all types, so a "title" on a graph is read and stored without an error,
    // while a misspelt key is reported.
    r.checkKeys(v, item, {"name",  "type",     "xy",      "size",      "pivot",   "scale",
                          "alpha", "rotation", "visible", "touchable", "src",     "fill",
                          "color", "text",     "font",    "fontSize",  "align",   "valign",
                          "mode",  "selected", "title",   "icon",      "sound",   "downScale",
                          "min",   "max",      "value",   "hAnchor",   "vAnchor", "gears"});
    std::string type;
    if (!r.string(v, "type", item, &type)) return r.error(item, "missing \"type\"");
    if (!kindFromName(type, &c.kind))
        return r.error(item, "unknown type \"" + type +
                                 "\" (graph, image, text, button, progress or component)");
    r.vec2(v, "xy", item, &c.xy);
    engine::Vec2 size;
    // sizeGiven records that the key was there, not that the size is useful: an authored 0, 0
    // counts as given and keeps the builder from taking the source's size.
    if (r.vec2(v, "size", item, &size)) {
        if (size.x < 0 || size.y < 0) r.error(item, "\"size\" must not be negative");
        c.size = {size.x, size.y};
        c.sizeGiven = true;
    }
    r.vec2(v, "pivot", item, &c.pivot);
    if (const Value* s = r.member(v, "scale")) {
        float k[2];
        if (s->IsNumber())
            c.scale = {s->GetFloat(), s->GetFloat()};
        else if (r.numbers(*s, 2, "\"scale\"", item, k))
            c.scale = {k[0], k[1]};
    }
    // The range is tested only when a number was read, so an absent or mistyped alpha gives no
    // second message and stays at 1.
    if (r.number(v, "alpha", item, &c.alpha) && (c.alpha < 0 || c.alpha > 1))
        r.error(item, "\"alpha\" must lie in [0, 1]");
    r.number(v, "rotation", item, &c.rotation);
    r.boolean(v, "visible", item, &c.visible);
    r.boolean(v, "touchable", item, &c.touchable);
    r.string(v, "src", item, &c.src);
    c.hasFill = r.color(v, "fill", item, &c.fill);
    r.color3(v, "color", item, &c.color);
    r.string(v, "text", item, &c.text.text);
    r.string(v, "font", item, &c.text.font);
    if (r.number(v, "fontSize", item, &c.text.fontSize) && c.text.fontSize <= 0)
        r.error(item, "\"fontSize\" must be positive");
    std::string align;
    if (r.string(v, "align", item, &align)) {
        if (align == "left")
            c.text.align = HAlign::Left;
        else if (align == "center")
            c.text.align = HAlign::Center;
        else if (align == "right")
            c.text.align = HAlign::Right;
        else
            r.error(item, "\"align\" must be left, center or right");
    }
    // Reusing align does no harm: string() overwrites it before this block can run, so a
    // horizontal word never reaches these tests.
    if (r.string(v, "valign", item, &align)) {
        if (align == "top")
            c.text.valign = VAlign::Top;
        else if (align == "middle")
            c.text.valign = VAlign::Middle;
        else if (align == "bottom")
            c.text.valign = VAlign::Bottom;
        else
            r.error(item, "\"valign\" must be top, middle or bottom");
    }
    // Both axes share one enum but have their own words: "left" and "top" each mean Start, "right"
    // and "bottom" End, and "stretch" is common to both. Without the key the anchor keeps its
    // default, Start.
    auto anchor = [&](const char* key, const char* start, const char* center, const char* end,
                      Anchor* out) {
        std::string a;
        if (!r.string(v, key, item, &a)) return;
        if (a == start)
            *out = Anchor::Start;
        else if (a == center)
            *out = Anchor::Center;
        else if (a == end)
            *out = Anchor::End;
        else if (a == "stretch")
            *out = Anchor::Stretch;
        else
            r.error(item, std::string("\"") + key + "\" must be " + start + ", " + center + ", " +
                              end + " or stretch");
    };
    anchor("hAnchor", "left", "center", "right", &c.hAnchor);
    anchor("vAnchor", "top", "middle", "bottom", &c.vAnchor);
    std::string mode;
    if (r.string(v, "mode", item, &mode)) {
        if (mode == "common")
            c.button.mode = ButtonMode::Common;
        else if (mode == "check")
            c.button.mode = ButtonMode::Check;
        else
            r.error(item, "\"mode\" must be common or check");
    }
    r.boolean(v, "selected", item, &c.button.selected);
    r.string(v, "title", item, &c.button.title);
    r.string(v, "icon", item, &c.button.icon);
    r.string(v, "sound", item, &c.button.sound);
    r.number(v, "downScale", item, &c.button.downScale);
    r.number(v, "min", item, &c.progress.min);
    r.number(v, "max", item, &c.progress.max);
    r.number(v, "value", item, &c.progress.value);
    // Runs on the final values, defaults included: a bar that gives only "min": 100 fails, because
    // max is 100 by default. Equal limits are refused as well, since they leave no range to show.
    if (c.kind == ObjectKind::ProgressBar && !(c.progress.max > c.progress.min))
        r.error(item, "\"max\" must be greater than \"min\"");
    // Package::buildChild dereferences the template of buttons, progress bars and components, so a
    // new kind built from a template must be added here and in checkReferences.
    bool needsSrc = c.kind == ObjectKind::Image || c.kind == ObjectKind::Button ||
                    c.kind == ObjectKind::ProgressBar || c.kind == ObjectKind::Component;
    if (needsSrc && c.src.empty()) r.error(item, "a " + type + " needs a \"src\"");
    if (!needsSrc && !c.src.empty()) r.error(item, "a " + type + " takes no \"src\"");
    // Images and template objects can fall back to the size of their source; graphs and texts have
    // none, so theirs is mandatory.
    if ((c.kind == ObjectKind::Graph || c.kind == ObjectKind::Text) && !c.sizeGiven)
        r.error(item, "a " + type + " needs a \"size\"");
    if (const Value* gears = r.member(v, "gears")) {
        if (!gears->IsArray()) {
            r.error(item, "\"gears\" must be an array");
        } else {
            for (const Value& g : gears->GetArray()) readGear(r, g, item, *com, &c);
        }
    }
    // The position in this vector is the index that transition steps store, so children must keep
    // their order once transitions are read.
    com->children.push_back(c);
}

// arity is how many numbers "from" and "to" hold for the property. Zero marks visible, which takes
// a boolean "value" in their place. On false neither output is written.
bool propertyFromName(const std::string& s, TransitionProperty* out, size_t* arity) {
    static const struct {
        const char* name;
        TransitionProperty p;
        size_t arity;
    } props[] = {{"xy", TransitionProperty::XY, 2},
                 {"scale", TransitionProperty::Scale, 2},
                 {"alpha", TransitionProperty::Alpha, 1},
                 {"rotation", TransitionProperty::Rotation, 1},
                 {"visible", TransitionProperty::Visible, 0}};
    for (const auto& p : props) {
        if (s == p.name) {
            *out = p.p;
            *arity = p.arity;
            return true;
        }
    }
    return false;
}

// Adds one step to t, or none when an early return reports an error. It resolves the target to an
// index into com's children, so all children must have been read before.
void readTransitionItem(Reader& r, const Value& v, const std::string& item, const ComponentDef& com,
                        TransitionDef* t) {
    if (!v.IsObject()) return r.error(item, "a transition step must be an object");
    r.checkKeys(v, item, {"target", "property", "time", "duration", "from", "to", "value", "ease"});
    TransitionItemDef step;
    if (!r.string(v, "target", item, &step.target))
        return r.error(item, "a step needs a \"target\"");
    step.targetIndex = com.childIndex(step.target);
    if (step.targetIndex < 0)
        return r.error(item, "no child \"" + step.target + "\" in \"" + com.name + "\"");
    std::string property;
    size_t arity = 0;
    // The || makes propertyFromName run only on text that was really read; a missing and an
    // unknown property end in the same message.
    if (!r.string(v, "property", item, &property) ||
        !propertyFromName(property, &step.property, &arity))
        return r.error(item, "a step needs a \"property\": xy, scale, alpha, rotation or visible");
    if (r.number(v, "time", item, &step.time) && step.time < 0)
        r.error(item, "\"time\" must not be negative");
    if (r.number(v, "duration", item, &step.duration) && step.duration < 0)
        r.error(item, "\"duration\" must not be negative");
    std::string ease;
    if (r.string(v, "ease", item, &ease) && !easeFromName(ease, &step.ease))
        r.error(item, "unknown ease \"" + ease + "\"");
    // A visible step switches at its start time. Its state goes into both ends as 1 or 0, and a
    // duration is refused because there is nothing to run between them.
    if (arity == 0) {
        bool shown = true;
        if (!r.boolean(v, "value", item, &shown)) r.error(item, "a visible step needs a \"value\"");
        if (step.duration != 0) r.error(item, "a visible step has no \"duration\"");
        step.from[0] = step.to[0] = shown ? 1.f : 0.f;
    } else {
        const Value* from = r.member(v, "from");
        const Value* to = r.member(v, "to");
        if (!to) return r.error(item, "a " + property + " step needs a \"to\"");
        // For one-number properties only out[0] is written and out[1] stays 0, so alpha 0.5 is
        // stored as 0.5, 0. For two-number properties numbers() checks the array and reports
        // errors.
        auto read = [&](const Value& val, const char* what, float* out) {
            if (arity == 1 && val.IsNumber()) {
                out[0] = val.GetFloat();
                return;
            }
            if (arity == 1) return r.error(item, std::string(what) + " must be a number");
            r.numbers(val, 2, what, item, out);
        };
        // "to" has to be read before "from", since the fallback below copies it.
        read(*to, "\"to\"", step.to);
        // Without "from" a step starts where it ends (a jump at its start time).
        if (from)
            read(*from, "\"from\"", step.from);
        else
            std::copy(step.to, step.to + 2, step.from);
    }
    t->items.push_back(step);
}

// Fills a local ComponentDef and stores it at the end. Bad parts are reported and left out, while
// the rest of the component is still read to collect further errors.
void readComponent(Reader& r, const std::string& name, const Value& v, PackageData* pkg) {
    // Gives the loops below something to walk when a list is not an array; GetArray() may only be
    // called on an array value.
    const Value EMPTY(rapidjson::kArrayType);
    if (!v.IsObject()) return r.error(name, "a component must be an object");
    r.checkKeys(v, name, {"size", "fill", "controllers", "children", "transitions"});
    ComponentDef com;
    com.name = name;
    engine::Vec2 size;
    if (!r.vec2(v, "size", name, &size))
        r.error(name, "a component needs a \"size\"");
    else if (size.x <= 0 || size.y <= 0)
        r.error(name, "\"size\" must be positive");
    com.size = {size.x, size.y};
    com.hasFill = r.color(v, "fill", name, &com.fill);
    if (const Value* cs = r.member(v, "controllers")) {
        if (!cs->IsArray()) r.error(name, "\"controllers\" must be an array");
        for (const Value& c : cs->IsArray() ? cs->GetArray() : EMPTY.GetArray()) {
            ControllerDef def;
            std::string item = name + "/?";
            // The object test must come first because string() looks up a member, which is valid
            // only on an object.
            if (!c.IsObject() || !r.string(c, "name", item, &def.name) || def.name.empty()) {
                r.error(item, "a controller needs a \"name\"");
                continue;
            }
            item = name + "/" + def.name;
            r.checkKeys(c, item, {"name", "pages", "selected"});
            if (com.controllerIndex(def.name) >= 0) r.error(item, "duplicate controller name");
            const Value* pages = r.member(c, "pages");
            // A controller skipped here is unknown to later gears, so a gear that names it adds a
            // "no controller" message that stems from this one.
            if (!pages || !pages->IsArray() || pages->Empty()) {
                r.error(item, "a controller needs a non-empty array \"pages\"");
                continue;
            }
            for (const Value& p : pages->GetArray()) {
                if (p.IsString())
                    def.pages.push_back(p.GetString());
                else
                    r.error(item, "page names must be strings");
            }
            // With three pages 0 to 2 are valid. An absent "selected" stays 0, the first page.
            if (r.integer(c, "selected", item, &def.selected) &&
                (def.selected < 0 || def.selected >= static_cast<int>(def.pages.size())))
                r.error(item, "\"selected\" is out of range");
            com.controllers.push_back(def);
        }
    }
    if (const Value* cs = r.member(v, "children")) {
        // The set lives for one component, so different components may use the same child names.
        std::set<std::string> names;
        if (!cs->IsArray())
            r.error(name, "\"children\" must be an array");
        else
            for (const Value& c : cs->GetArray()) readChild(r, c, &com, &names);
    }
    if (const Value* ts = r.member(v, "transitions")) {
        if (!ts->IsArray()) r.error(name, "\"transitions\" must be an array");
        for (const Value& t : ts->IsArray() ? ts->GetArray() : EMPTY.GetArray()) {
            TransitionDef def;
            std::string item = name + "/?";
            if (!t.IsObject() || !r.string(t, "name", item, &def.name) || def.name.empty()) {
                r.error(item, "a transition needs a \"name\"");
                continue;
            }
            item = name + "/" + def.name;
            r.checkKeys(t, item, {"name", "items"});
            // def is not in com.transitions yet, so a match can only be an earlier transition of
            // the same name.
            if (com.transition(def.name)) r.error(item, "duplicate transition name");
            const Value* items = r.member(t, "items");
            if (!items || !items->IsArray()) {
                r.error(item, "a transition needs an array \"items\"");
                continue;
            }
            for (const Value& step : items->GetArray())
                readTransitionItem(r, step, item, com, &def);
            // Stable, so steps with the same start time keep the order of the file: times 1, 0, 1
            // become 0, then the first 1, then the second.
            std::stable_sort(def.items.begin(), def.items.end(),
                             [](const TransitionItemDef& a, const TransitionItemDef& b) {
                                 return a.time < b.time;
                             });
            com.transitions.push_back(def);
        }
    }
    pkg->components[name] = com;
}

// Checks what can only be checked once everything is read: references between items and
// components, and components that contain themselves.
void checkReferences(Reader& r, PackageData* pkg) {
    // Testing the kind as well makes a sound used as a picture fail just like a name that does not
    // exist.
    auto imageItem = [pkg](const std::string& n) {
        const ItemDef* i = pkg->item(n);
        return i && i->kind == ItemKind::Image;
    };
    auto soundItem = [pkg](const std::string& n) {
        const ItemDef* i = pkg->item(n);
        return i && i->kind == ItemKind::Sound;
    };
    // An empty "clickSound" passes, as the package may have none.
    if (!pkg->clickSound.empty() && !soundItem(pkg->clickSound))
        r.error("", "\"clickSound\" \"" + pkg->clickSound + "\" names no sound item");
    for (const auto& [name, com] : pkg->components) {
        for (const ChildDef& c : com.children) {
            std::string item = name + "/" + c.name;
            if (c.kind == ObjectKind::Image && !imageItem(c.src))
                r.error(item, "\"src\" \"" + c.src + "\" names no image item");
            // Package::buildChild uses these templates without a null test, so an unknown "src"
            // must be refused here.
            if (c.kind == ObjectKind::Button || c.kind == ObjectKind::ProgressBar ||
                c.kind == ObjectKind::Component) {
                const ComponentDef* t = pkg->component(c.src);
                if (!t)
                    r.error(item, "\"src\" \"" + c.src + "\" names no component");
                else if (c.kind == ObjectKind::ProgressBar && t->childIndex("bar") < 0)
                    r.error(item, "progress template \"" + c.src + "\" has no child \"bar\"");
            }
            // An empty icon or sound means that none was authored, so only names that were given
            // are looked up.
            if (!c.button.icon.empty() && !imageItem(c.button.icon))
                r.error(item, "\"icon\" \"" + c.button.icon + "\" names no image item");
            if (!c.button.sound.empty() && !soundItem(c.button.sound))
                r.error(item, "\"sound\" \"" + c.button.sound + "\" names no sound item");
            for (const GearDef& g : c.gears) {
                for (const auto& [page, look] : g.looks) {
                    // Here presence is decided by hasIcon, so an empty icon in a look is looked up
                    // like any other name.
                    if (look.hasIcon && !imageItem(look.icon))
                        r.error(item, "look \"icon\" \"" + look.icon + "\" names no image item");
                }
            }
        }
    }
    // Depth-first walk of the "contains" graph; a grey node met again is a cycle.
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    // A std::function because the lambda has to call itself. It returns false when a cycle is met
    // below n. If A contains B and B contains A, visiting A marks both as on the path, and B's
    // child then finds A still marked and reports it; A's child reports B on the way back.
    std::function<bool(const std::string&)> visit = [&](const std::string& n) {
        // std::map keeps references valid while nested visits insert more names, so s still refers
        // to this component's entry.
        int& s = state[n];
        if (s == 1) return false;
        if (s == 2) return true;
        s = 1;
        bool ok = true;
        if (const ComponentDef* com = pkg->component(n)) {
            for (const ChildDef& c : com->children) {
                if (c.kind != ObjectKind::Image && c.kind != ObjectKind::Graph &&
                    c.kind != ObjectKind::Text && pkg->component(c.src) && !visit(c.src)) {
                    if (ok) r.error(n + "/" + c.name, "\"" + c.src + "\" contains itself");
                    ok = false;
                    break;
                }
            }
        }
        // Marked done even after a cycle, so later visits return at once and the same loop is not
        // reported again from another start.
        state[n] = 2;
        return ok;
    };
    // Starts from every component because some may not be reachable from any other.
    for (const auto& entry : pkg->components) visit(entry.first);
}

}  // namespace

// Gives lines such as "ui/main.json: menu/ok: duplicate child name".
std::string PackageError::describe() const {
    return file + ": " + item + ": " + message;
}

// Returns true only if this call added no error. *out is untouched on failure, and errors is
// appended to, never cleared; it must not be null.
bool parsePackage(const std::string& text, const std::string& file, PackageData* out,
                  std::vector<PackageError>* errors) {
    // The list may already hold entries from the caller, so success is judged by growth, not by
    // emptiness.
    size_t before = errors->size();
    Reader r(file, errors);
    rapidjson::Document doc;
    // These flags allow comments and trailing commas, which strict JSON forbids.
    doc.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(text.c_str(),
                                                                                   text.size());
    if (doc.HasParseError()) {
        // Report the line as well as the offset: that is what an editor shows.
        size_t offset = doc.GetErrorOffset();
        size_t line =
            1 + std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n');
        r.error("", std::string("not valid JSON at line ") + std::to_string(line) + ": " +
                        rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    // Everything below looks up members, which needs an object, so this is one of the errors that
    // end the run at once.
    if (!doc.IsObject()) {
        r.error("", "the package must be a JSON object");
        return false;
    }
    PackageData pkg;
    pkg.file = file;
    r.checkKeys(doc, "",
                {"format", "version", "name", "designSize", "spriteSheet", "font", "clickSound",
                 "items", "components"});
    std::string format;
    if (!r.string(doc, "format", "", &format) || format != FORMAT_NAME)
        r.error("", std::string("\"format\" must be \"") + FORMAT_NAME + "\"");
    // A missing version is reported apart from an unsupported one. With PACKAGE_FORMAT_VERSION at
    // 1, only 1 is accepted.
    if (!r.integer(doc, "version", "", &pkg.version)) {
        r.error("", "missing \"version\"");
    } else if (pkg.version < 1 || pkg.version > PACKAGE_FORMAT_VERSION) {
        r.error("", "version " + std::to_string(pkg.version) +
                        " is not supported (this reader knows " +
                        std::to_string(PACKAGE_FORMAT_VERSION) + ")");
    }
    if (!r.string(doc, "name", "", &pkg.name) || pkg.name.empty()) r.error("", "missing \"name\"");
    engine::Vec2 design;
    // Without "designSize" the default of 720 by 1280 stays.
    if (r.vec2(doc, "designSize", "", &design)) pkg.designSize = {design.x, design.y};
    r.string(doc, "spriteSheet", "", &pkg.spriteSheet);
    r.string(doc, "font", "", &pkg.font);
    r.string(doc, "clickSound", "", &pkg.clickSound);
    if (const Value* items = r.member(doc, "items")) {
        if (!items->IsObject())
            r.error("", "\"items\" must be an object");
        else
            for (auto m = items->MemberBegin(); m != items->MemberEnd(); ++m)
                readItem(r, m->name.GetString(), m->value, &pkg);
    }
    if (const Value* coms = r.member(doc, "components")) {
        if (!coms->IsObject())
            r.error("", "\"components\" must be an object");
        else
            for (auto m = coms->MemberBegin(); m != coms->MemberEnd(); ++m) {
                std::string name = m->name.GetString();
                // Components are copied into the item map at the end, where a shared name would
                // overwrite the image or sound.
                if (pkg.items.count(name)) r.error(name, "an item and a component share this name");
                readComponent(r, name, m->value, &pkg);
            }
    }
    // Skipped after reading errors, because entries left out by then would cause misleading
    // messages about names that do not exist.
    if (errors->size() == before) checkReferences(r, &pkg);
    if (errors->size() != before) return false;
    // Components are items too, so that "ui://package/component" resolves.
    for (const auto& entry : pkg.components) {
        ItemDef item;
        item.name = entry.first;
        item.kind = ItemKind::Component;
        // A component has no file of its own, so its item points to the package file it was read
        // from.
        item.file = file;
        pkg.items[entry.first] = item;
    }
    *out = std::move(pkg);
    return true;
}

}  // namespace ui
