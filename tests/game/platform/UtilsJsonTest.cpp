// The JSON helpers accept a value only when it has the right kind, and leave the output
// alone when they refuse it.
#include <gtest/gtest.h>

#include <limits>

#include <pthread.h>

#include <cmath>
#include <functional>
#include <optional>

#include "game/platform/Utils.h"

namespace {

// What the scalar reader made of `json` (a single JSON value), or nullopt when it refused
// it; a refusal must also leave the output as it was.
template <typename T>
std::optional<T> readScalar(const std::string& json, T untouched) {
    rapidjson::Document doc;
    // The text must parse on its own, so that a nullopt from this helper means a refused kind and
    // not broken JSON.
    EXPECT_TRUE(Utils::read(json, doc)) << json;
    T out = untouched;
    if (!Utils::read(doc, out)) {
        // A refusal must not write half a result: callers keep their earlier value by ignoring the
        // return value.
        EXPECT_EQ(out, untouched) << json;
        return std::nullopt;
    }
    return out;
}

// An expected nullopt stands for a reader that returns false. Using an optional keeps a refusal
// distinct from a value that happens to be 0, false or empty.
template <typename T>
struct ScalarCase {
    const char* json;
    std::optional<T> expected;
};

// T has to be named at each call, because it cannot be deduced from a braced table.
template <typename T>
void checkTable(const std::vector<ScalarCase<T>>& table, T untouched) {
    for (const auto& row : table)
        EXPECT_EQ(readScalar(row.json, untouched), row.expected) << row.json;
}

}  // namespace

TEST(UtilsRead, BoolAcceptsOnlyJsonBooleans) {
    // Numbers and strings are not converted to booleans, so 1 and "true" are refused just like
    // null.
    checkTable<bool>({{"true", true},
                      {"false", false},
                      {"1", std::nullopt},
                      {"0", std::nullopt},
                      {"\"true\"", std::nullopt},
                      {"null", std::nullopt}},
                     true);
    checkTable<bool>({{"false", false}, {"0", std::nullopt}}, true);
}

TEST(UtilsRead, SignedIntegersMustFitThirtyTwoBits) {
    // The spelling decides, not the value: 60.0 and 6e1 both equal 60 but are parsed as
    // floating-point numbers, so they are refused.
    checkTable<int>({{"60", 60},
                     {"-2147483648", -2147483647 - 1},
                     {"2147483647", 2147483647},
                     {"2147483648", std::nullopt},
                     {"60.0", std::nullopt},
                     {"6e1", std::nullopt},
                     {"\"60\"", std::nullopt},
                     {"true", std::nullopt},
                     {"[60]", std::nullopt}},
                    -99);
    // A short is checked against the 32-bit range and then cut down. So 70000 is accepted and
    // becomes 70000 - 65536 = 4464, and 32768 turns into -32768, while 2147483648 is refused
    // before any cut.
    checkTable<short>({{"-1", short(-1)},
                       {"70000", short(4464)},  // low 16 bits
                       {"32768", short(-32768)},
                       {"2147483648", std::nullopt},
                       {"1.5", std::nullopt}},
                      short(-99));
}

TEST(UtilsRead, UnsignedIntegersMustFitThirtyTwoBits) {
    checkTable<unsigned int>({{"4294967295", 4294967295u},
                              {"0", 0u},
                              {"-1", std::nullopt},
                              {"4294967296", std::nullopt},
                              {"2.0", std::nullopt}},
                             99u);
    // The same cut applies here: 65537 leaves 1 and 4294967295 leaves 65535.
    checkTable<unsigned short>({{"65537", static_cast<unsigned short>(1)},
                                {"4294967295", static_cast<unsigned short>(65535)},
                                {"-1", std::nullopt}},
                               static_cast<unsigned short>(99));
    // Where long has 32 bits the upper half of the uint range is refused, not read negative.
    const std::optional<long> uintMax =
        sizeof(long) > 4 ? std::optional<long>(static_cast<long>(4294967295LL)) : std::nullopt;
    // A long is read through the unsigned range, so -1 is refused even though the type could hold
    // it, and 4294967296 is refused even where long has 64 bits.
    checkTable<long>({{"4294967295", uintMax},
                      {"2147483647", 2147483647L},
                      {"7", 7L},
                      {"-1", std::nullopt},
                      {"4294967296", std::nullopt}},
                     -99L);
    checkTable<unsigned long>({{"4294967295", 4294967295UL}, {"4294967296", std::nullopt}}, 99UL);
}

