// Sound file headers (RIFF/WAVE chunks, Ogg Vorbis pages): any bytes give a format and, when the
// header tells, a finite length of one pass; the probe never reads past the data.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/audio/SoundFileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::SoundFileInfo info = engine::probeSoundFile(data, size);
    fuzz::check(std::isfinite(info.duration), "the length is a finite number");
    fuzz::check(info.duration >= 0 || info.duration == -1.0, "an unknown length is -1");
    if (info.format == engine::SoundFormat::Unknown)
        fuzz::check(info.duration == -1.0, "a file of no known format has no length");
    return 0;
}
