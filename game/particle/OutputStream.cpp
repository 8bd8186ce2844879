/*
 * Appends numbers, strings and decimal-scaled floats to one growing byte buffer. The range-checked
 * writers report a bad value through fail() and still append the field at its full width, so the
 * output goes on and the caller has to ask hasFailed() before using the bytes. Floats go through
 * encodeDecimalFloat, which tests its candidates with decodeDecimalFloat, so that function must
 * divide exactly as the reader does.
 */
#include "game/particle/OutputStream.h"

#include <cmath>
#include <cstring>
#include <limits>

float decodeDecimalFloat(const DecimalFloat& form) {
    return static_cast<float>(form.mantissa) / static_cast<float>(std::pow(10.0, form.exponent));
}

// Tries exponents upwards from 0 and takes the first whose rounded mantissa decodes to the same
// float: 1.5 fails at e = 0 (mantissa 2) and succeeds at e = 1 with 15 / 10. On false `out` is
// untouched.
bool encodeDecimalFloat(float value, DecimalFloat& out) {
    constexpr double kMaxMantissa = std::numeric_limits<int32_t>::max();
    if (!std::isfinite(value) || std::fabs(static_cast<double>(value)) > kMaxMantissa) return false;
    DecimalFloat best;
    double bestError = std::numeric_limits<double>::infinity();
    // 10^e is an exact float up to e = 10; beyond 38 it is infinite and every quotient is 0.
    for (int e = 0; e <= 38; ++e) {
        double scaled = static_cast<double>(value) * std::pow(10.0, e);
        // Larger exponents only make the mantissa bigger. The range check above lets e = 0 pass,
        // so `best` ends up holding a real candidate.
        if (std::fabs(scaled) > kMaxMantissa) break;
        DecimalFloat form{static_cast<uint8_t>(e), static_cast<int32_t>(std::llround(scaled))};
        float decoded = decodeDecimalFloat(form);
        if (decoded == value) {
            out = form;
            return true;
        }
        double error = std::fabs(static_cast<double>(decoded) - value);
        if (error < bestError) {
            bestError = error;
            best = form;
        }
    }
    out = best;
    return true;
}

void OutputStream::fail(const std::string& message) {
    if (error.empty()) error = message;
}

// Shifts the highest wanted byte out first: 0x1234 in 2 bytes gives 12 34. Bits above the field
// are dropped.
void OutputStream::writeBigEndian(uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void OutputStream::WriteInt32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void OutputStream::WriteJInt32(int32_t v) {
    writeBigEndian(static_cast<uint32_t>(v), 4);
}
void OutputStream::WriteJUInt32(uint32_t v) {
    writeBigEndian(v, 4);
}

void OutputStream::WriteJInt16(int v) {
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        fail("value " + std::to_string(v) + " does not fit a 16-bit field");
    writeBigEndian(static_cast<uint16_t>(v), 2);
}

void OutputStream::WriteInt8(int v) {
    if (v < -128 || v > 127) fail("value " + std::to_string(v) + " does not fit a signed byte");
    out.push_back(static_cast<uint8_t>(v));
}

void OutputStream::WriteUInt8(int v) {
    if (v < 0 || v > 255) fail("value " + std::to_string(v) + " does not fit a byte");
    out.push_back(static_cast<uint8_t>(v));
}

void OutputStream::WriteJFloat(float v) {
    // Stays 0 / 0 when the encoding fails, so five zero bytes are written then.
    DecimalFloat form;
    if (!encodeDecimalFloat(v, form))
        fail("float " + std::to_string(v) + " cannot be stored (not finite or beyond 2^31)");
    out.push_back(form.exponent);
    WriteJInt32(form.mantissa);
}

void OutputStream::WriteJCount16(size_t count, const char* what) {
    // The limit is that of a signed field, because the reader takes lengths as int16.
    if (count > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        fail(std::string(what) + ": " + std::to_string(count) + " is more than 32767");
    writeBigEndian(static_cast<uint16_t>(count), 2);
}

void OutputStream::WriteJCount32(size_t count, const char* what) {
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        fail(std::string(what) + ": " + std::to_string(count) + " is too many");
    writeBigEndian(static_cast<uint32_t>(count), 4);
}

void OutputStream::WriteStringUTF8(const std::string& text) {
    WriteJCount16(text.size(), "string length");
    writeBytes(text.data(), text.size());
}

void OutputStream::WriteEncryptStringUTF8(const std::string& text, uint8_t mask) {
    WriteJCount16(text.size(), "string length");
    // The reader skips this byte; neither it nor the mask counts towards the length.
    out.push_back(0);
    out.push_back(mask);
    for (char c : text) out.push_back(static_cast<uint8_t>(c) ^ mask);
}

void OutputStream::writeBytes(const void* bytes, size_t n) {
    auto* p = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), p, p + n);
}
