// Writes a manager's contents as an effect file of a chosen version, the exact inverse of the
// loader: what a version cannot hold is left out, and a file written and loaded again gives the
// same contents (for the parts the version holds). Used by the effect compiler and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ExtendParticleDataManager;

// False with `error` set when the version is unknown or a value does not fit its field.
bool writeParticleFile(const ExtendParticleDataManager& manager, int version,
                       std::vector<uint8_t>& bytes, std::string& error);
