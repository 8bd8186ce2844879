/*
 * Turns the inputs of a run into lines of text and back. RecordWriter puts the lines into a file
 * while the run goes on, and formatRecord builds the same layout in memory; both use recordLine.
 * loadRecord reads a whole file and hands it to parseRecord, which checks the order header,
 * options, inputs by frame, end, and leaves the words of each input to parseInput. A change to the
 * form of a line has to be made in both recordLine and parseInput, or records no longer read back.
 */
#include "desktop/tools/RunRecord.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

// Compared as a whole line, so a record with any other number after the name is refused.
constexpr const char* kHeader = "zorvane-record 1";

// These words must stay the ones parseInput accepts. The "?" is left for a value outside the enum,
// and parseInput refuses it.
const char* phaseWord(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::BEGAN:
            return "down";
        case engine::TouchPhase::MOVED:
            return "move";
        case engine::TouchPhase::ENDED:
            return "up";
        case engine::TouchPhase::CANCELLED:
            return "cancel";
    }
    return "?";
}

// Nine significant digits: every float reads back as itself.
std::string exact(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Accepts only an optional minus and digits, so "+5", "1.0" and "7x" fail. The longest int,
// "-2147483648", has 11 characters; the range check then catches words such as "2147483648". `out`
// is untouched on failure.
bool readInt(const std::string& word, int& out) {
    if (word.empty() || word.size() > 11) return false;
    for (size_t i = word[0] == '-' ? 1 : 0; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    // A lone minus gets past the loop, which starts after the sign.
    if (word == "-") return false;
    errno = 0;
    long long value = std::strtoll(word.c_str(), nullptr, 10);
    if (errno != 0 || value < -2147483648LL || value > 2147483647LL) return false;
    out = static_cast<int>(value);
    return true;
}

// The whole word must be used up, so "1.5x" fails, and so do "inf" and "nan", which strtof itself
// would take. `out` may be overwritten even on failure.
bool readFloat(const std::string& word, float& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The input of a "frame F ..." line's words after F; false with a reason.
bool parseInput(const std::vector<std::string>& w, const std::string& line, RecordedInput& in,
                std::string& reason) {
    // The caller has made sure of at least three words. "frame 120 touch down 7 360 200" has
    // seven, so `args` is 4, the count a touch needs.
    const std::string& what = w[2];
    const size_t args = w.size() - 3;
    if (what == "touch" && args == 4) {
        in.kind = RecordedInput::TOUCH;
        if (w[3] == "down")
            in.phase = engine::TouchPhase::BEGAN;
        else if (w[3] == "move")
            in.phase = engine::TouchPhase::MOVED;
        else if (w[3] == "up")
            in.phase = engine::TouchPhase::ENDED;
        else if (w[3] == "cancel")
            in.phase = engine::TouchPhase::CANCELLED;
        else {
            reason = "'" + w[3] + "' is no touch phase (down, move, up, cancel)";
            return false;
        }
        if (readInt(w[4], in.id) && readFloat(w[5], in.x) && readFloat(w[6], in.y)) return true;
        reason = "a touch needs a finger id and two numbers";
        return false;
    }
    if (what == "key" && args == 1 && (w[3] == "back" || w[3] == "home")) {
        in.kind = RecordedInput::KEY;
        in.text = w[3];
        return true;
    }
    if (what == "reward" && args == 2 && (w[3] == "0" || w[3] == "1") && readInt(w[4], in.value)) {
        in.kind = RecordedInput::REWARD;
        in.success = w[3] == "1";
        return true;
    }
    if (what == "adclosed" && args >= 1 && readInt(w[3], in.value)) {
        in.kind = RecordedInput::AD_CLOSED;
        // The text is the rest of the line after the kind (it may hold spaces).
        const size_t at = line.find(w[3], line.find("adclosed") + 8) + w[3].size();
        // In "frame 410 adclosed 1 reward" the search starts behind "adclosed", so the 1 of 410
        // cannot match. `at` is then the space after the kind, and the text is "reward"; without a
        // text it is empty.
        in.text = at < line.size() ? line.substr(at + 1) : "";
        return true;
    }
    if ((what == "background" || what == "foreground") && args == 0) {
        in.kind = what == "background" ? RecordedInput::BACKGROUND : RecordedInput::FOREGROUND;
        return true;
    }
    if (what == "note") {
        in.kind = RecordedInput::NOTE;
        // The first "note" is the keyword itself, as only "frame" and a number precede it. One
        // separating space is dropped; further spaces belong to the text.
        const size_t at = line.find("note") + 4;
        in.text = at < line.size() ? line.substr(at + 1) : "";
        return true;
    }
    reason = "'" + what + "' with " + std::to_string(args) + " values is no recorded input";
    return false;
}

}  // namespace

// Compares every field, also those its kind does not use. An input therefore equals its parsed
// line only if its unused fields hold their defaults, as parseInput leaves them.
bool RecordedInput::operator==(const RecordedInput& o) const {
    return frame == o.frame && kind == o.kind && phase == o.phase && id == o.id && x == o.x &&
           y == o.y && success == o.success && value == o.value && text == o.text;
}

// `text` goes out as it is, so it must hold no line break: the rest would be read as a line of its
// own.
std::string recordLine(const RecordedInput& in) {
    std::string line = "frame " + std::to_string(in.frame) + " ";
    switch (in.kind) {
        case RecordedInput::TOUCH:
            return line + "touch " + phaseWord(in.phase) + " " + std::to_string(in.id) + " " +
                   exact(in.x) + " " + exact(in.y);
        case RecordedInput::KEY:
            return line + "key " + in.text;
        case RecordedInput::REWARD:
            return line + "reward " + (in.success ? "1 " : "0 ") + std::to_string(in.value);
        case RecordedInput::AD_CLOSED:
            return line + "adclosed " + std::to_string(in.value) + " " + in.text;
        case RecordedInput::BACKGROUND:
            return line + "background";
        case RecordedInput::FOREGROUND:
            return line + "foreground";
        case RecordedInput::NOTE:
            return line + "note " + in.text;
    }
    return line;
}

std::string formatRecord(const RunRecord& record) {
    std::string out = std::string(kHeader) + "\n";
    for (const std::string& option : record.options) out += "option " + option + "\n";
    for (const RecordedInput& in : record.inputs) out += recordLine(in) + "\n";
    out += "end " + std::to_string(record.endFrame) + "\n";
    return out;
}

bool parseRecord(const std::string& file, const std::string& text, RunRecord& record,
                 std::string& error) {
    // Starts from an empty record; after a failure it holds whatever was read before the bad line.
    record = RunRecord{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool ended = false;
    auto fail = [&](const std::string& reason) {
        error = file + ":" + std::to_string(number) + ": " + reason;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Lets records with CRLF line ends pass the exact header comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kHeader)
                return fail("not a zorvane record (no \"" + std::string(kHeader) + "\" line)");
            continue;
        }
        if (line.empty()) continue;
        if (ended) return fail("text after the end line");
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;  // blanks only: an empty line
        if (w[0] == "option") {
            if (!record.inputs.empty()) return fail("an option after the inputs");
            // "option " is 7 characters, and the rest is kept whole, so an option with spaces
            // stays one word of the command line.
            record.options.push_back(line.size() > 7 ? line.substr(7) : "");
        } else if (w[0] == "frame") {
            RecordedInput in;
            std::string reason;
            if (w.size() < 3 || !readInt(w[1], in.frame) || in.frame < 0)
                return fail("a frame line needs a frame number from 0 and an input");
            // Equal frames are fine, since several inputs can go in before the same frame; they
            // keep the order of their lines.
            if (!record.inputs.empty() && in.frame < record.inputs.back().frame)
                return fail("frame " + w[1] + " comes after frame " +
                            std::to_string(record.inputs.back().frame));
            if (!parseInput(w, line, in, reason)) return fail(reason);
            record.inputs.push_back(in);
        } else if (w[0] == "end" && w.size() == 2 && readInt(w[1], record.endFrame) &&
                   record.endFrame >= 0) {
            if (!record.inputs.empty() && record.endFrame < record.inputs.back().frame)
                return fail("the end comes before the last input");
            ended = true;
        } else {
            return fail("'" + line + "' is no line of a record");
        }
    }
    if (number == 0) return fail("empty file");
    // A run that stopped early leaves its inputs but no end line, so its record is refused here
    // although each line may be valid.
    if (!ended) return fail("no end line (the recorded run did not finish)");
    return true;
}

bool loadRecord(const std::string& path, RunRecord& record, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the record";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseRecord(path, text.str(), record, error);
}

// Closes the file without an end line, which marks a run that never called finish.
RecordWriter::~RecordWriter() {
    if (_file) std::fclose(_file);
}

bool RecordWriter::open(const std::string& path, const std::vector<std::string>& options,
                        std::string& error) {
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        error = path + ": cannot write the record";
        return false;
    }
    std::fprintf(_file, "%s\n", kHeader);
    for (const std::string& option : options) std::fprintf(_file, "option %s\n", option.c_str());
    std::fflush(_file);
    return true;
}

void RecordWriter::add(const RecordedInput& input) {
    if (!_file) return;
    std::fprintf(_file, "%s\n", recordLine(input).c_str());
    std::fflush(_file);
}

// Clearing `_file` turns later calls of add and finish into no-ops and keeps the destructor from
// closing the file twice.
void RecordWriter::finish(int endFrame) {
    if (!_file) return;
    std::fprintf(_file, "end %d\n", endFrame);
    std::fclose(_file);
    _file = nullptr;
}

}  // namespace desktop
