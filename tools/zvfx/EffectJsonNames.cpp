/*
 * Translates blend factors between number and name through one table, searched from the top in
 * both directions. Names must match exactly, so "src_alpha" gives -1.
 */
#include "tools/zvfx/EffectJsonNames.h"

namespace {

struct Named {
    int factor;
    const char* name;
};

const Named kFactors[] = {
    {0, "ZERO"},
    {1, "ONE"},
    {0x0300, "SRC_COLOR"},
    {0x0301, "ONE_MINUS_SRC_COLOR"},
    {0x0302, "SRC_ALPHA"},
    {0x0303, "ONE_MINUS_SRC_ALPHA"},
    {0x0304, "DST_ALPHA"},
    {0x0305, "ONE_MINUS_DST_ALPHA"},
    {0x0306, "DST_COLOR"},
    {0x0307, "ONE_MINUS_DST_COLOR"},
    {0x0308, "SRC_ALPHA_SATURATE"},
    {0x8001, "CONSTANT_COLOR"},
    {0x8002, "ONE_MINUS_CONSTANT_COLOR"},
    {0x8003, "CONSTANT_ALPHA"},
    {0x8004, "ONE_MINUS_CONSTANT_ALPHA"},
};

}  // namespace

const char* blendFactorName(int factor) {
    for (const auto& f : kFactors)
        if (f.factor == factor) return f.name;
    return nullptr;
}

// "ZERO" legitimately returns 0, so a caller has to test for a result below 0 to detect an unknown
// name.
int blendFactorFromName(const std::string& name) {
    for (const auto& f : kFactors)
        if (name == f.name) return f.factor;
    return -1;
}