TEST(UtilsRead, FloatingPointNeedsAFractionOrAnExponent) {
    // An integer literal is refused even when it is too large for 64 bits, so 18446744073709551616
    // fails while the same number written with an exponent is read.
    checkTable<double>({{"0.5", 0.5},
                        {"1e3", 1000.0},
                        {"-2.5E-1", -0.25},
                        {"60", std::nullopt},
                        {"\"0.5\"", std::nullopt},
                        // Integer literals beyond 64 bits are still integers, however large.
                        {"18446744073709551616", std::nullopt},
                        {"-9223372036854775809", std::nullopt},
                        {"123456789012345678901234567890", std::nullopt},
                        {"1.8446744073709551616e19", 1.8446744073709551616e19},
                        {"-0.0", -0.0}},
                       -99.0);
    // A value beyond the float range, such as 1e39, is refused instead of becoming infinity; the
    // lowest finite float still passes.
    checkTable<float>({{"1.5", 1.5f},
                       {"-3.4028234e38", -3.4028234e38f},
                       {"1e39", std::nullopt},
                       {"-1e39", std::nullopt},
                       {"2", std::nullopt},
                       {"18446744073709551616", std::nullopt}},
                      -99.0f);
}

TEST(UtilsRead, StringsAreCopiedWhole) {
    // The length comes from the JSON value and not from a terminator, so a string with an escaped
    // NUL in the middle keeps all three characters.
    checkTable<std::string>({{R"("ab")", std::string("ab")},
                             {R"("a\u0000b")", std::string("a\0b", 3)},
                             {R"("")", std::string()},
                             {"5", std::nullopt},
                             {"null", std::nullopt}},
                            std::string("untouched"));
}

TEST(UtilsRead, DocumentParsingIsStrict) {
    // Any JSON value may stand at the top level and blanks around it are fine. Trailing text,
    // single quotes, trailing commas, comments, NaN and leading zeros are refused, as is an empty
    // text.
    const std::vector<std::pair<const char*, bool>> table = {
        {"{}", true}, {"[1, 2]", true},       {"null", true},      {" {\"a\": 1} ", true},
        {"{", false}, {"{} x", false},        {"{'a': 1}", false}, {"{\"a\":1,}", false},
        {"", false},  {"// note\n{}", false}, {"NaN", false},      {"{\"a\": 01}", false},
    };
    for (const auto& [json, parses] : table) {
        rapidjson::Document doc;
        EXPECT_EQ(Utils::read(json, doc), parses) << json;
    }
}

namespace {

// Counts its reads and keeps the member "n".
struct Counted : Utils::Serialize {
    int reads = 0;
    // Stays -1 as long as no member "n" was taken, which separates a record that was read without
    // finding it from one that found a number.
    int n = -1;
    // Returns true whether or not "n" is there, so the result seen by a test depends on what the
    // caller did with the document, not on this member.
    bool read(const rapidjson::Value& v) override {
        ++reads;
        Utils::read(v, "n", n);
        return true;
    }
};

}  // namespace

