/*
 * Formats into a fixed stack buffer, so text beyond 2047 characters is cut, then writes it with a
 * newline.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

void log(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", line);
}

}  // namespace engine
