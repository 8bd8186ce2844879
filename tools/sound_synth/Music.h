// The background music: a gentle 30-second loop in F major at 96 beats per minute (pad
// chords, bass, a plucked arpeggio, a bell melody, soft kick and shaker, a stereo echo).
#pragma once

#include "tools/sound_synth/Synth.h"

namespace tools {

constexpr float kMusicTempo = 96.0f;  // beats per minute
constexpr int kMusicBars = 12;        // of four beats: 12 * 4 * 60 / 96 = 30 s

// Renders the loop; its last sample runs straight into its first.
Buffer renderMusic();

}  // namespace tools
