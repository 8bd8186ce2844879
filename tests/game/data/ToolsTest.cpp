// The string helpers behind the counter map and the saved game.
#include <gtest/gtest.h>

#include "game/data/Tools.h"

using Pieces = std::vector<std::string>;
using Map = std::map<int, int>;

TEST(ToolsSplit, SeparatorsAreASetOfCharactersAndEmptyPiecesVanish) {
    struct Case {
        std::string text;
        std::string separators;
        Pieces pieces;
    };
    const std::vector<Case> table = {
        {"a,,b,", ",", {"a", "b"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"x_y-z", "_-", {"x", "y", "z"}},
        {"_-x-_y_", "_-", {"x", "y"}},
        {"abc", ",", {"abc"}},
        {"a-b", "", {"a-b"}},
        {"0_1,1_0,2_11,", ",", {"0_1", "1_0", "2_11"}},
        {"a,b", "ab", {","}},
        {std::string("a\0b", 3), std::string("\0", 1), {"a", "b"}},
    };
    for (const Case& row : table) {
        const std::string before = row.text;
        EXPECT_EQ(Tools::split(row.text, row.separators), row.pieces)
            << row.text << " / " << row.separators;
        EXPECT_EQ(row.text, before);
    }
}

TEST(ToolsParseStrToMap, ReadsEntriesAndTheFirstOccurrenceWins) {
    struct Case {
        const char* text;
        Map map;
    };
    const std::vector<Case> table = {
        {"", {}},
        {"0_1,1_0,2_11,", {{0, 1}, {1, 0}, {2, 11}}},
        {"2_10,0_1,,2_5,", {{0, 1}, {2, 10}}},
        {"0_-1,", {{0, -1}}},
        {"-3_7", {{-3, 7}}},
        {"1_2_3,", {{1, 2}}},       // parts after the second are ignored
        {"1__2,", {{1, 2}}},        // the empty part between is dropped by the split
        {"1x_2y,", {{1, 2}}},       // leading digits, like atoi
        {"a_b,", {{0, 0}}},         // no digits read as 0
        {" 4_+5,", {{4, 5}}},       // leading blanks and a plus sign, like atoi
        {"5,0_1,_3,2_", {{0, 1}}},  // damaged pieces skipped, the entry between kept
        {"0_1,5,1_1,_3,2_9,", {{0, 1}, {1, 1}, {2, 9}}},
        {"1_99999999999,", {{1, 2147483647}}},  // beyond int saturates
        {"1_-99999999999,", {{1, -2147483647 - 1}}},
    };
    for (const Case& row : table) {
        Map map;
        Tools::parseStrToMap(row.text, map);
        EXPECT_EQ(map, row.map) << row.text;
    }
}

TEST(ToolsParseStrToMap, EntriesAlreadyInTheMapStay) {
    Map map = {{1, 100}, {7, 7}};
    Tools::parseStrToMap("1_5,2_6,", map);
    EXPECT_EQ(map, (Map{{1, 100}, {2, 6}, {7, 7}}));
}

TEST(ToolsMapToStr, WritesEveryEntryInKeyOrderWithATrailingComma) {
    EXPECT_EQ(Tools::mapToStr({}), "");
    EXPECT_EQ(Tools::mapToStr({{2, 11}, {0, 1}, {1, 0}}), "0_1,1_0,2_11,");
    EXPECT_EQ(Tools::mapToStr({{0, -1}}), "0_-1,");
    EXPECT_EQ(Tools::mapToStr({{-2147483647 - 1, 2147483647}}), "-2147483648_2147483647,");
    // What mapToStr writes, parseStrToMap reads back.
    const Map map = {{-5, 3}, {0, 0}, {2, -9}, {40, 12}};
    Map back;
    Tools::parseStrToMap(Tools::mapToStr(map), back);
    EXPECT_EQ(back, map);
}
