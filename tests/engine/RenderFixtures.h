// Small files the render tests write for themselves: pictures, sprite sheets and fonts in a
// fresh temporary folder per test binary.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/renderer/Image.h"
#include "tests/support/TempFolder.h"

namespace render_fixtures {

inline const std::string& folder() {
    return testing_support::processTempFolder();
}

inline std::string writeText(const std::string& name, const std::string& text) {
    std::string path = folder() + name;
    EXPECT_TRUE(testing_support::writeFile(path, text)) << path;
    return path;
}

// A PNG whose pixel (x, y from the top-left) is colour(x, y).
inline std::string writePng(const std::string& name, int width, int height,
                            const std::function<engine::Color4B(int, int)>& colour) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            engine::Color4B c = colour(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    std::string path = folder() + name;
    EXPECT_TRUE(engine::Image::savePNG(path, rgba.data(), width, height));
    return path;
}

}  // namespace render_fixtures
