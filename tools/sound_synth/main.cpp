// zv_sound_synth: writes the game's music and effects as 16-bit 44.1 kHz WAV files into
// <out>/sound/. Everything is synthesised from code with seeded noise, so two runs give
// the same bytes.
//
//   zv_sound_synth --out Resources
#include <cstdio>
#include <functional>
#include <string>

#include "tools/sound_synth/Effects.h"
#include "tools/sound_synth/Music.h"
#include "tools/sound_synth/WavFile.h"

int main(int argc, char** argv) {
    using namespace tools;
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "zv_sound_synth: usage: zv_sound_synth --out FOLDER\n");
        return 1;
    }
    std::string folder = std::string(argv[2]) + "/sound/";
    struct Sound {
        const char* name;
        std::function<Buffer()> render;
    };
    const Sound sounds[] = {
        {"bg_music.wav", renderMusic},
        {"sfx_voice1.wav", [] { return renderComboVoice(1); }},
        {"sfx_voice2.wav", [] { return renderComboVoice(2); }},
        {"sfx_voice3.wav", [] { return renderComboVoice(3); }},
        {"sfx_voice4.wav", [] { return renderComboVoice(4); }},
        {"sfx_hammer.wav", renderHammer},
        {"sfx_wild.wav", renderWildSparkle},
        {"sfx_merge.wav", renderMergePop},
        {"sfx_click.wav", renderClick},
        {"sfx_coin.wav", renderCoin},
        {"sfx_level_up.wav", renderLevelUp},
    };
    for (const Sound& sound : sounds) {
        Buffer buffer = sound.render();
        std::string error;
        if (!writeWav(folder + sound.name, buffer.samples(), buffer.channels(), kSampleRate,
                      error)) {
            std::fprintf(stderr, "zv_sound_synth: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
