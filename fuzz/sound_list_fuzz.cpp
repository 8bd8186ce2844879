// The editor sound list (a big-endian int16 count, then length-prefixed names): any file either
// replaces the list whole, every entry below "sounds/", or leaves the list as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/audio/SoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ScratchFile list("sounds.bin");
    static SoundManager* manager = new SoundManager();  // lives as long as the process

    // A known list first, to see whether a refused file left it alone.
    const uint8_t known[] = {0, 1, 0, 3, 'o', 'l', 'd'};
    manager->initWithFile(list.write(known, sizeof known));
    const std::vector<std::string> before = manager->getEditorSounds();
    fuzz::check(before == std::vector<std::string>{"sounds/old"}, "the known list loads");

    manager->initWithFile(list.write(data, size));
    const std::vector<std::string>& after = manager->getEditorSounds();
    for (const std::string& sound : after)
        fuzz::check(sound.compare(0, 7, "sounds/") == 0, "every entry is below sounds/");
    const bool whole = size >= 2 && after.size() == size_t((data[0] << 8) | data[1]);
    fuzz::check(after == before || whole, "a list is replaced whole or left alone");
    return 0;
}
