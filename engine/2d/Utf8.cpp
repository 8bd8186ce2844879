/*
 * Decodes UTF-8 into code points, putting U+FFFD in place of bytes that do not form a sequence.
 */
#include "engine/2d/Font.h"

namespace engine {

std::u32string utf8ToUtf32(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= n + (extra == 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: for C3 A9 that is 3, and the loop then gives (3 <<
        // 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            ok = (s[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        out.push_back(ok ? code : 0xFFFD);
        // After a bad continuation byte only the lead is skipped, so a valid character starting at
        // the next byte is kept.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace engine
