#include "tools/zvfx/Preview.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleGroup.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr float kLongestAutomaticRun = 4.f;
constexpr float kFallbackSide = 256.f;
// Room left round the reached bounds, as a part of their larger side, on each side.
constexpr float kMargin = 0.1f;
// The board's backdrop, so that effects are judged on the colour they are seen on. It is the
// clear colour, so every quad the renderer draws is a particle.
const engine::Color4F kBackdrop(0x1E / 255.f, 0x24 / 255.f, 0x57 / 255.f, 1.f);

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Copies a frame (RGBA rows, top first) into cell `index` of the sheet.
void placeCell(std::vector<uint8_t>& sheet, int sheetWidth, const std::vector<uint8_t>& frame,
               int size, int index, int columns) {
    const int x0 = (index % columns) * size, y0 = (index / columns) * size;
    for (int y = 0; y < size; ++y)
        std::copy_n(&frame[static_cast<size_t>(y) * size * 4], static_cast<size_t>(size) * 4,
                    &sheet[(static_cast<size_t>(y0 + y) * sheetWidth + x0) * 4]);
}

// A one-pixel grid line between cells, so frames are easy to tell apart.
void drawGrid(std::vector<uint8_t>& sheet, int width, int height, int size) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x % size == 0 || y % size == 0) {
                uint8_t* p = &sheet[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = p[1] = p[2] = 90;
                p[3] = 255;
            }
}

// A quad whose corners carry next to no colour (a particle faded out, or not yet in) draws
// nothing one could see, whatever the blending; it does not widen the frame.
constexpr int kFaintest = 8;
bool drawsNothing(const engine::V3F_C4B_T2F* quad) {
    for (int k = 0; k < 4; ++k) {
        const engine::Color4B& c = quad[k].colors;
        if (std::max({c.r, c.g, c.b, c.a}) >= kFaintest) return false;
    }
    return true;
}

// The particles of the last frame: how many quads, how many of their centres lie outside the
// square [0, side]^2 of world space, and (into `bounds`, shifted by -origin) what they cover.
struct FrameCount {
    size_t alive = 0, outside = 0;
};

FrameCount countLastFrame(const engine::Renderer& renderer, float side, float originX,
                          float originY, PreviewBounds* bounds) {
    FrameCount count;
    const std::vector<engine::V3F_C4B_T2F>& vertices = renderer.getVertices();
    for (size_t q = 0; q + 4 <= vertices.size(); q += 4) {
        const engine::V3F_C4B_T2F* quad = &vertices[q];
        ++count.alive;
        float cx = 0, cy = 0;
        for (int k = 0; k < 4; ++k) {
            cx += quad[k].vertices.x / 4;
            cy += quad[k].vertices.y / 4;
        }
        if (cx < 0 || cy < 0 || cx > side || cy > side) ++count.outside;
        if (bounds && !drawsNothing(quad))
            for (int k = 0; k < 4; ++k)
                bounds->add(quad[k].vertices.x - originX, quad[k].vertices.y - originY);
    }
    return count;
}

// One run of the group: a fresh scene of `side` x `side` design pixels with the group's origin
// at `origin`. Null (with a message) when the group is not in the file.
engine::Node* startRun(engine::GLViewHeadless* view, ExtendParticleDataManager& manager,
                       const PreviewOptions& o, float side, float originX, float originY) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    std::srand(1);  // both runs draw the same particles, so the second stays in the frame
    view->setDesignResolutionSize(side, side, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
    director->setClearColor(kBackdrop);
    view->makeCurrent();
    ParticleGroup* group = manager.createParticleGroupByName(o.group);
    if (!group) {
        std::fprintf(stderr, "zvfx: %s has no group named \"%s\"\n", o.input.c_str(),
                     o.group.c_str());
        return nullptr;
    }
    auto* scene = engine::Scene::createWithSize(engine::Size(side, side));
    auto* holder = engine::Node::create();
    holder->setPosition(originX, originY);
    scene->addChild(holder);
    holder->addChild(group);
    director->runWithScene(scene);
    return holder;
}

}  // namespace

