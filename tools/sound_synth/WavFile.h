// RIFF WAVE output: 16-bit PCM, interleaved channels, written atomically.
#pragma once

#include <string>
#include <vector>

namespace tools {

// samples are interleaved frames in [-1, 1]; values outside are clipped.
bool writeWav(const std::string& path, const std::vector<float>& samples, int channels,
              int sampleRate, std::string& error);

}  // namespace tools
