/*
 * Turns the text of a script into a list of checked commands without running any of them.
 * loadScript fetches the bytes and hands them to parseScript, which goes line by line: tokenize
 * cuts the line into words, and parseCommand finds the first word in the kCommands table, checks
 * the number of arguments and converts them into a ScriptCommand. The helpers report a failure as
 * false with a reason, and parseScript adds the file and line to it and stops there. No state is
 * kept between calls.
 */
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "desktop/tools/Script.h"

namespace desktop {

namespace {

// `quoted` outlives the split because it changes the meaning later: a quoted command name is
// refused, and a quoted value in `expect` is a text.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; "..." is one word (\" and \\ inside it), '#' outside quotes ends
// the line. False with a reason when a quote is left open.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string& reason) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a space, so files with CRLF line ends read like those with
        // LF.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // Empty quotes still make a word, so "" counts as an argument. The word ends at the
            // closing quote even with no space after it: "a"b gives the two words a and b.
            Token token{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is taken as it stands, so \" does not end the
                // text and \n gives a plain n. A backslash that ends the line is kept, and the
                // text is then reported as not closed.
                if (d == '\\' && i < line.size()) d = line[i++];
                token.text += d;
            }
            if (!closed) {
                reason = "a quoted text is not closed";
                return false;
            }
            tokens.push_back(token);
        } else {
            Token token;
            // A quote inside a bare word is an ordinary character. A '#' ends the word even
            // without a space before it: main/n15#x reads as main/n15.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#')
                token.text += line[i++];
            tokens.push_back(token);
        }
    }
    return true;
}

// A decimal number such as 360, -4 or 12.5 (no exponent, no sign other than a leading '-').
bool parseCoordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    bool digits = false, dot = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits = true;
        } else if (text[i] == '.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    // The scan has already refused forms that strtof would accept, such as 1e3, inf or 0x10, while
    // 5. and .5 pass. The digit check refuses "-" and ".", and 24 characters keep the value well
    // within a float's range.
    if (!digits || text.size() > 24) return false;
    out = std::strtof(text.c_str(), nullptr);
    return true;
}

