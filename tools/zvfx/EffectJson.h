// The effect description: a readable JSON form of everything an effect file holds (the format is
// in docs/formats/effects.md). effectsFromJson fills a manager from it, effectsToJson writes a
// manager back; the two round-trip exactly.
#pragma once

#include <string>

class ExtendParticleDataManager;

// Fills the empty `manager` from `text`. `version` receives the document's "version" (106 when it
// has none). False with `error` naming the place in the document ("groups[0].layers[1].zOrder:
// expected an integer") when the text is not a valid description.
bool effectsFromJson(const std::string& text, ExtendParticleDataManager& manager, int& version,
                     std::string& error);

// The description of `manager` with every field written out, as pretty-printed JSON text.
std::string effectsToJson(const ExtendParticleDataManager& manager, int version);

// The first place where two descriptions differ ("records[0].zoneName"), empty when they are equal
// or either is not JSON.
std::string firstDifference(const std::string& a, const std::string& b);
