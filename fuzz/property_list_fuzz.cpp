// The XML property-list reader: any bytes either give a value tree or are refused with a logged
// line; a tree is walked whole (every value has a kind, numbers keep their text).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/2d/PropertyList.h"

namespace {

void walk(const engine::PlistValue& v, int depth) {
    using Type = engine::PlistValue::Type;
    fuzz::check(v.type != Type::NONE, "every value of a parsed tree has a kind");
    fuzz::check(depth <= 66, "the tree is no deeper than the reader allows");
    if (v.type == Type::INTEGER || v.type == Type::REAL)
        fuzz::check(!v.string.empty(), "a number keeps its text");
    for (const auto& entry : v.dict) {
        fuzz::check(v.find(entry.first) != nullptr, "every key of a dict can be found");
        walk(entry.second, depth + 1);
    }
    for (const engine::PlistValue& item : v.array) walk(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PlistValue root;
    if (engine::parsePropertyListData(fuzz::text(data, size), "fuzz.plist", root)) walk(root, 0);
    return 0;
}
