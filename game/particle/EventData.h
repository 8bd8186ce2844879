// One event of the effect file: fired on an emitter's cycle clock, a particle's life clock or at
// the start of a path step, and handed to the manager's handler for its type.
#pragma once

#include <string>

struct EventData {
    float type = 0;  // an integer event type kept as a float, as the file's editor does
    float time = 0;  // percent of the clock; 0 for path-step events
    std::string text;
    int intValue = 0;
    float floatValue = 0;
    std::string text2;

    EventData() = default;
    EventData(float type, float time, std::string text, int intValue, float floatValue,
              std::string text2)
        : type(type),
          time(time),
          text(std::move(text)),
          intValue(intValue),
          floatValue(floatValue),
          text2(std::move(text2)) {}
};
