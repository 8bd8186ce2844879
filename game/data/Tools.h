// String helpers of the player's data: cutting a text at separator characters, and the
// counter map's stored form "key_value," per entry in ascending key order.
#pragma once

#include <map>
#include <string>
#include <vector>

class Tools {
  public:
    // Cuts `text` at every character of `separators` (a set of characters, not a substring);
    // empty pieces are dropped, the others come back in order.
    static std::vector<std::string> split(const std::string& text, const std::string& separators);

    // Adds the entries of a stored counter map to `out`: pieces "key_value" separated by
    // commas, each number read like C atoi. A key already in `out` keeps its value (the first
    // occurrence wins); a piece without both a key and a value part is skipped.
    static void parseStrToMap(const std::string& text, std::map<int, int>& out);

    // "key_value," for each entry in ascending key order; "" for the empty map.
    static std::string mapToStr(const std::map<int, int>& map);
};
