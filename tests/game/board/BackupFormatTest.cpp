// The text form of a saved ball: written exactly as "%d_%f_%f_%f_%f,", read back strictly.
#include <gtest/gtest.h>

#include "game/board/BackupFormat.h"

namespace {

TEST(BackupFormat, RecordsAreWrittenWithSixDecimalsAndATrailingComma) {
    std::string s;
    // The fields go index, x, y, vy, w, in the same order as in the text.
    appendBackupRecord(s, {3, 337.5f, 880.0f, 1.25f, 0.0f});
    EXPECT_EQ(s, "3_337.500000_880.000000_1.250000_0.000000,");
    // The second call adds to the string and keeps the first record. The writer does not check the
    // index: -2 is written, though the reader accepts only 1 to 80.
    appendBackupRecord(s, {-2, -1.0f, 0.125f, -3.5f, 0.25f});
    EXPECT_EQ(s,
              "3_337.500000_880.000000_1.250000_0.000000,"
              "-2_-1.000000_0.125000_-3.500000_0.250000,");
}

TEST(BackupFormat, ReadsTheFieldsOfOneRecord) {
    BackupRecord r;
    std::string error;
    ASSERT_TRUE(
        parseBackupRecord({"5", "100.000000", "200.000000", "-3.500000", "0.250000"}, r, error));
    EXPECT_EQ(r.index, 5);
    EXPECT_FLOAT_EQ(r.x, 100);
    EXPECT_FLOAT_EQ(r.y, 200);
    EXPECT_FLOAT_EQ(r.vy, -3.5f);
    EXPECT_FLOAT_EQ(r.w, 0.25f);
    // Fields after the fifth are ignored, while fewer than five are refused.
    ASSERT_TRUE(parseBackupRecord({"7", "1", "2", "3", "4", "extra"}, r, error));
    EXPECT_EQ(r.index, 7);
}

TEST(BackupFormat, MalformedRecordsAreRefusedWithAReason) {
    const struct {
        const char* what;
        std::vector<std::string> fields;
        // A piece of text that the error must contain. For bad numbers it is the offending field
        // in quotes.
        const char* reason;
    } cases[] = {
        {"three fields", {"5", "100", "200"}, "3 fields"},
        {"no fields", {}, "0 fields"},
        {"index not a number", {"x", "1", "2", "3", "4"}, "'x'"},
        {"index with a fraction", {"3.5", "1", "2", "3", "4"}, "'3.5'"},
        {"index zero", {"0", "1", "2", "3", "4"}, "outside"},
        {"index 81", {"81", "1", "2", "3", "4"}, "outside"},
        {"index beyond int", {"99999999999", "1", "2", "3", "4"}, "'99999999999'"},
        {"trailing text", {"5", "1.0x", "2", "3", "4"}, "'1.0x'"},
        {"empty field", {"5", "1", "", "3", "4"}, "''"},
        {"not finite", {"5", "1", "2", "nan", "4"}, "'nan'"},
        {"infinite", {"5", "1", "2", "3", "inf"}, "'inf'"},
        {"overflowing float", {"5", "1e99", "2", "3", "4"}, "'1e99'"},
        // Finite but far beyond anything a board saves: Box2D's solver overflowed into NaN on
        // such speeds (found by fuzzing), and the board then saved "80_-nan_-nan_-nan_-nan".
        {"position beyond 1e6 pixels", {"5", "-1.5e6", "2", "3", "4"}, "beyond"},
        {"speed beyond 1000 m/s", {"5", "1", "2", "5.6e34", "4"}, "beyond"},
        {"spin beyond 1000 rad/s", {"5", "1", "2", "3", "-1001"}, "beyond"},
    };
    for (const auto& c : cases) {
        BackupRecord r;
        // A marker value that no row contains, so any write to the record before the refusal would
        // show.
        r.index = 42;
        std::string error;
        EXPECT_FALSE(parseBackupRecord(c.fields, r, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(r.index, 42) << c.what;  // nothing of a refused record is kept
    }
}

TEST(BackupFormat, WrittenRecordsReadBack) {
    // These records sit on the accepted limits: indices 1 and 80, positions of 1e6 either way, and
    // speed and spin of 1000 either way.
    const BackupRecord records[] = {{1, 45.0f, 955.25f, 0.0f, 0.0f},
                                    {80, 675.123f, 12.5f, -39.75f, 3.0f},
                                    {2, -1e6f, 1e6f, 1000.0f, -1000.0f}};
    for (const auto& rec : records) {
        std::string s;
        appendBackupRecord(s, rec);
        ASSERT_EQ(s.back(), ',');
        std::vector<std::string> fields;
        std::string piece;
        // The trailing comma is cut off, then the record is split at each underscore. An empty
        // piece would be kept as an empty field.
        for (char ch : s.substr(0, s.size() - 1)) {
            if (ch == '_') {
                fields.push_back(piece);
                piece.clear();
            } else {
                piece += ch;
            }
        }
        // No underscore follows the last field, so it has to be added after the loop.
        fields.push_back(piece);
        BackupRecord back;
        std::string error;
        ASSERT_TRUE(parseBackupRecord(fields, back, error)) << error;
        EXPECT_EQ(back.index, rec.index);
        // Six decimals round by at most 0.0000005, far inside this tolerance.
        EXPECT_NEAR(back.x, rec.x, 1e-3f);
        EXPECT_NEAR(back.y, rec.y, 1e-3f);
        EXPECT_NEAR(back.vy, rec.vy, 1e-3f);
        EXPECT_NEAR(back.w, rec.w, 1e-3f);
    }
}

}  // namespace
