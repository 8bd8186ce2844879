// Test fixtures for the effect file: a byte builder that writes the format by hand (independent of
// the file writer) and a manager with every section and field set away from its default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/particle/ExtendParticleDataManager.h"

namespace fixtures {

struct Bytes {
    std::vector<uint8_t> v;

    Bytes& u8(int x) {
        v.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    Bytes& b(bool x) { return u8(x ? 1 : 0); }
    Bytes& j16(int x) { return u8(x >> 8).u8(x); }
    Bytes& j32(int64_t x) { return u8(int(x >> 24)).u8(int(x >> 16)).u8(int(x >> 8)).u8(int(x)); }
    Bytes& le32(int64_t x) { return u8(int(x)).u8(int(x >> 8)).u8(int(x >> 16)).u8(int(x >> 24)); }
    // Decimal-scaled float: mantissa / 10^exponent.
    Bytes& f(int exponent, int32_t mantissa) { return u8(exponent).j32(mantissa); }
    Bytes& f(int whole) { return f(0, whole); }
    Bytes& s(const std::string& text) {
        j16(static_cast<int>(text.size()));
        v.insert(v.end(), text.begin(), text.end());
        return *this;
    }
};

inline std::unique_ptr<ExtendParticleDataManager> load(const std::vector<uint8_t>& bytes,
                                                       const std::string& name = "fixture.bin") {
    return std::unique_ptr<ExtendParticleDataManager>(
        ExtendParticleDataManager::createWithData(bytes, name));
}

// Every section filled, every field away from its default; holds "fx\\main\\spark" with a nested
// emitter "fx\\main\\spark\\trail".
void fillFullManager(ExtendParticleDataManager& m);

}  // namespace fixtures