TEST(UtilsRead, RecordFromTextReadsOnlyObjects) {
    struct Case {
        const char* json;
        bool result;
        int reads;
        int n;
    };
    // The case to remember is null: it returns true but never calls the record's read, so success
    // does not prove that the record was filled. An empty object does call it, giving one read and
    // n still -1.
    const std::vector<Case> table = {
        {R"({"n": 4})", true, 1, 4}, {"{}", true, 1, -1},       {"null", true, 0, -1},
        {"[]", false, 0, -1},        {"5", false, 0, -1},       {"\"{}\"", false, 0, -1},
        {"not json", false, 0, -1},  {"{\"n\":", false, 0, -1},
    };
    for (const Case& row : table) {
        Counted record;
        EXPECT_EQ(Utils::read(std::string(row.json), record), row.result) << row.json;
        EXPECT_EQ(record.reads, row.reads) << row.json;
        EXPECT_EQ(record.n, row.n) << row.json;
    }
}

TEST(UtilsRead, NulBytesAndCutByteOrderMarksAreNotJson) {
    using namespace std::string_literals;
    // These must be std::string literals with the s suffix, or the rows with a NUL would be cut at
    // it and "123" would pass as a number. The byte-order mark is accepted only whole, only at the
    // start and only once.
    const std::vector<std::pair<std::string, bool>> table = {
        {"123\0"s, false},
        {"{}\0{"s, false},
        {"[1,\0 2]"s, false},
        {"\xEF\xBB\xBF[1]"s, true},  // a whole byte-order mark
        {"\xEF\xBB[1]"s, false},
        {"\xBB\xBF[1]"s, false},
        {"\xBF[1]"s, false},
        {"\xEF[1]"s, false},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[1]"s, false},  // only one mark is skipped
    };
    for (const auto& [json, parses] : table) {
        rapidjson::Document doc;
        // The printer escapes unprintable bytes, so a failure message shows the NULs and partial
        // marks that streaming the raw string would hide.
        EXPECT_EQ(Utils::read(json, doc), parses) << ::testing::PrintToString(json);
        if (parses) {
            EXPECT_TRUE(doc.IsArray());
        }
    }
}

namespace {

// Runs `body` on a thread of `stackBytes` of stack, the size of a phone's Java thread.
void onSmallStack(size_t stackBytes, std::function<void()> body) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Fails if the system does not accept the size. The fatal form returns from the helper at
    // once, so the body does not run on a thread with some other stack.
    ASSERT_EQ(pthread_attr_setstacksize(&attr, stackBytes), 0);
    pthread_t thread;
    // pthread_create needs a plain function pointer, which a lambda without captures converts to;
    // the body travels through the void pointer.
    auto run = [](void* arg) -> void* {
        (*static_cast<std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &body), 0);
    // The thread uses the body by address, so this function has to wait here before its parameter
    // goes away. Joining also means the checks in the body are done when the test returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

}  // namespace

TEST(UtilsRead, DeepNestingParsesOnASmallStack) {
    // 100,000 levels: far beyond what a recursive parser gets through in 512 KiB.
    onSmallStack(512 * 1024, [] {
        const size_t depth = 100000;
        // The documents in this body are also destroyed on the small stack, so releasing a deep
        // tree is covered along with building it.
        rapidjson::Document doc;
        EXPECT_TRUE(Utils::read(std::string(depth, '[') + std::string(depth, ']'), doc));
        // The walk goes down in a loop for the same reason that the parser must not recurse. The
        // innermost array is empty and ends it, so 100,000 nested arrays give 99,999 steps.
        const rapidjson::Value* v = &doc;
        size_t levels = 0;
        while (v->IsArray() && !v->Empty()) v = &(*v)[0], ++levels;
        EXPECT_EQ(levels, depth - 1);

        // Here the text ends with every array still open, so the error path has to cope with the
        // full depth too.
        rapidjson::Document unclosed;
        EXPECT_FALSE(Utils::read(std::string(depth, '['), unclosed));
        // The deep member comes after "n", and a text is refused as a whole when any part fails,
        // so reading 3 shows that the nesting inside an object was parsed as well.
        Counted record;
        EXPECT_TRUE(Utils::read(
            "{\"n\": 3, \"deep\": " + std::string(depth, '[') + std::string(depth, ']') + "}",
            record));
        EXPECT_EQ(record.n, 3);
    });
}

