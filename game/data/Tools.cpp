/*
 * Turns the counter map into one line of text and back. Reading cuts the text at commas, then each
 * piece at underscores, and converts both halves with a tolerant number reader; writing produces
 * the same form, so "0_1,2_12," becomes {0: 1, 2: 12} and returns unchanged. The cutting helper
 * also serves the saved-game reader.
 */
#include "game/data/Tools.h"

#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

// C atoi's reading (leading blanks, optional sign, leading digits; 0 when there are none),
// except that a number beyond int saturates instead of being undefined.
int toInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamped at each digit so that the next multiplication cannot overflow. The limit is one
        // above INT_MAX because its negative is exactly INT_MIN.
        if (value > int64_t(INT_MAX) + 1) value = int64_t(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

std::vector<std::string> Tools::split(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(separators, start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start) pieces.push_back(text.substr(start, stop - start));
        // Steps over the separator; "a,,b," yields "a" and "b".
        start = stop + 1;
    }
    return pieces;
}

void Tools::parseStrToMap(const std::string& text, std::map<int, int>& out) {
    for (const std::string& piece : split(text, ",")) {
        const std::vector<std::string> parts = split(piece, "_");
        // Parts after the second are ignored: "1_2_3" stores 2 under 1.
        if (parts.size() < 2) continue;  // damaged: no key or no value
        out.emplace(toInt(parts[0]), toInt(parts[1]));
    }
}

std::string Tools::mapToStr(const std::map<int, int>& map) {
    std::string text;
    // Two ints of at most 11 characters, two separators and the end mark need 25 bytes.
    char entry[32];
    for (const auto& [key, value] : map) {
        std::snprintf(entry, sizeof entry, "%d_%d,", key, value);
        text += entry;
    }
    return text;
}
