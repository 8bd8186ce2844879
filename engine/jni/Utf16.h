// Conversion between UTF-8 and UTF-16, for texts that cross to and from Java. JNI's own
// "UTF" calls speak modified UTF-8, which differs from UTF-8 for characters outside the
// basic plane (emoji) and for NUL; converting ourselves keeps such texts intact.
#pragma once

#include <string>

namespace engine {

// Malformed UTF-8 sequences become U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const char16_t* text, size_t length);

}  // namespace engine
