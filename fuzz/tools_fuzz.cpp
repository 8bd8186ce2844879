// The player's stored strings: cutting at separator characters and the counter map "key_value,".
// Pieces are never empty and hold no separator; a map read back from its own stored form is the
// same map.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/data/Tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // First byte: how many of the following bytes are the separator set.
    const size_t count = std::min<size_t>(data[0] % 8, size - 1);
    const std::string separators = fuzz::text(data + 1, count);
    const std::string text = fuzz::text(data + 1 + count, size - 1 - count);

    size_t kept = 0;
    for (const std::string& piece : Tools::split(text, separators)) {
        fuzz::check(!piece.empty(), "no empty piece");
        fuzz::check(piece.find_first_of(separators) == std::string::npos,
                    "no piece holds a separator");
        kept += piece.size();
    }
    fuzz::check(kept <= text.size(), "pieces hold no more than the text");

    std::map<int, int> counters;
    Tools::parseStrToMap(text, counters);
    const std::string stored = Tools::mapToStr(counters);
    std::map<int, int> again;
    Tools::parseStrToMap(stored, again);
    fuzz::check(again == counters, "a map read back from its stored form is the same map");
    return 0;
}
