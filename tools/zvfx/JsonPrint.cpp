/*
 * Turns a RapidJSON tree into indented text by walking it recursively and appending to one string.
 * Containers are laid out here, with isFlat choosing between one line and many for each array;
 * strings, booleans and null go through RapidJSON's own writer for correct quoting. Numbers are
 * tried at growing precision until the text reads back as the same value.
 */
#include "tools/zvfx/JsonPrint.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Whole numbers below 1e15 are written without an exponent. Others take the first precision that
// survives the round trip: 0.25 fails as "0.2" and stops at "0.25". Seventeen digits are enough
// for any finite double.
std::string numberText(double d) {
    char buffer[40];
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", d);
        return buffer;
    }
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, d);
        if (std::strtod(buffer, nullptr) == d) break;
    }
    return buffer;
}

std::string stringText(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

bool isPlain(const rapidjson::Value& v) {
    return !v.IsObject() && !v.IsArray();
}

// Looks just one level down: a tuple of five items, or one holding another container, puts the
// outer array on several lines.
bool isFlat(const rapidjson::Value& array) {
    for (const auto& item : array.GetArray()) {
        if (isPlain(item)) continue;
        // Arrays of small number tuples ([[0, 1], [100, 2]]) stay on one line too.
        if (!item.IsArray() || item.Size() > 4) return false;
        for (const auto& inner : item.GetArray())
            if (!isPlain(inner)) return false;
    }
    return true;
}

// The caller has already placed the cursor, so the opening bracket gets no padding; `indent`
// applies to the closing one and the contents go two deeper.
void print(const rapidjson::Value& v, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    if (v.IsObject()) {
        if (v.MemberCount() == 0) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto& member : v.GetObject()) {
            if (!first) out += ",\n";
            first = false;
            out += pad + stringText(member.name) + ": ";
            print(member.value, indent + 2, out);
        }
        out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "}";
    } else if (v.IsArray()) {
        if (v.Empty()) {
            out += "[]";
            return;
        }
        bool flat = isFlat(v);
        out += flat ? "[" : "[\n";
        bool first = true;
        for (const auto& item : v.GetArray()) {
            if (!first) out += flat ? ", " : ",\n";
            first = false;
            if (!flat) out += pad;
            print(item, indent + 2, out);
        }
        out += flat ? "]" : "\n" + std::string(static_cast<size_t>(indent), ' ') + "]";
    } else if (v.IsNumber()) {
        // Integers bypass double and so keep all their digits.
        out += v.IsInt64() ? std::to_string(v.GetInt64()) : numberText(v.GetDouble());
    } else {
        out += stringText(v);
    }
}

}  // namespace

std::string printJson(const rapidjson::Value& value) {
    std::string out;
    print(value, 0, out);
    out += "\n";
    return out;
}

// Nine digits suffice for any finite float. 0.1f gives "0.1", where its exact double would print
// as 0.10000000149011612.
std::string shortestFloatText(float value) {
    char buffer[40];
    if (value == std::floor(value) && std::fabs(value) < 1e15f) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}
