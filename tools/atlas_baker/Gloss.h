// The glossy-sphere finish shared by the balls, the wild ball and the coins: a soft shadow
// toward the lower right, a reflected-light crescent at the bottom and a highlight at the
// upper left, all inside a disc of the given centre and radius.
#pragma once

#include "tools/imaging/Image.h"
#include "tools/imaging/Shapes.h"

namespace tools {

void paintSphereBody(Image& image, Point centre, float radius, Rgba base);
void paintSphereGloss(Image& image, Point centre, float radius, Rgba reflected);

}  // namespace tools
