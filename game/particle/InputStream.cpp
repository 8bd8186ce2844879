/*
 * Reads numbers, strings and arrays from a byte buffer that is either borrowed or owned. Readers
 * check that enough bytes remain before moving the cursor; on a shortage they return zero or an
 * empty value. Strings and counted arrays put the cursor back to their start when they fail, so
 * they are consumed whole or not at all. Failures collect in one flag that reset() clears, so a
 * caller can read a run of values and test it afterwards.
 */
#include "game/particle/InputStream.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/platform/FileUtils.h"

// Borrows the buffer, which must outlive the stream and is not freed by it. A null buffer makes an
// empty stream whatever the length.
InputStream::InputStream(unsigned char* buffer, unsigned long length)
    : size(buffer ? length : 0),
      cursor(buffer),
      begin(buffer),
      end(buffer ? buffer + length : buffer) {}

// Takes over the bytes; the pointers are set from the member after the move, so they point into
// the stream's own storage.
InputStream::InputStream(std::vector<uint8_t>&& contents) : data(std::move(contents)) {
    size = data.size();
    begin = cursor = data.data();
    end = begin + data.size();
}

InputStream::InputStream(const std::string& path)
    : InputStream(engine::FileUtils::getInstance()->getDataFromFile(path)) {}

InputStream::InputStream(const char* path) : InputStream(std::string(path ? path : "")) {}

InputStream::~InputStream() {
    size = 0;
    cursor = begin = end = nullptr;
}

namespace {

// Lets a compound reader see only its own failures; an earlier failure stays set afterwards.
class OwnFailure {
  public:
    // Saves the flag and clears it, so a later test of it inside the reader concerns that read
    // alone. The destructor merges both results; nested readers therefore report their failure to
    // the outer one.
    explicit OwnFailure(bool& flag) : flag(flag), earlier(flag) { flag = false; }
    ~OwnFailure() { flag = flag || earlier; }

  private:
    bool& flag;
    bool earlier;
};

}  // namespace

bool InputStream::canHold(int64_t count, size_t minBytesEach) {
    // Zero and negative counts pass, so callers have to reject negative ones themselves.
    if (count < 1) return true;
    // Divides rather than multiplies, so a huge count cannot overflow. With 10 bytes left and 4
    // per element, 10 / 4 = 2: a count of 2 passes and 3 fails.
    if (minBytesEach == 0 || static_cast<uint64_t>(count) <= remaining() / minBytesEach)
        return true;
    failed = true;
    return false;
}

void InputStream::reset() {
    cursor = begin;
    failed = false;
}

void InputStream::Skip(int n) {
    // A negative n moves back, at most to the beginning: at offset 3, Skip(-3) works and Skip(-4)
    // fails without moving. Widening to 64 bits matters because the smallest int has no positive
    // counterpart in 32 bits.
    if (n >= 0 ? static_cast<size_t>(n) <= remaining()
               : static_cast<size_t>(-static_cast<int64_t>(n)) <= tell()) {
        cursor += n;
    } else {
        failed = true;
    }
}

void InputStream::read(void* dst, int n) {
    if (n <= 0) {
        if (n < 0) failed = true;
        return;
    }
    if (!need(static_cast<size_t>(n))) {
        // A short read copies nothing and zeroes the whole destination, so the caller never sees
        // partial or uninitialised data.
        std::memset(dst, 0, static_cast<size_t>(n));
        return;
    }
    std::memcpy(dst, cursor, static_cast<size_t>(n));
    cursor += n;
}

// The first byte is the most significant: 01 02 gives 258. The result is unsigned, and callers
// narrow it to restore the sign: FF FE is 65534 here and -2 as int16_t.
template <int Bytes>
uint64_t InputStream::readBigEndian() {
    if (!need(Bytes)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < Bytes; ++i) v = (v << 8) | cursor[i];
    cursor += Bytes;
    return v;
}

template <int Bytes>
uint64_t InputStream::readLittleEndian() {
    if (!need(Bytes)) return 0;
    uint64_t v = 0;
    // Runs from the last byte to the first, because the last is the most significant: 01 02 gives
    // 513.
    for (int i = Bytes - 1; i >= 0; --i) v = (v << 8) | cursor[i];
    cursor += Bytes;
    return v;
}

int64_t InputStream::ReadInt64() {
    return static_cast<int64_t>(readLittleEndian<8>());
}
int32_t InputStream::ReadInt32() {
    return static_cast<int32_t>(readLittleEndian<4>());
}
int16_t InputStream::ReadInt16() {
    return static_cast<int16_t>(readLittleEndian<2>());
}
int64_t InputStream::ReadJInt64() {
    return static_cast<int64_t>(readBigEndian<8>());
}
int32_t InputStream::ReadJInt32() {
    return static_cast<int32_t>(readBigEndian<4>());
}
uint32_t InputStream::ReadJUInt32() {
    return static_cast<uint32_t>(readBigEndian<4>());
}
int16_t InputStream::ReadJInt16() {
    return static_cast<int16_t>(readBigEndian<2>());
}
uint16_t InputStream::ReadJUInt16() {
    return static_cast<uint16_t>(readBigEndian<2>());
}
int8_t InputStream::ReadInt8() {
    return static_cast<int8_t>(readBigEndian<1>());
}
uint8_t InputStream::ReadUInt8() {
    return static_cast<uint8_t>(readBigEndian<1>());
}
bool InputStream::ReadBool() {
    // Only the value 1 is true; 2 or 255 reads as false.
    return ReadUInt8() == 1;
}

