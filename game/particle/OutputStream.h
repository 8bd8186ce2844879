// Writer of the effect file's primitives, the mirror of InputStream: the effect compiler and the
// tests build files with it. A value that its field cannot hold (a string over 32767 bytes, a count
// over the field's range, a float with no decimal-scaled form) marks the stream failed with a
// message; the bytes are then not a valid file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The decimal-scaled form of a float: value = float(mantissa) / float(10^exponent).
struct DecimalFloat {
    uint8_t exponent = 0;
    int32_t mantissa = 0;
};

// The shortest decimal-scaled form that decodes to exactly `value`, or the closest one when none
// does (values with more than nine significant digits, or tiny ones). False when `value` is not
// finite or its magnitude is beyond 2^31 - 1, which no form can reach.
bool encodeDecimalFloat(float value, DecimalFloat& out);
// The value that ReadJFloat gives for the form.
float decodeDecimalFloat(const DecimalFloat& form);

class OutputStream {
  public:
    void WriteInt32(int32_t v);
    void WriteJInt32(int32_t v);
    void WriteJUInt32(uint32_t v);
    // 16-bit fields take an int so that out-of-range values are caught, not silently wrapped.
    void WriteJInt16(int v);
    void WriteInt8(int v);
    void WriteUInt8(int v);
    void WriteBool(bool v) { WriteUInt8(v ? 1 : 0); }
    void WriteJFloat(float v);
    void WriteStringUTF8(const std::string& text);
    void WriteEncryptStringUTF8(const std::string& text, uint8_t mask);
    // A count or length in a big-endian 16-bit field (0 .. 32767).
    void WriteJCount16(size_t count, const char* what);
    // A count in a big-endian 32-bit field.
    void WriteJCount32(size_t count, const char* what);
    void writeBytes(const void* bytes, size_t n);

    bool hasFailed() const { return !error.empty(); }
    // The first problem met, empty when none.
    const std::string& getError() const { return error; }
    const std::vector<uint8_t>& bytes() const { return out; }
    std::vector<uint8_t> takeBytes() { return std::move(out); }

    void fail(const std::string& message);

  private:
    void writeBigEndian(uint64_t v, int bytes);

    std::vector<uint8_t> out;
    std::string error;
};
