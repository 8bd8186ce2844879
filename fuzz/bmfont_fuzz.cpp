// The text .fnt bitmap-font parser: any text either parses into a font with a line height and a
// page file, or is refused with a logged line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/2d/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<engine::BMFontConfiguration> font =
        engine::BMFontConfiguration::parse(fuzz::text(data, size), "fuzz.fnt");
    if (!font) return 0;
    fuzz::check(font->getLineHeight() > 0, "a parsed font has a line height");
    fuzz::check(font->getFontSize() > 0, "a parsed font has a size");
    fuzz::check(!font->getPageFile().empty(), "a parsed font names its page");
    for (char32_t code : {U'0', U'A', U' ', U'\0', char32_t(0x10FFFF)}) {
        if (const engine::FontGlyph* glyph = font->getGlyph(code))
            fuzz::check(glyph->width >= 0 && glyph->height >= 0, "glyph sizes are not negative");
        (void)font->getKerning(code, U'A');
    }
    return 0;
}
