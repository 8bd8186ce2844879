// The state of the running app as one JSON object (the `state FILE` of a script, the final
// state of a replay): the frame, the scene, the board, the windows, the player's data, what
// the HUD shows and the audio switches. docs/hosts.md lists the keys.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace desktop {

// The state at `frame` (frames run so far).
void buildState(rapidjson::Document& state, int frame);
// buildState as indented JSON text with a final line break.
std::string stateJson(int frame);
std::string toJson(const rapidjson::Value& value, bool pretty);

// The value at a dotted path ("board.waiting.x", "board.balls.0.index", "player.events.1");
// null when there is none. "length" after an array or object is its size (into `scratch`).
const rapidjson::Value* findStatePath(const rapidjson::Value& state, const std::string& path,
                                      rapidjson::Value& scratch);

// Writes `text` to `path` whole (through a temporary file and a rename); false when it cannot.
bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace desktop
