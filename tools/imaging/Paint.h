// Painting with distance fields: a shape is filled with a flat colour or a shader, and its
// edge is anti-aliased by turning the distance to the edge into coverage.
#pragma once

#include <functional>

#include "tools/imaging/Image.h"
#include "tools/imaging/Shapes.h"

namespace tools {

// Colour at a point of the picture (straight alpha).
using Shader = std::function<Rgba(Point)>;

// Fills the shape; `softness` is the width in pixels of the edge ramp (1 = crisp
// anti-aliasing, larger values give glows and soft shadows).
void fill(Image& image, const Field& shape, const Shader& shader, float softness = 1.0f);
void fill(Image& image, const Field& shape, Rgba colour, float softness = 1.0f);

// Paints every pixel with shader colours whose alpha is the coverage (for glows and
// gradients that are not shapes).
void paintEverywhere(Image& image, const Shader& shader);

// Gradient shaders.
Shader verticalGradient(float top, float bottom, Rgba topColour, Rgba bottomColour);
Shader radialGradient(Point centre, float radius, Rgba inner, Rgba outer);

}  // namespace tools
