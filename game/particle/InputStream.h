// Cursor-based reader of the effect file: fixed-width numbers in two byte orders, decimal-scaled
// floats, length-prefixed strings and small arrays. Readers named with a J read big-endian values.
// Every reader checks its bounds: a read that does not fit sets a sticky failure flag, returns zero
// or an empty result and leaves the cursor where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class InputStream {
  public:
    // Reads from a caller-owned buffer without copying it; the buffer must outlive the stream.
    InputStream(unsigned char* buffer, unsigned long size);
    // Takes ownership of a file's whole contents (as the engine's file utilities return them).
    explicit InputStream(std::vector<uint8_t>&& contents);
    // Reads the whole file `path` (relative to the engine's search paths); an unreadable file
    // gives an invalid stream.
    explicit InputStream(const std::string& path);
    explicit InputStream(const char* path);
    virtual ~InputStream();

    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // True when the stream owns file contents (an empty or unreadable file gives false).
    bool valid() const { return !data.empty(); }
    bool invalid() const { return !valid(); }

    // Set by the first read that did not fit (or a negative count or length); cleared by reset().
    bool hasFailed() const { return failed; }
    // Bytes between the cursor and the end of the data.
    size_t remaining() const { return static_cast<size_t>(end - cursor); }
    // Offset of the cursor from the first byte.
    size_t tell() const { return static_cast<size_t>(cursor - begin); }
    // Whether `count` entries of at least `minBytesEach` bytes can still follow. A count below 1
    // always fits (it means no entries). A count that cannot fit sets the failure flag.
    bool canHold(int64_t count, size_t minBytesEach);

    std::string getWritablePath() const { return std::string(); }
    virtual bool isFileExist(const std::string& path) { return true; }

    // Moves the cursor back to the first byte and clears the failure flag.
    void reset();
    // Moves the cursor by n bytes (n may be negative); a move outside the data fails.
    void Skip(int n);
    // Copies n bytes to dst and advances; on failure dst is zero-filled.
    void read(void* dst, int n);

    int64_t ReadInt64();
    int32_t ReadInt32();
    int16_t ReadInt16();
    int64_t ReadJInt64();
    int32_t ReadJInt32();
    uint32_t ReadJUInt32();
    int16_t ReadJInt16();
    uint16_t ReadJUInt16();
    int8_t ReadInt8();
    uint8_t ReadUInt8();
    // True only for the byte 1.
    bool ReadBool();
    // One exponent byte e and a big-endian int32 m: float(m) / float(10^e).
    float ReadJFloat();

    // Fill the caller's pre-sized vector; on failure it is zero-filled.
    void ReadInt8Array(std::vector<int8_t>& out);
    void ReadUInt8Array(std::vector<uint8_t>& out);
    std::vector<int16_t> ReadArray1Int16();
    std::vector<int32_t> ReadArray1Int32();
    std::vector<std::vector<int16_t>> ReadArray2Int16();
    std::vector<std::vector<int32_t>> ReadArray2Int32();

    // Big-endian int16 length, then that many bytes.
    std::string ReadStringUTF8();
    // Big-endian int16 length, an ignored byte, a mask byte, then that many bytes XOR the mask.
    std::string ReadEncryptStringUTF8();

  private:
    // Whether n more bytes can be read; sets the failure flag when not. Inline, as the readers
    // below: a file is read a few bytes at a time.
    bool need(size_t n) {
        if (n <= remaining()) return true;
        failed = true;
        return false;
    }
    // The next `Bytes` bytes as one number, or 0 (failed) when fewer are left.
    template <int Bytes>
    uint64_t readBigEndian();
    template <int Bytes>
    uint64_t readLittleEndian();
    template <typename T>
    std::vector<T> readBigEndianArray(int count);
    // A 16-bit count, then that many big-endian values (or rows of them); all or nothing.
    template <typename T>
    std::vector<T> readArray1();
    template <typename T>
    std::vector<std::vector<T>> readArray2();

    std::vector<uint8_t> data;
    unsigned long size = 0;
    const uint8_t* cursor = nullptr;
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    bool failed = false;
};
