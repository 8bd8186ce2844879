// One-line diagnostics to stderr, printf style. Engine, tools and hosts report real errors here.
#pragma once

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
