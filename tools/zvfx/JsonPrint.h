// Pretty-prints a RapidJSON value: objects one member a line, arrays of plain values on one line,
// numbers in their shortest exact decimal form.
#pragma once

#include <rapidjson/document.h>

#include <string>

std::string printJson(const rapidjson::Value& value);
// The shortest decimal text that reads back as exactly `value` as a float.
std::string shortestFloatText(float value);
