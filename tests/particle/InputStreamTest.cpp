/*
 * Runs the readers of InputStream over small hand-written byte fixtures and checks three results
 * for each: the decoded value as text, the cursor position and the failure flag. One shared table
 * feeds two tests, first with a stream that is given its own bytes, then with a stream over a
 * pointer and size that belong to the test. The remaining tests cover state that lasts between
 * calls: how a failure persists until reset, how far Skip may go, what a refused copy leaves
 * behind, and how an element count is judged against the bytes left.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/particle/InputStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One reader on one fixture: what it gives (as text), how far the cursor moves, whether it fails.
struct ReadCase {
    const char* name;
    Bytes bytes;
    // The reader under test, wrapped so that readers with different return types fit one table; it
    // must return its result in the same text form as expected.
    std::function<std::string(InputStream&)> read;
    std::string expected;
    // The absolute cursor position after one read from the start. It is 0 for a read that does not
    // fit, even if part of the data was readable.
    size_t advance;
    bool fails;
};

// std::to_string prints an 8-bit value as a number rather than a character, a bool as 0 or 1, and
// a float with six decimals. The float fixtures therefore pass their expected value through this
// function too, instead of spelling the digits out.
template <typename T>
std::string text(T v) {
    return std::to_string(v);
}

// Brackets around each row keep an empty row apart from no rows at all: {{}, {5}} gives "[][5,]",
// while an empty outer vector gives an empty text.
template <typename T>
std::string rows(const std::vector<std::vector<T>>& r) {
    std::string out;
    for (const auto& row : r) {
        out += "[";
        for (auto v : row) out += std::to_string(v) + ",";
        out += "]";
    }
    return out;
}

// Wraps the values as a single row, so an empty one-level array prints as "[]", whereas a refused
// two-level array prints nothing.
template <typename T>
std::string list(const std::vector<T>& r) {
    return rows(std::vector<std::vector<T>>{r});
}

// Built on the first call and shared by both table tests, so the entries must stay unchanged; each
// test copies the bytes before giving them to a stream.
const std::vector<ReadCase>& readCases() {
    // A JFloat is one exponent byte and a big-endian 32-bit mantissa: {2, 0, 0, 1, 0x2C} is 300 /
    // 10^2 = 3. Strings and arrays start with a big-endian 16-bit count, and a two-level array has
    // another count before each row. An encrypted string has four bytes before its body, so two
    // characters advance the cursor by 6. Compound reads are all or nothing: in "bad second row"
    // the first row decodes, yet the result is empty and the cursor returns to 0.
    static const std::vector<ReadCase> cases = {
        {"Int64 little-endian",
         {1, 0, 0, 0, 0, 0, 0, 0x80},
         [](InputStream& s) { return text(s.ReadInt64()); },
         text(INT64_MIN + 1),
         8,
         false},
        {"Int32 little-endian",
         {0xFE, 0xFF, 0xFF, 0xFF},
         [](InputStream& s) { return text(s.ReadInt32()); },
         "-2",
         4,
         false},
        {"Int16 little-endian",
         {0x34, 0x12},
         [](InputStream& s) { return text(s.ReadInt16()); },
         "4660",
         2,
         false},
        {"JInt64 big-endian",
         {0, 0, 0, 1, 0, 0, 0, 2},
         [](InputStream& s) { return text(s.ReadJInt64()); },
         "4294967298",
         8,
         false},
        {"JInt32 big-endian",
         {0xFF, 0xFF, 0xFF, 0xFE},
         [](InputStream& s) { return text(s.ReadJInt32()); },
         "-2",
         4,
         false},
        {"JUInt32",
         {0xFF, 0xFF, 0xFF, 0xFE},
         [](InputStream& s) { return text(s.ReadJUInt32()); },
         "4294967294",
         4,
         false},
        {"JInt16 FF FE",
         {0xFF, 0xFE},
         [](InputStream& s) { return text(s.ReadJInt16()); },
         "-2",
         2,
         false},
        {"JUInt16 FF FE",
         {0xFF, 0xFE},
         [](InputStream& s) { return text(s.ReadJUInt16()); },
         "65534",
         2,
         false},
        {"Int8", {0x80}, [](InputStream& s) { return text(s.ReadInt8()); }, "-128", 1, false},
        {"UInt8", {0x80}, [](InputStream& s) { return text(s.ReadUInt8()); }, "128", 1, false},
        {"Bool 1", {1}, [](InputStream& s) { return text(s.ReadBool()); }, "1", 1, false},
        {"Bool 2 is false", {2}, [](InputStream& s) { return text(s.ReadBool()); }, "0", 1, false},
        {"Bool 255 is false",
         {255},
         [](InputStream& s) { return text(s.ReadBool()); },
         "0",
         1,
         false},
        {"JFloat 300/100",
         {2, 0, 0, 1, 0x2C},
         [](InputStream& s) { return text(s.ReadJFloat()); },
         text(3.0f),
         5,
         false},
        {"JFloat -1",
         {0, 0xFF, 0xFF, 0xFF, 0xFF},
         [](InputStream& s) { return text(s.ReadJFloat()); },
         text(-1.0f),
         5,
         false},
        {"JFloat exponent 0",
         {0, 0, 0, 0, 7},
         [](InputStream& s) { return text(s.ReadJFloat()); },
         text(7.0f),
         5,
         false},
        {"JFloat mantissa 0",
         {200, 0, 0, 0, 0},
         [](InputStream& s) { return text(s.ReadJFloat()); },
         text(0.0f),
         5,
         false},
        {"String empty", {0, 0}, [](InputStream& s) { return s.ReadStringUTF8(); }, "", 2, false},
        {"String",
         {0, 3, 'a', 'b', 'c', 'z'},
         [](InputStream& s) { return s.ReadStringUTF8(); },
         "abc",
         5,
         false},
        {"Encrypted empty",
         {0, 0, 0, 0},
         [](InputStream& s) { return s.ReadEncryptStringUTF8(); },
         "",
         4,
         false},
        {"Encrypted",
         {0, 2, 9, 0x20, 'A', 'B'},
         [](InputStream& s) { return s.ReadEncryptStringUTF8(); },
         "ab",
         6,
         false},
        {"Array1Int16",
         {0, 2, 0xFF, 0xFF, 0, 5},
         [](InputStream& s) { return list(s.ReadArray1Int16()); },
         "[-1,5,]",
         6,
         false},
        {"Array1Int32",
         {0, 1, 0, 0, 1, 0},
         [](InputStream& s) { return list(s.ReadArray1Int32()); },
         "[256,]",
         6,
         false},
        {"Array2Int16",
         {0, 2, 0, 0, 0, 1, 0, 5},
         [](InputStream& s) { return rows(s.ReadArray2Int16()); },
         "[][5,]",
         8,
         false},
        {"Array2Int32",
         {0, 1, 0, 1, 0, 0, 0, 9},
         [](InputStream& s) { return rows(s.ReadArray2Int32()); },
         "[9,]",
         8,
         false},

        // Reads that do not fit: zero or empty, the cursor stays, the stream reports failure.
        {"Int64 short",
         {1, 2, 3, 4, 5, 6, 7},
         [](InputStream& s) { return text(s.ReadInt64()); },
         "0",
         0,
         true},
        {"Int32 short",
         {1, 2, 3},
         [](InputStream& s) { return text(s.ReadInt32()); },
         "0",
         0,
         true},
        {"Int16 short", {1}, [](InputStream& s) { return text(s.ReadInt16()); }, "0", 0, true},
        {"JInt64 short", {1}, [](InputStream& s) { return text(s.ReadJInt64()); }, "0", 0, true},
        {"JInt32 short",
         {1, 2, 3},
         [](InputStream& s) { return text(s.ReadJInt32()); },
         "0",
         0,
         true},
        {"JUInt32 short", {}, [](InputStream& s) { return text(s.ReadJUInt32()); }, "0", 0, true},
        {"JInt16 short", {1}, [](InputStream& s) { return text(s.ReadJInt16()); }, "0", 0, true},
        {"JUInt16 short", {}, [](InputStream& s) { return text(s.ReadJUInt16()); }, "0", 0, true},
        {"Int8 at end", {}, [](InputStream& s) { return text(s.ReadInt8()); }, "0", 0, true},
        {"UInt8 at end", {}, [](InputStream& s) { return text(s.ReadUInt8()); }, "0", 0, true},
        {"Bool at end", {}, [](InputStream& s) { return text(s.ReadBool()); }, "0", 0, true},
        {"JFloat short",
         {2, 0, 0, 1},
         [](InputStream& s) { return text(s.ReadJFloat()); },
         text(0.0f),
         0,
         true},
        {"String length short",
         {0},
         [](InputStream& s) { return s.ReadStringUTF8(); },
         "",
         0,
         true},
        {"String body short",
         {0, 4, 'a', 'b'},
         [](InputStream& s) { return s.ReadStringUTF8(); },
         "",
         0,
         true},
        {"String negative length",
         {0xFF, 0xFF, 'a'},
         [](InputStream& s) { return s.ReadStringUTF8(); },
         "",
         0,
         true},
        {"Encrypted header short",
         {0, 0, 0},
         [](InputStream& s) { return s.ReadEncryptStringUTF8(); },
         "",
         0,
         true},
        {"Encrypted body short",
         {0, 3, 0, 0, 'a'},
         [](InputStream& s) { return s.ReadEncryptStringUTF8(); },
         "",
         0,
         true},
        {"Encrypted negative length",
         {0x80, 0, 0, 0},
         [](InputStream& s) { return s.ReadEncryptStringUTF8(); },
         "",
         0,
         true},
        {"Array1Int16 negative count",
         {0xFF, 0xFE, 0, 1},
         [](InputStream& s) { return list(s.ReadArray1Int16()); },
         "[]",
         0,
         true},
        {"Array1Int32 negative count",
         {0x80, 0},
         [](InputStream& s) { return list(s.ReadArray1Int32()); },
         "[]",
         0,
         true},
        {"Array1Int16 short",
         {0, 3, 0, 1, 0, 2},
         [](InputStream& s) { return list(s.ReadArray1Int16()); },
         "[]",
         0,
         true},
        {"Array1Int32 huge count",
         {0x7F, 0xFF, 0, 0, 0, 1},
         [](InputStream& s) { return list(s.ReadArray1Int32()); },
         "[]",
         0,
         true},
        {"Array2Int16 negative rows",
         {0xFF, 0xFF},
         [](InputStream& s) { return rows(s.ReadArray2Int16()); },
         "",
         0,
         true},
        {"Array2Int16 bad second row",
         {0, 2, 0, 1, 0, 5, 0xFF, 0xFF},
         [](InputStream& s) { return rows(s.ReadArray2Int16()); },
         "",
         0,
         true},
        {"Array2Int32 short row",
         {0, 1, 0, 1, 0, 0},
         [](InputStream& s) { return rows(s.ReadArray2Int32()); },
         "",
         0,
         true},
    };
    return cases;
}

TEST(InputStream, EveryReaderOnItsFixture) {
    for (const auto& c : readCases()) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        // The local copy is moved in, which leaves the shared fixture intact for the next test.
        InputStream stream(std::move(bytes));
        // The read has to come first, because the cursor and failure checks below look at the
        // state it leaves.
        EXPECT_EQ(c.read(stream), c.expected);
        EXPECT_EQ(stream.tell(), c.advance);
        EXPECT_EQ(stream.hasFailed(), c.fails);
    }
}

TEST(InputStream, ReadersOverACallersBufferMatchOwnedOnes) {
    for (const auto& c : readCases()) {
        SCOPED_TRACE(c.name);
        // Declared before the stream so that it is destroyed after it; the stream only receives a
        // pointer and a size.
        Bytes bytes = c.bytes;
        // For the fixtures without bytes, data() may be null and the size is 0; the readers must
        // still report failure rather than touch the pointer.
        InputStream stream(bytes.data(), bytes.size());
        // valid() is false here although every read works as usual, so it cannot be used to ask
        // whether a stream over a caller's buffer is readable.
        EXPECT_FALSE(stream.valid());
        EXPECT_EQ(c.read(stream), c.expected);
        EXPECT_EQ(stream.tell(), c.advance);
        EXPECT_EQ(stream.hasFailed(), c.fails);
    }
}

TEST(InputStream, FailureIsStickyButLaterReadsThatFitStillWork) {
    InputStream stream(Bytes{0, 7, 1});
    // Four bytes are wanted and three exist, so the result is 0 and the cursor stays at 0. That is
    // why the next read starts at the first byte and finds {0, 7} = 7.
    EXPECT_EQ(stream.ReadJInt32(), 0);
    EXPECT_TRUE(stream.hasFailed());
    EXPECT_EQ(stream.ReadJInt16(), 7);
    EXPECT_EQ(stream.ReadUInt8(), 1);
    // The two successful reads did not clear the flag, so a caller can do a run of reads and check
    // once at the end.
    EXPECT_TRUE(stream.hasFailed());
    // reset does two things: it clears the failure and moves the cursor back to the start, so 7 is
    // read again.
    stream.reset();
    EXPECT_FALSE(stream.hasFailed());
    EXPECT_EQ(stream.ReadJInt16(), 7);
}

TEST(InputStream, ResetAndSkipMoveTheCursor) {
    Bytes bytes{0x12, 0x34, 0x56};
    // Braces are needed here: with round brackets, InputStream owned(Bytes(bytes)) would declare a
    // function instead of a stream.
    InputStream owned{Bytes(bytes)};
    InputStream borrowed(bytes.data(), bytes.size());
    for (InputStream* s : {&owned, &borrowed}) {
        EXPECT_EQ(s->ReadJInt16(), 0x1234);
        // Skip is relative and accepts negative distances; this one undoes the two-byte read.
        s->Skip(-2);
        EXPECT_EQ(s->ReadJInt16(), 0x1234);
        s->reset();
        EXPECT_EQ(s->tell(), 0u);
        // Landing exactly on the end is allowed. The cursor becomes 3 with nothing remaining and
        // no failure.
        s->Skip(3);
        EXPECT_EQ(s->remaining(), 0u);
        EXPECT_FALSE(s->hasFailed());
        s->Skip(1);  // past the end
        EXPECT_TRUE(s->hasFailed());
        // A refused Skip leaves the cursor where it was; it is not clamped from somewhere else or
        // moved past the end.
        EXPECT_EQ(s->tell(), 3u);
        s->reset();
        s->Skip(-1);  // before the start
        EXPECT_TRUE(s->hasFailed());
        EXPECT_EQ(s->tell(), 0u);
    }
}

TEST(InputStream, ByteCopiesFillOrZeroTheCallersVector) {
    InputStream stream(Bytes{1, 0xFF, 3});
    std::vector<int8_t> two(2);
    // The vector's size decides how many bytes are taken, so it must be sized before the call.
    // 0xFF arrives as -1 in the signed form.
    stream.ReadInt8Array(two);
    EXPECT_EQ(two, (std::vector<int8_t>{1, -1}));
    // One byte is left and two are requested. The 9s make it visible that the refused copy
    // overwrites the whole vector with zeros instead of delivering the one available byte, which
    // stays unread at position 2.
    std::vector<uint8_t> tooMany(2, 9);
    stream.ReadUInt8Array(tooMany);
    EXPECT_EQ(tooMany, (std::vector<uint8_t>{0, 0}));
    EXPECT_TRUE(stream.hasFailed());
    EXPECT_EQ(stream.tell(), 2u);

    uint8_t out[2] = {5, 5};
    // A negative length must not move the cursor backwards.
    stream.read(out, -1);
    EXPECT_EQ(stream.tell(), 2u);
}

TEST(InputStream, ValidOnlyWithOwnedContents) {
    EXPECT_TRUE(InputStream(Bytes{1}).valid());
    // Owning an empty vector does not count as having contents.
    EXPECT_TRUE(InputStream(Bytes{}).invalid());
    InputStream empty(Bytes{});
    EXPECT_EQ(empty.ReadJInt32(), 0);
    EXPECT_TRUE(empty.hasFailed());
    // The answer is true for an arbitrary name, even on a stream that holds no bytes, so it says
    // nothing about a real file.
    EXPECT_TRUE(empty.isFileExist("anything"));
    EXPECT_EQ(empty.getWritablePath(), "");
}

TEST(InputStream, CanHoldJudgesCountsAgainstTheRemainingBytes) {
    // Round brackets make ten zero bytes; braces would make one byte with the value 10.
    InputStream stream(Bytes(10));
    // The arguments are an element count and a size in bytes per element. Zero and negative counts
    // need no room and pass whatever the size, so callers must deal with negative counts
    // themselves.
    EXPECT_TRUE(stream.canHold(0, 100));
    EXPECT_TRUE(stream.canHold(-5, 100));
    // 2 * 5 = 10 bytes fit exactly, while 3 * 4 = 12 below do not, and only the refusal sets the
    // failure flag.
    EXPECT_TRUE(stream.canHold(2, 5));
    EXPECT_FALSE(stream.hasFailed());
    EXPECT_FALSE(stream.canHold(3, 4));
    EXPECT_TRUE(stream.hasFailed());
    stream.reset();
    // The largest possible count must be refused against ten bytes as well.
    EXPECT_FALSE(stream.canHold(INT64_MAX, 1));
}

}  // namespace