// A whole number from `low` to `high`, optionally negative.
bool parseWhole(const std::string& text, long long low, long long high, int& out) {
    // Twelve characters always fit a long long, so the range can be compared before narrowing to
    // int: 3000000000 parses but lies above the int maximum, 2147483647, and is refused. `out`
    // keeps its old value on failure.
    if (text.empty() || text.size() > 12) return false;
    for (size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // The loop starts after the sign, so a lone "-" gets through it.
    if (text == "-") return false;
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

bool parseCompare(const std::string& text, CompareOp& op) {
    static const struct {
        const char* text;
        CompareOp op;
    } ops[] = {{"==", CompareOp::EQ}, {"!=", CompareOp::NE}, {"<", CompareOp::LT},
               {"<=", CompareOp::LE}, {">", CompareOp::GT},  {">=", CompareOp::GE}};
    for (const auto& o : ops)
        if (text == o.text) {
            op = o.op;
            return true;
        }
    return false;
}

// One row of the command table. `arguments` is the exact number of words after the name and must
// agree with the words that the command's case in parseCommand reads; `usage` only appears in
// error messages.
struct CommandShape {
    const char* name;
    ScriptOp op;
    int arguments;
    const char* usage;
};

// `touch` has one row for three ops: TOUCH_DOWN stands there until parseCommand reads the first
// argument and picks down, move or up.
const CommandShape kCommands[] = {
    {"wait", ScriptOp::WAIT, 1, "wait FRAMES"},
    {"touch", ScriptOp::TOUCH_DOWN, 3, "touch down|move|up X Y"},
    {"tap", ScriptOp::TAP, 2, "tap X Y"},
    {"drag", ScriptOp::DRAG, 5, "drag X1 Y1 X2 Y2 FRAMES"},
    {"shoot", ScriptOp::SHOOT, 1, "shoot X"},
    {"click", ScriptOp::CLICK, 1, "click PATH"},
    {"key", ScriptOp::KEY, 1, "key back|home"},
    {"reward", ScriptOp::REWARD, 2, "reward SUCCESS TAG"},
    {"adclosed", ScriptOp::AD_CLOSED, 1, "adclosed KIND"},
    {"background", ScriptOp::BACKGROUND, 0, "background"},
    {"foreground", ScriptOp::FOREGROUND, 0, "foreground"},
    {"restart", ScriptOp::RESTART, 0, "restart"},
    {"screenshot", ScriptOp::SCREENSHOT, 1, "screenshot FILE"},
    {"state", ScriptOp::STATE, 1, "state FILE"},
    {"expect", ScriptOp::EXPECT, 3, "expect PATH OP VALUE"},
    {"quit", ScriptOp::QUIT, 0, "quit"},
};

// One command from its words; false with a reason.
bool parseCommand(const std::vector<Token>& words, ScriptCommand& command, std::string& reason) {
    const std::string& name = words[0].text;
    const CommandShape* shape = nullptr;
    for (const auto& s : kCommands)
        if (name == s.name && !words[0].quoted) shape = &s;
    if (!shape) {
        reason = "unknown command '" + name + "'";
        return false;
    }
    const int given = static_cast<int>(words.size()) - 1;
    // word(i) below indexes without a check, so the count has to be settled first. `tap 10` has 1
    // argument where 2 are due and gives "'tap' takes 2 arguments (tap X Y), not 1".
    if (given != shape->arguments) {
        reason = "'" + name + "' takes " + std::to_string(shape->arguments) + " argument" +
                 (shape->arguments == 1 ? "" : "s") + " (" + shape->usage + "), not " +
                 std::to_string(given);
        return false;
    }
    command.op = shape->op;
    auto word = [&](int i) -> const std::string& { return words[static_cast<size_t>(i)].text; };
    auto coordinate = [&](int i, float& out) {
        if (parseCoordinate(word(i), out)) return true;
        reason = "'" + name + "': '" + word(i) + "' is not a number (" + shape->usage + ")";
        return false;
    };
    auto frames = [&](int i, int& out) {
        if (parseWhole(word(i), 0, 1000000000, out)) return true;
        reason = "'" + name + "': '" + word(i) + "' is not a whole number of frames from 0";
        return false;
    };
    switch (shape->op) {
        case ScriptOp::WAIT:
            return frames(1, command.count);
        case ScriptOp::TOUCH_DOWN: {
            if (word(1) == "down") command.op = ScriptOp::TOUCH_DOWN;
            else if (word(1) == "move") command.op = ScriptOp::TOUCH_MOVE;
            else if (word(1) == "up") command.op = ScriptOp::TOUCH_UP;
            else {
                reason = "'touch' takes down, move or up, not '" + word(1) + "'";
                return false;
            }
            return coordinate(2, command.x) && coordinate(3, command.y);
        }
        case ScriptOp::TAP:
            return coordinate(1, command.x) && coordinate(2, command.y);
        case ScriptOp::DRAG:
            if (!coordinate(1, command.x) || !coordinate(2, command.y) ||
                !coordinate(3, command.x2) || !coordinate(4, command.y2) ||
                !frames(5, command.count))
                return false;
            // frames() lets 0 through, which suits `wait`; a drag of 0 would press and then lift
            // at the far end with no move between.
            if (command.count < 1) {
                reason = "'drag' needs at least 1 frame of moves";
                return false;
            }
            return true;
        case ScriptOp::SHOOT:
            return coordinate(1, command.x);
        case ScriptOp::CLICK:
            command.text = word(1);
            // Only the form is checked here; whether the object exists shows when the click runs.
            // main alone passes, while /main, main/ and main//n15 do not.
            if (command.text.empty() || command.text.front() == '/' ||
                command.text.back() == '/' || command.text.find("//") != std::string::npos) {
                reason = "'click': '" + command.text + "' is not a path of names (main/n15)";
                return false;
            }
            return true;
        case ScriptOp::KEY:
            if (word(1) != "back" && word(1) != "home") {
                reason = "'key' takes back or home, not '" + word(1) + "'";
                return false;
            }
            command.text = word(1);
            return true;
        case ScriptOp::REWARD: {
            const std::string& s = word(1);
            if (s == "1" || s == "true" || s == "success") command.flag = true;
            else if (s == "0" || s == "false" || s == "fail") command.flag = false;
            else {
                reason = "'reward': '" + s + "' is not a success (1, true, success, 0, false, fail)";
                return false;
            }
            if (parseWhole(word(2), std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max(), command.count))
                return true;
            reason = "'reward': the tag '" + word(2) + "' is not a whole number";
            return false;
        }
        case ScriptOp::AD_CLOSED:
            if (parseWhole(word(1), std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max(), command.count))
                return true;
            reason = "'adclosed': the kind '" + word(1) + "' is not a whole number";
            return false;
        case ScriptOp::SCREENSHOT:
        case ScriptOp::STATE:
            command.text = word(1);
            // Only a quoted "" can be empty here, since a bare word has at least one character.
            if (!command.text.empty()) return true;
            reason = "'" + name + "' needs a file name";
            return false;
        case ScriptOp::EXPECT:
            command.text = word(1);
            if (command.text.empty() || command.text.front() == '.' ||
                command.text.back() == '.' || command.text.find("..") != std::string::npos) {
                reason = "'expect': '" + command.text + "' is not a dotted path (board.minIndex)";
                return false;
            }
            if (!parseCompare(word(2), command.compare)) {
                reason = "'expect': '" + word(2) + "' is not one of == != < <= > >=";
                return false;
            }
            command.value = word(3);
            // Against a JSON number, 10 compares as a number, while "10" is a text that satisfies
            // only !=.
            command.valueIsText = words[3].quoted;
            return true;
        default:
            return true;
    }
}

}  // namespace

std::string ScriptError::message() const {
    return file + ":" + std::to_string(line) + ": " + reason;
}

const char* compareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::EQ: return "==";
        case CompareOp::NE: return "!=";
        case CompareOp::LT: return "<";
        case CompareOp::LE: return "<=";
        case CompareOp::GT: return ">";
        case CompareOp::GE: return ">=";
    }
    return "?";
}

bool parseScript(const std::string& file, const std::string& text, Script& script,
                 ScriptError& error) {
    // Cleared first, so a Script can be reused. After an error it still holds the commands from
    // the lines before the bad one, so go by the result and not by the contents.
    script = Script{};
    script.file = file;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::vector<Token> words;
        std::string reason;
        ScriptCommand command;
        // Blank and comment lines add no command but are counted, so the number is the real line
        // in the file, which ScriptRunner relies on to start from a given line.
        command.line = number;
        if (!tokenize(line, words, reason) ||
            (!words.empty() && !parseCommand(words, command, reason))) {
            error = {file, number, reason};
            return false;
        }
        if (!words.empty()) script.commands.push_back(command);
    }
    return true;
}

bool loadScript(const std::string& path, Script& script, ScriptError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {path, 0, "cannot read the script"};
        return false;
    }
    std::ostringstream text;
    // An empty file is a valid script without commands: inserting nothing sets the fail bit of
    // `text`, but its string is simply empty.
    text << in.rdbuf();
    return parseScript(path, text.str(), script, error);
}

}  // namespace desktop
