// The gold coin, shared by the flying coin of the board and the coin icon of the interface.
#pragma once

#include "tools/imaging/Image.h"

namespace tools {

class Palette;

Image paintCoin(const Palette& palette, int size);

}  // namespace tools
