// Small skeleton files the tests write for themselves in a fresh temporary folder: a two-bone
// "arm" with a 64 x 32 texture, and helpers for broken variants.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/renderer/Image.h"
#include "tests/support/TempFolder.h"

namespace skeleton_fixtures {

inline const std::string& folder() {
    return testing_support::processTempFolder();
}

inline std::string writeText(const std::string& name, const std::string& text) {
    std::string path = folder() + name;
    EXPECT_TRUE(testing_support::writeFile(path, text)) << path;
    return path;
}

// An opaque white picture of that size.
inline std::string writePng(const std::string& name, int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    std::string path = folder() + name;
    EXPECT_TRUE(engine::Image::savePNG(path, rgba.data(), width, height));
    return path;
}

inline const char* armAtlas() {
    return "# two regions\n"
           "atlas 1\n"
           "texture arm.png 64 32\n"
           "region block 0 0 16 16\n"
           "region bar 16 0 32 8\n";
}

// Bones root -> upper (at 10, 0) -> lower (at 20, 0 from upper). "swing" runs 1 s:
// upper turns 0 -> 90 degrees; lower moves (20, 0) -> (30, 10) over the first half and scales
// (1, 1) -> (2, 3) over the second; the lower slot fades red 50 % -> blue and switches
// bar -> block at 0.5 -> nothing at 0.75.
inline const char* armSkeleton() {
    return R"({
  "version": 1,
  "name": "arm",
  "bones": [
    { "name": "root" },
    { "name": "upper", "parent": "root", "x": 10 },
    { "name": "lower", "parent": "upper", "x": 20 }
  ],
  "slots": [
    { "name": "upperSlot", "bone": "upper", "attachment": "block",
      "attachments": { "block": {} } },
    { "name": "lowerSlot", "bone": "lower", "color": "ff000080", "attachment": "bar",
      "attachments": { "bar": {}, "block": { "region": "block", "width": 8, "height": 8 } } }
  ],
  "animations": {
    "swing": {
      "bones": {
        "upper": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] },
        "lower": {
          "translate": [ { "time": 0, "x": 20, "y": 0 }, { "time": 0.5, "x": 30, "y": 10 } ],
          "scale": [ { "time": 0.5, "x": 1, "y": 1 }, { "time": 1, "x": 2, "y": 3 } ]
        }
      },
      "slots": {
        "lowerSlot": {
          "color": [ { "time": 0, "color": "ff000080" }, { "time": 1, "color": "0000ffff" } ],
          "attachment": [ { "time": 0, "name": "bar" }, { "time": 0.5, "name": "block" },
                          { "time": 0.75, "name": null } ]
        }
      }
    },
    "still": { "duration": 0.5 }
  }
})";
}

// The arm's three files in the temporary folder; returns the JSON and atlas paths.
struct ArmFiles {
    std::string json, atlas;
};
inline ArmFiles writeArm() {
    writePng("arm.png", 64, 32);
    return {writeText("arm.json", armSkeleton()), writeText("arm.atlas", armAtlas())};
}

}  // namespace skeleton_fixtures
