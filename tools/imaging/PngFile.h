// PNG output of a painted picture (8-bit RGBA, straight alpha), written atomically.
#pragma once

#include <string>

#include "tools/imaging/Image.h"

namespace tools {

bool writePng(const std::string& path, const Image& image, std::string& error);

}  // namespace tools
