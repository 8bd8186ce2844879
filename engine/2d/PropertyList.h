// A reader of XML property lists (the format of sprite-sheet descriptions): dictionaries,
// arrays, strings, integers, reals, booleans, dates and data, parsed by XmlTree into a small
// value tree.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct PlistValue {
    enum class Type { NONE, DICT, ARRAY, STRING, INTEGER, REAL, BOOLEAN, DATE, DATA };

    Type type = Type::NONE;
    // STRING; INTEGER, REAL and DATE keep their text here too (a date as written, e.g.
    // "2024-05-01T12:00:00Z"); DATA the bytes decoded from its base64 text.
    std::string string;
    double number = 0;  // INTEGER, REAL
    bool boolean = false;
    std::vector<std::pair<std::string, PlistValue>> dict;  // in file order
    std::vector<PlistValue> array;
    int line = 0;  // where the value starts in its file

    // The entry of a dictionary, or null.
    const PlistValue* find(const std::string& key) const;
    bool isDict() const { return type == Type::DICT; }
};

// Parses a file. On failure logs one line naming the file, the line and what is wrong, and
// returns false.
bool parsePropertyListFile(const std::string& path, PlistValue& root);
bool parsePropertyListData(const std::string& xml, const std::string& nameForErrors,
                           PlistValue& root);

}  // namespace engine
