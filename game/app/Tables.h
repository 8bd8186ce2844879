// The static tables several parts of the game share: the design size, the ball pictures,
// the ball face labels and the merge-effect names. Read-only, built before the first scene.
#pragma once

#include <array>
#include <string>

#include "engine/math/Size.h"
#include "game/data/LevelRules.h"

// The portrait design resolution all layout is made for.
extern const engine::Size DESIGN_SIZE;

// Sprite-frame names (inside "plist/img.plist") of the 12 ball pictures.
extern const std::array<std::string, 12> BALL_IMAGES;

// Face values of ball indices 1 to MAX_BALL_INDEX (entry 0 is index 1): "2" ... "2048", "4K" ...
// "1W".
extern const std::array<std::string, MAX_BALL_INDEX> BALL_LABELS;

// Effect names of the particle file, entry k - 1 for the balls whose picture is k.
extern const std::array<std::string, 12> MERGE_EFFECTS;