TEST(UtilsRead, KeyedReaderNeedsAnObjectWithTheMember) {
    rapidjson::Document doc;
    ASSERT_TRUE(Utils::read(R"({"i": 3, "s": "x", "r": {"n": 8}, "z": null, "k": 7})", doc));
    int i = -1;
    // The keyed reader finds the member and then applies the same rules for kinds as the plain
    // reader. It returns false both for a missing member and for a wrong kind, so a caller cannot
    // tell the two apart.
    EXPECT_TRUE(Utils::read(doc, "i", i));
    EXPECT_EQ(i, 3);
    EXPECT_FALSE(Utils::read(doc, "s", i));        // wrong kind
    EXPECT_FALSE(Utils::read(doc, "missing", i));  // no member
    EXPECT_EQ(i, 3);
    // The value passed in is itself a number. The reader must check for an object first, since
    // RapidJSON's member lookup requires one.
    EXPECT_FALSE(Utils::read(doc["i"], "i", i));  // not an object

    Counted record;
    // For records a null member counts as success without a read, the same as a null document; a
    // missing member does not.
    EXPECT_TRUE(Utils::read(doc, "z", record));  // null: untouched
    EXPECT_EQ(record.reads, 0);
    EXPECT_FALSE(Utils::read(doc, "k", record));  // a number is no record
    EXPECT_FALSE(Utils::read(doc, "missing", record));
    EXPECT_EQ(record.reads, 0);
    // Only this call reaches the record's own read, which takes the 8 from the nested object.
    EXPECT_TRUE(Utils::read(doc, "r", record));
    EXPECT_EQ(record.n, 8);
}

TEST(UtilsRead, NameReadersTakeStrings) {
    struct Case {
        const char* json;
        std::optional<int> value;
    };
    // The integer must fill the whole string: one sign is allowed, but blanks, other trailing
    // characters and values outside int are refused. The last row is a JSON number, which is
    // refused because a name has to be a string.
    const std::vector<Case> table = {
        {R"("42")", 42},
        {R"("-7")", -7},
        {R"("+7")", 7},
        {R"("-2147483648")", -2147483647 - 1},
        {R"("2147483647")", 2147483647},
        {R"("2147483648")", std::nullopt},
        {R"("99999999999999999999")", std::nullopt},
        {R"("")", std::nullopt},
        {R"("-")", std::nullopt},
        {R"("4a")", std::nullopt},
        {R"(" 4")", std::nullopt},
        {R"("4.0")", std::nullopt},
        {"42", std::nullopt},
    };
    for (const Case& row : table) {
        rapidjson::Document doc;
        ASSERT_TRUE(Utils::read(row.json, doc));
        // The value 123 appears in no row, so a refusal that still wrote something would show.
        int out = 123;
        const bool accepted = Utils::read_name(doc, out);
        EXPECT_EQ(accepted ? std::optional<int>(out) : std::nullopt, row.value) << row.json;
        if (!accepted) {
            EXPECT_EQ(out, 123) << row.json;
        }
    }
    rapidjson::Document doc;
    ASSERT_TRUE(Utils::read(R"(["name", 5])", doc));
    std::string name;
    EXPECT_TRUE(Utils::read_name(doc[0], name));
    EXPECT_EQ(name, "name");
    EXPECT_FALSE(Utils::read_name(doc[1], name));
    EXPECT_EQ(name, "name");
}

namespace {

// Takes a value through both write steps, first into a JSON value and then into text, so each
// expectation below covers the pair.
template <typename T>
std::string written(const T& in) {
    // The document only lends its allocator. It is declared before the value, and so destroyed
    // after it, because the value may hold memory from that allocator.
    rapidjson::Document doc;
    rapidjson::Value v;
    EXPECT_TRUE(Utils::write(v, in, doc.GetAllocator()));
    std::string out;
    EXPECT_TRUE(Utils::write(out, v));
    return out;
}

}  // namespace