namespace {

// 10^e in double precision narrowed to float, for every exponent byte: computed once with the
// same std::pow, so each value is the one the division always used (infinity from 10^39 on).
float powerOfTen(uint8_t e) {
    static const auto table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double p = std::pow(10.0, i);
            // Converting a double beyond float's range is undefined behaviour, so infinity is
            // chosen explicitly.
            t[static_cast<size_t>(i)] = p > std::numeric_limits<float>::max()
                                            ? std::numeric_limits<float>::infinity()
                                            : static_cast<float>(p);
        }
        return t;
    }();
    return table[e];
}

}  // namespace

// Stored as a decimal exponent byte followed by a big-endian 32-bit mantissa: 02 00 00 04 D2 is
// 1234 / 100 = 12.34. Checking all five bytes first avoids consuming the exponent alone. Exponents
// from 39 on divide by infinity and give zero.
float InputStream::ReadJFloat() {
    if (!need(5)) return 0.f;
    const auto exponent = static_cast<uint8_t>(readBigEndian<1>());
    const auto mantissa = static_cast<int32_t>(readBigEndian<4>());
    return static_cast<float>(mantissa) / powerOfTen(exponent);
}

// The vector's size on entry decides how many bytes are read, so the caller must size it first.
void InputStream::ReadInt8Array(std::vector<int8_t>& out) {
    read(out.data(), static_cast<int>(out.size()));
}

void InputStream::ReadUInt8Array(std::vector<uint8_t>& out) {
    read(out.data(), static_cast<int>(out.size()));
}

template <typename T>
std::vector<T> InputStream::readBigEndianArray(int count) {
    std::vector<T> values;
    if (count < 0) {
        failed = true;
        return values;
    }
    // Checked before reserving, so a wrong count cannot claim memory for elements the data does
    // not contain.
    if (!canHold(count, sizeof(T))) return values;
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) values.push_back(static_cast<T>(readBigEndian<sizeof(T)>()));
    return values;
}

// A 16-bit count followed by the elements: 00 02 00 05 FF FF read as int16_t gives {5, -1}. On
// failure the cursor returns to the count.
template <typename T>
std::vector<T> InputStream::readArray1() {
    OwnFailure scope(failed);
    const uint8_t* start = cursor;
    if (!need(2)) return {};
    auto values = readBigEndianArray<T>(ReadJInt16());
    if (failed) cursor = start;
    return values;
}

template <typename T>
std::vector<std::vector<T>> InputStream::readArray2() {
    OwnFailure scope(failed);
    std::vector<std::vector<T>> rows;
    const uint8_t* start = cursor;
    if (!need(2)) return rows;
    int count = ReadJInt16();
    if (count < 0 || !canHold(count, 2)) {  // every row holds at least its own count
        failed = true;
        cursor = start;
        return rows;
    }
    // Rows carry their own counts and may differ in length; the loop stops at the first one that
    // fails.
    for (int r = 0; r < count && !failed; ++r) rows.push_back(readArray1<T>());
    if (failed) {
        // One bad row discards the rows already read and rewinds to the outer count, not to that
        // row.
        rows.clear();
        cursor = start;
    }
    return rows;
}

std::vector<int16_t> InputStream::ReadArray1Int16() {
    return readArray1<int16_t>();
}
std::vector<int32_t> InputStream::ReadArray1Int32() {
    return readArray1<int32_t>();
}
std::vector<std::vector<int16_t>> InputStream::ReadArray2Int16() {
    return readArray2<int16_t>();
}
std::vector<std::vector<int32_t>> InputStream::ReadArray2Int32() {
    return readArray2<int32_t>();
}

std::string InputStream::ReadStringUTF8() {
    const uint8_t* start = cursor;
    if (!need(2)) return {};
    // The length counts bytes, not characters, and the bytes are not checked to be valid UTF-8: 00
    // 02 48 69 gives "Hi".
    int length = ReadJInt16();
    if (length < 0 || !need(static_cast<size_t>(length))) {
        failed = true;
        cursor = start;
        return {};
    }
    std::string text(reinterpret_cast<const char*>(cursor), static_cast<size_t>(length));
    cursor += length;
    return text;
}

std::string InputStream::ReadEncryptStringUTF8() {
    const uint8_t* start = cursor;
    if (!need(4)) return {};
    int length = ReadJInt16();
    // The third header byte is read only to step over it; the fourth is the mask.
    ReadUInt8();
    uint8_t mask = ReadUInt8();
    if (length < 0 || !need(static_cast<size_t>(length))) {
        failed = true;
        cursor = start;
        return {};
    }
    // Each byte is XORed with the same mask: with mask 20, the bytes 68 49 (all hexadecimal)
    // become 48 69, "Hi". The stream's buffer stays unchanged, so the string can be read again
    // after reset().
    std::string text(static_cast<size_t>(length), '\0');
    for (int i = 0; i < length; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>(cursor[i] ^ mask);
    cursor += length;
    return text;
}
