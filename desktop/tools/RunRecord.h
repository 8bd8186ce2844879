// The record of a headless run (--record FILE, played back with --replay FILE): a small text
// file with the options that shape the run (the seed among them) and every input with the
// frame before which it went in. Ad results and ad closings are kept at the frame on which
// the game thread handled them.
//
//   zorvane-record 1
//   option --seed
//   option 7
//   frame 120 touch down 7 360 200
//   frame 123 touch move 7 410.5 200
//   frame 126 touch up 7 410.5 200
//   frame 300 key back
//   frame 410 reward 1 0
//   frame 410 adclosed 1 reward
//   frame 500 background
//   frame 560 foreground
//   frame 700 note click main/n15
//   end 900
//
// Coordinates are design pixels (origin bottom-left) written so that they read back exactly.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/view/GLView.h"

namespace desktop {

struct RecordedInput {
    enum Kind { TOUCH, KEY, REWARD, AD_CLOSED, BACKGROUND, FOREGROUND, NOTE };
    int frame = 0;
    Kind kind = TOUCH;
    engine::TouchPhase phase = engine::TouchPhase::BEGAN;  // TOUCH
    int id = 0;                                            // TOUCH: the finger
    float x = 0, y = 0;                                    // TOUCH
    bool success = false;                                  // REWARD
    int value = 0;       // REWARD: the tag; AD_CLOSED: the kind
    std::string text;    // KEY: "back" or "home"; AD_CLOSED: its text; NOTE: free text

    bool operator==(const RecordedInput& other) const;
};

struct RunRecord {
    std::vector<std::string> options;  // command-line words, in order
    std::vector<RecordedInput> inputs;  // by frame
    int endFrame = 0;                   // frames the run made
};

// One "frame ..." line (without the line break).
std::string recordLine(const RecordedInput& input);
// The whole file.
std::string formatRecord(const RunRecord& record);
// False with "FILE:LINE: what is wrong" in `error`.
bool parseRecord(const std::string& file, const std::string& text, RunRecord& record,
                 std::string& error);
bool loadRecord(const std::string& path, RunRecord& record, std::string& error);

// Writes a record as the run goes, a line at a time and flushed, so that a run that stops
// early still leaves what it did.
class RecordWriter {
  public:
    RecordWriter() = default;
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // False (with a reason) when the file cannot be made.
    bool open(const std::string& path, const std::vector<std::string>& options,
              std::string& error);
    bool isOpen() const { return _file != nullptr; }
    void add(const RecordedInput& input);
    void finish(int endFrame);

  private:
    std::FILE* _file = nullptr;
};

}  // namespace desktop
