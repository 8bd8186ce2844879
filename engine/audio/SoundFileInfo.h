// What a sound file's header says: its format and the length of one pass. Lets the silent back end
// give every file the play length it would have on a real device, without decoding the audio.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

enum class SoundFormat { Unknown, Wav, OggVorbis };

struct SoundFileInfo {
    SoundFormat format = SoundFormat::Unknown;
    int sampleRate = 0;
    int channels = 0;
    // Seconds of one pass; negative when the header does not tell (a streamed WAV without a
    // data size, an Ogg stream cut before its last page).
    double duration = -1.0;
};

// Reads the RIFF/WAVE chunks (fmt and data) or the Ogg pages (the Vorbis identification header
// for the rate, the last page's granule position for the sample count; a chained file's streams
// add up). Never reads past `size`.
SoundFileInfo probeSoundFile(const uint8_t* data, size_t size);

}  // namespace engine
