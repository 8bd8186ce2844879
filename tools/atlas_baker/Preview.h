// Contact pictures for looking at the bake by eye (not shipped): every ball with sample
// numbers set in the baked font, and the whole glyph set on a dark strip.
#pragma once

#include <string>
#include <vector>

#include "tools/atlas_baker/Artwork.h"
#include "tools/atlas_baker/GlyphBaker.h"

namespace tools {

bool writePreviews(const std::string& folder, const std::vector<Artwork>& art,
                   const BakedFont& font, std::string& error);

}  // namespace tools
