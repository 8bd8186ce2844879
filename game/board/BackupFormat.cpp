/*
 * Turns balls into saved text and already split fields back into records. Reading checks the field
 * count, then the index, then the four floats, and stops at the first failure with a reason. The
 * caller's record is written only after every check has passed.
 */
#include "game/board/BackupFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/data/LevelRules.h"

namespace {

bool readInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // errno is cleared first because strtol sets it only on failure. The explicit bounds matter
    // where long has 64 bits: 3000000000 parses there but does not fit an int.
    if (errno != 0 || *end != '\0' || value < -2147483647L - 1 || value > 2147483647L) return false;
    out = static_cast<int>(value);
    return true;
}

bool readFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // strtof accepts "inf" and "nan" and turns an overflow such as "1e99" into infinity; isfinite
    // refuses all three.
    if (*end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

void appendBackupRecord(std::string& out, const BackupRecord& r) {
    // Room for the widest values: 47 characters per float, 11 for the index and 5 separators make
    // 204, plus the terminator.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%d_%f_%f_%f_%f,", r.index, static_cast<double>(r.x),
                  static_cast<double>(r.y), static_cast<double>(r.vy), static_cast<double>(r.w));
    out += buffer;
}

bool parseBackupRecord(const std::vector<std::string>& fields, BackupRecord& out,
                       std::string& error) {
    if (fields.size() < 5) {
        error = "a record has " + std::to_string(fields.size()) + " fields, not 5";
        return false;
    }
    BackupRecord r;
    if (!readInt(fields[0], r.index)) {
        error = "the index '" + fields[0] + "' is not a decimal integer";
        return false;
    }
    if (r.index < 1 || r.index > MAX_BALL_INDEX) {
        error = "the index " + fields[0] + " is outside 1 to " + std::to_string(MAX_BALL_INDEX);
        return false;
    }
    // Same order as the limits below and as fields 1 to 4, which appendBackupRecord writes.
    float* numbers[] = {&r.x, &r.y, &r.vy, &r.w};
    // A board never saves values near these (Box2D moves a body at most 2 m and turns it at
    // most a quarter turn per step); values beyond them overflow the contact solver into NaN.
    const float limits[] = {kMaxBackupPosition, kMaxBackupPosition, kMaxBackupSpeed,
                            kMaxBackupSpin};
    for (size_t i = 0; i < 4; ++i) {
        if (!readFloat(fields[i + 1], *numbers[i])) {
            error = "the field '" + fields[i + 1] + "' is not a finite number";
            return false;
        }
        if (std::fabs(*numbers[i]) > limits[i]) {
            error = "the field '" + fields[i + 1] + "' is beyond " + std::to_string(limits[i]);
            return false;
        }
    }
    out = r;
    return true;
}
