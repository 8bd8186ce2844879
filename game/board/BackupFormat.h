// The text form of the saved game in progress: one record per idle ball, five fields joined
// by "_" (index, x, y in layer pixels, vertical speed in m/s, spin in rad/s), each record
// followed by ",". Example: "3_337.500000_880.000000_1.250000_0.000000,".
#pragma once

#include <string>
#include <vector>

struct BackupRecord {
    int index = 0;
    float x = 0, y = 0;  // layer pixels
    float vy = 0;        // metres per second
    float w = 0;         // radians per second
};

// Appends one record, its trailing comma included; the floats in C "%f" form.
void appendBackupRecord(std::string& out, const BackupRecord& record);

// The largest magnitudes a record may hold: position (pixels), vertical speed (m/s), spin
// (rad/s). A board's own saves stay far below them.
constexpr float kMaxBackupPosition = 1e6f;
constexpr float kMaxBackupSpeed = 1000;
constexpr float kMaxBackupSpin = 1000;

// Reads the fields of one record. False, with the reason in `error`, when there are fewer
// than five fields, a field is not wholly a number (the index a decimal integer), a number is
// not finite or beyond its limit above, or the index lies outside 1 to MAX_BALL_INDEX. Fields after
// the fifth are ignored.
bool parseBackupRecord(const std::vector<std::string>& fields, BackupRecord& out,
                       std::string& error);
