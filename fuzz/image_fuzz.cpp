// Picture decoding (PNG through stb_image): any bytes either decode into RGBA rows of
// the stated size or are refused with a logged line and an empty image.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/renderer/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    if (!image.initWithImageData(data, size, "fuzz.png")) {
        fuzz::check(image.isEmpty() && image.getWidth() == 0, "a refused picture leaves no pixels");
        return 0;
    }
    fuzz::check(image.getWidth() > 0 && image.getHeight() > 0, "a decoded picture has a size");
    image.premultiplyAlpha();
    // Read the last byte, so that pixels shorter than the stated size are caught by ASan.
    const size_t last = static_cast<size_t>(image.getWidth()) * image.getHeight() * 4 - 1;
    volatile uint8_t alpha = image.getData()[last];
    (void)alpha;
    return 0;
}
