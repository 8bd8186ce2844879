// The sound effects: four rising combo voices, the hammer strike, the wild-ball sparkle,
// the merge pop, the button click, the coin chime and the level-up fanfare. Mono.
#pragma once

#include "tools/sound_synth/Synth.h"

namespace tools {

// Combo voice 1 to 4: a bell arpeggio that gets longer and higher with the level.
Buffer renderComboVoice(int level);
Buffer renderHammer();
Buffer renderWildSparkle();
Buffer renderMergePop();
Buffer renderClick();
Buffer renderCoin();
Buffer renderLevelUp();

}  // namespace tools
