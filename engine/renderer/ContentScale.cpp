/*
 * Keeps one process-wide factor, starting at 1.
 */
#include "engine/renderer/ContentScale.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
float g_contentScaleFactor = 1.f;
}

float getContentScaleFactor() {
    return g_contentScaleFactor;
}

void setContentScaleFactor(float factor) {
    // Written as a negation so that NaN is refused too; factor <= 0 would let it through.
    if (!(factor > 0)) {
        log("content scale factor %g refused: it must be above 0", factor);
        return;
    }
    g_contentScaleFactor = factor;
}

}  // namespace engine
