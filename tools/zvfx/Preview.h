// zvfx preview: plays one effect group of an effect file off-screen at 60 frames a second and
// writes a contact sheet of evenly spaced frames (and, on request, every frame), so that an
// effect can be judged without the game. Each frame is framed by the bounds the particles reach
// over the whole previewed time, unless the centre or the size is given by hand.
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
    // The frame, in design pixels of the group's space (its origin at 0, 0). A size of 0 (and
    // no scale) and no centre: taken from the bounds the particles reach.
    float scale = 0;  // > 0: the frame is cellSize x scale design pixels wide
    float size = 0;   // > 0: the frame is this many design pixels wide (wins over scale)
    bool hasCentre = false;
    float centreX = 0, centreY = 0;
};

// Where one frame of the preview looks: a square of `side` design pixels around a centre in
// the group's space.
struct PreviewFrame {
    float centreX = 0, centreY = 0, side = 0;
};

// Bounds of what the particles drew, in the group's space; empty while nothing was drawn.
struct PreviewBounds {
    bool empty = true;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    void add(float x, float y);
};

// The frame of `options` for particles that reached `reached`: the given centre and size where
// set, else the centre of the bounds and their larger side with a margin of a tenth on every
// side. Nothing reached and nothing given: 256 design pixels around the origin.
PreviewFrame choosePreviewFrame(const PreviewOptions& options, const PreviewBounds& reached);

// Renders the preview; 0 on success, 1 (with a message on stderr) on failure.
int runPreview(const PreviewOptions& options);