void PreviewBounds::add(float x, float y) {
    if (empty) {
        minX = maxX = x;
        minY = maxY = y;
        empty = false;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

PreviewFrame choosePreviewFrame(const PreviewOptions& o, const PreviewBounds& reached) {
    PreviewFrame frame;
    if (!reached.empty) {
        frame.centreX = (reached.minX + reached.maxX) / 2;
        frame.centreY = (reached.minY + reached.maxY) / 2;
        const float larger = std::max(reached.maxX - reached.minX, reached.maxY - reached.minY);
        frame.side = larger * (1 + 2 * kMargin);
    }
    if (o.hasCentre) {
        frame.centreX = o.centreX;
        frame.centreY = o.centreY;
    }
    if (o.size > 0)
        frame.side = o.size;
    else if (o.scale > 0)
        frame.side = static_cast<float>(o.cellSize) * o.scale;
    // Nothing drawn, or a line of particles with no extent: a square that still shows them.
    if (!(frame.side >= 1)) frame.side = kFallbackSide;
    return frame;
}

int runPreview(const PreviewOptions& o) {
    std::vector<uint8_t> bytes;
    if (!readFile(o.input, bytes)) {
        std::fprintf(stderr, "zvfx: cannot read %s\n", o.input.c_str());
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::GLViewHeadless* view = engine::GLViewHeadless::create(o.cellSize, o.cellSize);
    if (!view) {
        std::fprintf(stderr, "zvfx: no off-screen GL view for the preview\n");
        return 1;
    }
    view->retain();  // the director's reset lets go of it between the two runs
    struct ReleaseView {
        engine::GLViewHeadless* view;
        ~ReleaseView() {
            engine::Director::getInstance()->reset();
            view->release();
        }
    } releaseView{view};

    // The preview is silent: sound events are listed instead of played (once, in the run
    // that makes the pictures).
    bool listSounds = false;
    ParticleEventServices::shared().playSound = [director, &listSounds](const std::string& file,
                                                                        bool, float) {
        if (listSounds) std::printf("sound %s at %.2f s\n", file.c_str(), director->getTotalTime());
    };
    std::unique_ptr<ExtendParticleDataManager> manager(
        ExtendParticleDataManager::createWithData(bytes, o.input));
    if (!manager) {
        std::fprintf(stderr, "zvfx: %s is not a valid effect file\n", o.input.c_str());
        return 1;
    }

    // First run: how long the effect lasts (without --seconds, until it has removed itself)
    // and the bounds its particles reach, in the group's space.
    engine::Node* holder = startRun(view, *manager, o, kFallbackSide, 0, 0);
    if (!holder) return 1;
    const int given = static_cast<int>(o.seconds / kFrameTime + 0.5f);
    const int longest = given > 0 ? given : static_cast<int>(kLongestAutomaticRun / kFrameTime);
    int frames = longest;
    PreviewBounds reached;
    for (int f = 0; f < longest; ++f) {
        director->mainLoop(kFrameTime);
        countLastFrame(*director->getRenderer(), kFallbackSide, 0, 0, &reached);
        if (given <= 0 && holder->getChildrenCount() == 0) {
            frames = f + 1;
            break;
        }
    }
    const PreviewFrame frame = choosePreviewFrame(o, reached);
    if (reached.empty)
        std::printf("reached: nothing drawn\n");
    else
        std::printf("reached: x %.0f to %.0f, y %.0f to %.0f\n", reached.minX, reached.maxX,
                    reached.minY, reached.maxY);
    std::printf("frame: centre (%.0f, %.0f), %.0f x %.0f design pixels%s\n", frame.centreX,
                frame.centreY, frame.side, frame.side,
                o.hasCentre || o.size > 0 || o.scale > 0 ? " (given)" : "");

    // Second run: the pictures, with the frame's centre in the middle of each cell.
    const float originX = frame.side / 2 - frame.centreX;
    const float originY = frame.side / 2 - frame.centreY;
    if (!startRun(view, *manager, o, frame.side, originX, originY)) return 1;
    listSounds = true;
    const int cells = std::max(1, o.cells), columns = std::clamp(o.columns, 1, cells);
    const int rows = (cells + columns - 1) / columns;
    const int width = columns * o.cellSize, height = rows * o.cellSize;
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4, 0);
    std::vector<uint8_t> pixels;
    int cell = 0;
    for (int f = 1; f <= frames; ++f) {
        director->mainLoop(kFrameTime);
        // Cells at evenly spaced frames from the first to the last.
        const int due = cells == 1 ? frames : 1 + (cell * (frames - 1)) / (cells - 1);
        const bool wanted = cell < cells && f >= due;
        if (!wanted && o.sequence.empty()) continue;
        int w = 0, h = 0;
        if (!view->readPixels(pixels, w, h) || w != o.cellSize || h != o.cellSize) {
            std::fprintf(stderr, "zvfx: cannot read the rendered frame\n");
            return 1;
        }
        if (!o.sequence.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame_%04d.png", f);
            if (!engine::Image::savePNG(o.sequence + name, pixels.data(), w, h)) {
                std::fprintf(stderr, "zvfx: cannot write %s%s\n", o.sequence.c_str(), name);
                return 1;
            }
        }
        if (wanted) {
            const FrameCount count =
                countLastFrame(*director->getRenderer(), frame.side, originX, originY, nullptr);
            std::printf("cell %d: frame %d (%.2f s), %zu alive, %zu outside the frame\n", cell, f,
                        f * kFrameTime, count.alive, count.outside);
            placeCell(sheet, width, pixels, o.cellSize, cell++, columns);
        }
    }
    drawGrid(sheet, width, height, o.cellSize);
    if (!engine::Image::savePNG(o.output, sheet.data(), width, height)) {
        std::fprintf(stderr, "zvfx: cannot write %s\n", o.output.c_str());
        return 1;
    }
    return 0;
}
