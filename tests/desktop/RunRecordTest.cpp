// The record of a headless run: every kind of input written and read back exactly, and
// records that are broken or cut short refused with the line.
#include <gtest/gtest.h>

#include <string>

#include "desktop/tools/RunRecord.h"
#include "tests/support/TempFolder.h"

using desktop::RecordedInput;
using desktop::RunRecord;

namespace {

// Tests that a run record survives being written out and read back, and that broken text is
// refused. Two small builders make touch inputs and the other kinds. One test sends a filled
// record through formatRecord and parseRecord in memory, another goes through RecordWriter and
// loadRecord on disk, where open, add and finish come in that order. The remaining tests feed
// hand-written text to parseRecord, checking blank lines and the error message for each broken
// case.
RecordedInput touch(int frame, engine::TouchPhase phase, float x, float y) {
    RecordedInput in;
    in.frame = frame;
    in.kind = RecordedInput::TOUCH;
    in.phase = phase;
    in.id = 3;
    in.x = x;
    in.y = y;
    return in;
}

// Sets just the fields the non-touch kinds are given here; phase, id and the coordinates stay as a
// new RecordedInput has them.
RecordedInput other(int frame, RecordedInput::Kind kind, bool success, int value,
                    const std::string& text) {
    RecordedInput in;
    in.frame = frame;
    in.kind = kind;
    in.success = success;
    in.value = value;
    in.text = text;
    return in;
}

}  // namespace

TEST(RunRecord, EveryInputReadsBackExactly) {
    RunRecord record;
    // The last option contains a blank, so it must come back as one element and not be split in
    // two.
    record.options = {"--seed", "7", "--remote-config", "/a folder/with spaces"};
    // Frames may repeat, as 2 and 9 do here, but never go down. A value such as 1.f / 3 has no
    // short decimal form, so it returns exactly only if enough digits are written.
    record.inputs = {
        touch(0, engine::TouchPhase::BEGAN, 334.200012f, 276.179993f),
        touch(1, engine::TouchPhase::MOVED, 1.f / 3, -0.1f),
        touch(2, engine::TouchPhase::ENDED, 57.2799988f, 1e-7f),
        touch(2, engine::TouchPhase::CANCELLED, 0, 0),
        other(5, RecordedInput::KEY, false, 0, "back"),
        other(9, RecordedInput::REWARD, true, 3, ""),
        other(9, RecordedInput::AD_CLOSED, false, 2, "reward placement"),
        other(12, RecordedInput::BACKGROUND, false, 0, ""),
        other(40, RecordedInput::FOREGROUND, false, 0, ""),
        other(41, RecordedInput::NOTE, false, 0, "click main/n15"),
    };
    record.endFrame = 50;
    const std::string text = desktop::formatRecord(record);
    RunRecord back;
    std::string error;
    ASSERT_TRUE(desktop::parseRecord("r.txt", text, back, error)) << error << "\n" << text;
    EXPECT_EQ(back.options, record.options);
    // Stops the test on a size mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(back.inputs.size(), record.inputs.size());
    for (size_t i = 0; i < record.inputs.size(); ++i)
        EXPECT_TRUE(back.inputs[i] == record.inputs[i]) << desktop::recordLine(record.inputs[i]);
    EXPECT_EQ(back.endFrame, 50);
}

TEST(RunRecord, TheWriterLeavesAFileThatReadsBack) {
    testing_support::TempFolder folder;
    const std::string path = folder.file("run.txt");
    {
        // The writer lives in its own block, so it is finished and destroyed before the file is
        // loaded.
        desktop::RecordWriter writer;
        std::string error;
        ASSERT_TRUE(writer.open(path, {"--seed", "1"}, error)) << error;
        writer.add(touch(4, engine::TouchPhase::BEGAN, 10, 20));
        writer.add(other(6, RecordedInput::KEY, false, 0, "home"));
        writer.finish(30);
    }
    RunRecord back;
    std::string error;
    ASSERT_TRUE(desktop::loadRecord(path, back, error)) << error;
    EXPECT_EQ(back.inputs.size(), 2u);
    EXPECT_EQ(back.endFrame, 30);

    // The parent folders don't exist, so open has to fail and name the path in its error.
    desktop::RecordWriter refused;
    EXPECT_FALSE(refused.open(folder.file("no/such/folder/run.txt"), {}, error));
    EXPECT_NE(error.find("no/such/folder/run.txt"), std::string::npos);
}

TEST(RunRecord, LinesOfBlanksAreSkippedLikeEmptyOnes) {
    RunRecord record;
    std::string error;
    ASSERT_TRUE(desktop::parseRecord(
        "r.txt", "zorvane-record 1\n \t\nframe 5 key back\n  \nend 6\n", record, error))
        << error;
    ASSERT_EQ(record.inputs.size(), 1u);
    EXPECT_EQ(record.endFrame, 6);
}

TEST(RunRecord, BrokenRecordsAreRefusedWithTheLine) {
    const std::string head = "zorvane-record 1\n";
    const struct {
        std::string text;
        const char* mentions;
    } cases[] = {
        {"", "r.txt:0: empty file"},
        {"some text\n", "r.txt:1: not a zorvane record"},
        {head + "frame 3 touch down 1 2\nend 4\n", "r.txt:2: 'touch' with 3 values"},
        {head + "frame 3 touch press 1 2 3\nend 4\n", "r.txt:2: 'press' is no touch phase"},
        {head + "frame 3 touch down 1 x 3\nend 4\n", "r.txt:2: a touch needs"},
        {head + "frame 3 jump\nend 4\n", "r.txt:2: 'jump' with 0 values"},
        {head + "frame 5 key back\nframe 4 key back\nend 6\n",
         "r.txt:3: frame 4 comes after frame 5"},
        {head + "frame 5 key back\nend 2\n", "r.txt:3: the end comes before"},
        {head + "frame 5 key back\n", "no end line"},
        {head + "frame 5 key back\noption --seed\nend 6\n", "r.txt:3: an option after"},
        {head + "end 6\nframe 7 key back\n", "r.txt:3: text after the end"},
        {head + "frame -1 key back\nend 6\n", "r.txt:2: a frame line needs"},
    };
    for (const auto& c : cases) {
        // Record and error are new for each case, so a message left by an earlier case can't
        // satisfy the check.
        RunRecord record;
        std::string error;
        EXPECT_FALSE(desktop::parseRecord("r.txt", c.text, record, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
}
