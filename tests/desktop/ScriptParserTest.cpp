// The script reader: each command's arguments, comments and quotes, and errors that name the
// file, the line and the reason before anything runs.
#include <gtest/gtest.h>

#include <string>

#include "desktop/tools/Script.h"

using desktop::CompareOp;
using desktop::parseScript;
using desktop::Script;
using desktop::ScriptError;
using desktop::ScriptOp;

// Tests parseScript on text held in memory and loadScript on a path that can't be read. One script
// uses the whole range of commands and is checked command by command, by its place in the list. A
// table of faulty scripts then checks that parsing fails with the right file, line and reason. The
// tests look at the parsed commands or the error and never run a script.
TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    // The comment and the empty line yield no command but still count as lines, so 24 lines give
    // 22 commands.
    const std::string text =
        "# a comment line\n"
        "\n"
        "wait 30   # trailing comment\n"
        "touch down 360 200.5\n"
        "touch move -4 0\n"
        "touch up 1 2\n"
        "tap 10 20\n"
        "drag 1 2 3 4 5\n"
        "shoot 512\n"
        "click window/n10\n"
        "key back\n"
        "key home\n"
        "reward 1 3\n"
        "reward fail 0\n"
        "adclosed 2\n"
        "background\n"
        "foreground\n"
        "restart\n"
        "screenshot \"a b.png\"\n"
        "state out.json\n"
        "expect board.balls.0.index >= 9\n"
        "expect hud.target == \"4K\"\n"
        "expect board.waiting != null\n"
        "quit\n";
    Script script;
    ScriptError error;
    ASSERT_TRUE(parseScript("s.txt", text, script, error)) << error.message();
    // An assertion that ends the test, since the checks below index up to c[21].
    ASSERT_EQ(script.commands.size(), 22u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].op, ScriptOp::WAIT);
    EXPECT_EQ(c[0].count, 30);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].op, ScriptOp::TOUCH_DOWN);
    EXPECT_FLOAT_EQ(c[1].y, 200.5f);
    EXPECT_EQ(c[2].op, ScriptOp::TOUCH_MOVE);
    EXPECT_FLOAT_EQ(c[2].x, -4.f);
    EXPECT_EQ(c[3].op, ScriptOp::TOUCH_UP);
    EXPECT_EQ(c[4].op, ScriptOp::TAP);
    EXPECT_EQ(c[5].op, ScriptOp::DRAG);
    // For "drag 1 2 3 4 5" the second pair, 3 and 4, is the end point and the 5 goes into count as
    // frames.
    EXPECT_FLOAT_EQ(c[5].x2, 3.f);
    EXPECT_FLOAT_EQ(c[5].y2, 4.f);
    EXPECT_EQ(c[5].count, 5);
    EXPECT_EQ(c[6].op, ScriptOp::SHOOT);
    EXPECT_FLOAT_EQ(c[6].x, 512.f);
    EXPECT_EQ(c[7].op, ScriptOp::CLICK);
    EXPECT_EQ(c[7].text, "window/n10");
    EXPECT_EQ(c[8].text, "back");
    EXPECT_EQ(c[9].text, "home");
    EXPECT_EQ(c[10].op, ScriptOp::REWARD);
    // The first argument of reward becomes flag and the second, the tag, goes into count: "1 3"
    // gives true and 3, "fail 0" gives false.
    EXPECT_TRUE(c[10].flag);
    EXPECT_EQ(c[10].count, 3);
    EXPECT_FALSE(c[11].flag);
    EXPECT_EQ(c[12].op, ScriptOp::AD_CLOSED);
    EXPECT_EQ(c[12].count, 2);
    EXPECT_EQ(c[13].op, ScriptOp::BACKGROUND);
    EXPECT_EQ(c[14].op, ScriptOp::FOREGROUND);
    EXPECT_EQ(c[15].op, ScriptOp::RESTART);
    // Quotes keep the blank inside one argument and are not part of the stored text.
    EXPECT_EQ(c[16].text, "a b.png");
    EXPECT_EQ(c[17].op, ScriptOp::STATE);
    EXPECT_EQ(c[18].op, ScriptOp::EXPECT);
    EXPECT_EQ(c[18].text, "board.balls.0.index");
    EXPECT_EQ(c[18].compare, CompareOp::GE);
    EXPECT_EQ(c[18].value, "9");
    // The value is stored as a string either way; this flag tells a bare 9 from a quoted "4K".
    EXPECT_FALSE(c[18].valueIsText);
    EXPECT_EQ(c[19].value, "4K");
    EXPECT_TRUE(c[19].valueIsText);
    EXPECT_EQ(c[20].compare, CompareOp::NE);
    EXPECT_EQ(c[21].op, ScriptOp::QUIT);
    EXPECT_EQ(c[21].line, 24);
}

TEST(ScriptParser, ErrorsNameTheFileTheLineAndTheReason) {
    const struct {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"wait 1\njump 3", 2, "unknown command 'jump'"},
        {"tap 360", 1, "'tap' takes 2 arguments (tap X Y), not 1"},
        {"wait", 1, "'wait' takes 1 argument (wait FRAMES), not 0"},
        {"quit now", 1, "'quit' takes 0 arguments"},
        {"\n\ntap 3x 4", 3, "'tap': '3x' is not a number"},
        {"tap 1e3 4", 1, "'1e3' is not a number"},
        {"wait -1", 1, "'-1' is not a whole number of frames"},
        {"wait 2.5", 1, "'2.5' is not a whole number of frames"},
        {"drag 1 2 3 4 0", 1, "at least 1 frame"},
        {"touch press 1 2", 1, "'touch' takes down, move or up, not 'press'"},
        {"key escape", 1, "'key' takes back or home, not 'escape'"},
        {"reward maybe 1", 1, "'maybe' is not a success"},
        {"reward 1 x", 1, "the tag 'x' is not a whole number"},
        {"adclosed one", 1, "the kind 'one' is not a whole number"},
        {"click main//n15", 1, "is not a path of names"},
        {"click /n15", 1, "is not a path of names"},
        {"expect board..x == 1", 1, "is not a dotted path"},
        {"expect board.x =< 1", 1, "'=<' is not one of"},
        {"screenshot \"open.png", 1, "a quoted text is not closed"},
        {"\"wait\" 3", 1, "unknown command 'wait'"},
    };
    for (const auto& c : cases) {
        Script script;
        ScriptError error;
        // A failed expectation here doesn't stop the loop, so one run shows every case that goes
        // wrong.
        EXPECT_FALSE(parseScript("bad.txt", c.text, script, error)) << c.text;
        EXPECT_EQ(error.file, "bad.txt");
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.text << " -> " << error.reason;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the prefix, such as "bad.txt:2: ".
        EXPECT_EQ(error.message().rfind("bad.txt:" + std::to_string(c.line) + ": ", 0), 0u);
    }
}

TEST(ScriptParser, AMissingFileIsAnErrorOnLineZero) {
    Script script;
    ScriptError error;
    EXPECT_FALSE(desktop::loadScript("/nonexistent/zv-script.txt", script, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_NE(error.message().find("/nonexistent/zv-script.txt:0: cannot read"), std::string::npos);
}
