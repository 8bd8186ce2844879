// Names the effect description uses for GL blend factors; numbers stay valid too.
#pragma once

#include <string>

// "SRC_ALPHA" for 0x0302, or null for a number that is not a blend factor.
const char* blendFactorName(int factor);
// The factor of a name, or -1.
int blendFactorFromName(const std::string& name);