TEST(UtilsWrite, ScalarsBecomeTheirJsonKind) {
    EXPECT_EQ(written(true), "true");
    EXPECT_EQ(written(short(-3)), "-3");
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int argument.
    EXPECT_EQ(written(-2147483647 - 1), "-2147483648");
    // long and unsigned long over their whole range, whatever their width.
    EXPECT_EQ(written(std::numeric_limits<long>::max()),
              std::to_string(std::numeric_limits<long>::max()));
    EXPECT_EQ(written(std::numeric_limits<long>::min()),
              std::to_string(std::numeric_limits<long>::min()));
    EXPECT_EQ(written(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(written(4294967295u), "4294967295");
    EXPECT_EQ(written(std::numeric_limits<unsigned long>::max()),
              std::to_string(std::numeric_limits<unsigned long>::max()));
    // Both fractions are exact in binary, so their text is short and does not depend on rounding.
    EXPECT_EQ(written(0.5f), "0.5");
    EXPECT_EQ(written(-0.25), "-0.25");
    EXPECT_EQ(written(std::string("a\"b\n")), R"("a\"b\n")");

    // The value's kind, not only its text.
    rapidjson::Document doc;
    rapidjson::Value v;
    // The text alone would not show that an unsigned number stayed an integer and 7.0 a
    // floating-point one, which matters because the readers refuse the wrong kind. Each write
    // replaces what the value held before.
    Utils::write(v, 7u, doc.GetAllocator());
    EXPECT_TRUE(v.IsUint());
    Utils::write(v, 7.0, doc.GetAllocator());
    EXPECT_TRUE(v.IsDouble());
    // Strings are copied, not referenced.
    std::string source = "copied";
    Utils::write(v, source, doc.GetAllocator());
    // RapidJSON can also refer to a string without copying it. Changing the source here would then
    // show through the value, or leave it pointing at released memory.
    source = "changed";
    EXPECT_STREQ(v.GetString(), "copied");
}

TEST(UtilsWrite, SerialisingIsCompact) {
    rapidjson::Document doc;
    // The input has blanks and a line break that must vanish, while member order, the 2.5 and the
    // é have to survive; the é is written as it is and not as an escape.
    ASSERT_TRUE(Utils::read(R"( { "a" : [ 1 , 2.5 ] ,
                                  "b" : { "c" : null, "d": "é" } } )",
                            doc));
    std::string out;
    EXPECT_TRUE(Utils::write(out, doc));
    EXPECT_EQ(out, R"({"a":[1,2.5],"b":{"c":null,"d":"é"}})");
    // The same string is used again: the writer replaces its content, so nothing of the first text
    // may remain in front.
    EXPECT_TRUE(Utils::write(out, doc["b"]));
    EXPECT_EQ(out, R"({"c":null,"d":"é"})");
}

TEST(UtilsWrite, ValuesJsonCannotHoldAreRefused) {
    rapidjson::Document doc;
    rapidjson::Value v;
    // JSON has no notation for NaN. The value can hold it, so the refusal comes only when it is
    // turned into text, and the output string must then keep its earlier content.
    Utils::write(v, std::nan(""), doc.GetAllocator());
    std::string out = "before";
    EXPECT_FALSE(Utils::write(out, v));
    EXPECT_EQ(out, "before");
}

TEST(UtilsSerialize, TheBaseWritesNothing) {
    Counted record;
    rapidjson::Document doc;
    rapidjson::Value v;
    // Counted overrides only the read, so this reaches the base version, called through a const
    // reference as a writer would. A record type that forgets to override it reports false and
    // leaves the value null.
    EXPECT_FALSE(static_cast<const Utils::Serialize&>(record).write(v, doc.GetAllocator()));
    EXPECT_TRUE(v.IsNull());
}
