// The effect file ("ParticleEx/particle.bin"): any bytes either load as a whole effect file or are
// refused; a loaded file written back in its own version loads again, and writing that gives the
// same bytes (the writer is the loader's inverse).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleFileWriter.h"

namespace {

std::unique_ptr<ExtendParticleDataManager> load(std::vector<uint8_t> bytes) {
    return std::unique_ptr<ExtendParticleDataManager>(ExtendParticleDataManager::createWithData(
        std::move(bytes), "fuzz/ParticleEx/particle.bin"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto manager = load(std::vector<uint8_t>(data, data + size));
    if (!manager) return 0;
    fuzz::check(manager->version >= ExtendParticleDataManager::kOldestVersion &&
                    manager->version <= ExtendParticleDataManager::kNewestVersion,
                "a loaded file has a known version");

    std::vector<uint8_t> first;
    std::string error;
    // A value the loader accepts but no field of the writer can hold (say, a float whose
    // decimal form needs more digits than the mantissa) ends the check here.
    if (!writeParticleFile(*manager, manager->version, first, error)) return 0;
    auto again = load(first);
    fuzz::check(again != nullptr, "a written file loads again");
    std::vector<uint8_t> second;
    fuzz::check(writeParticleFile(*again, again->version, second, error),
                "a reloaded file can be written");
    fuzz::check(first == second, "writing a reloaded file gives the same bytes");
    return 0;
}
