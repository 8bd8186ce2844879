// Checks `zvfx compile` runs over a description that is valid but shows nothing: an emitter
// whose particles are drawn at 0 % of their size, or that is given a speed it never moves by
// because its movement is scaled by 0 %. Both settings default to 0, and stored files rely on
// that default, so they are warnings, not errors.
#pragma once

#include <string>
#include <vector>

class ExtendParticleDataManager;

// One line per problem, naming the emitter by its name path and the setting to give.
std::vector<std::string> invisibleEmitterWarnings(const ExtendParticleDataManager& manager);
