// zvfx preview: plays one effect group of an effect file off-screen at 60 frames a second and
// writes a contact sheet of evenly spaced frames (and, on request, every frame), so that an
// effect can be judged without the game.
#pragma once

#include <string>

struct PreviewOptions {
    std::string input;     // effect file
    std::string group;     // group name
    std::string output;    // contact sheet PNG
    std::string sequence;  // folder for every frame as frame_NNNN.png, or empty
    int cellSize = 256;    // pixels of one frame
    int cells = 12;        // frames on the sheet
    int columns = 4;
    float seconds = 0;  // 0: until the group has removed itself, at most 4 s
    float scale = 1;    // design pixels per frame pixel (> 1 shows more of the effect)
};

// Renders the preview; 0 on success, 1 (with a message on stderr) on failure.
int runPreview(const PreviewOptions& options);
