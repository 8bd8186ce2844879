#include "tools/zvfx/Preview.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleGroup.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr float kLongestAutomaticRun = 4.f;
// The board's backdrop, so that effects are judged on the colour they are seen on.
const engine::Color4B kBackdrop(0x1E, 0x24, 0x57, 255);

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

}  // namespace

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
        ~ReleaseView() { view->release(); }
    } releaseView{view};
    const float design = static_cast<float>(o.cellSize) * o.scale;
    view->setDesignResolutionSize(design, design, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
    view->makeCurrent();

    // The preview is silent: sound events are listed instead of played.
    ParticleEventServices::shared().playSound = [director](const std::string& file, bool, float) {
        std::printf("sound %s at %.2f s\n", file.c_str(), director->getTotalTime());
    };
    std::unique_ptr<ExtendParticleDataManager> manager(
        ExtendParticleDataManager::createWithData(bytes, o.input));
    if (!manager) {
        std::fprintf(stderr, "zvfx: %s is not a valid effect file\n", o.input.c_str());
        director->reset();
        return 1;
    }
    auto* scene = engine::Scene::createWithSize(engine::Size(design, design));
    scene->addChild(engine::LayerColor::create(kBackdrop, design, design));
    auto* holder = engine::Node::create();
    holder->setPosition(design / 2, design / 2);
    scene->addChild(holder);
    ParticleGroup* group = manager->createParticleGroupByName(o.group);
    if (!group) {
        std::fprintf(stderr, "zvfx: %s has no group named \"%s\"\n", o.input.c_str(),
                     o.group.c_str());
        director->reset();
        return 1;
    }
    holder->addChild(group);
    director->runWithScene(scene);

    // Without a given length the effect plays until it has removed itself.
    int frames = static_cast<int>(o.seconds / kFrameTime + 0.5f);
    if (frames <= 0) {
        const int longest = static_cast<int>(kLongestAutomaticRun / kFrameTime);
        frames = longest;
        for (int f = 0; f < longest; ++f) {
            director->mainLoop(kFrameTime);
            if (holder->getChildrenCount() == 0) {
                frames = f + 1;
                break;
            }
        }
        director->reset();
        director->setOpenGLView(view);
        view->makeCurrent();
        scene = engine::Scene::createWithSize(engine::Size(design, design));
        scene->addChild(engine::LayerColor::create(kBackdrop, design, design));
        holder = engine::Node::create();
        holder->setPosition(design / 2, design / 2);
        scene->addChild(holder);
        holder->addChild(manager->createParticleGroupByName(o.group));
        director->runWithScene(scene);
    }

    const int cells = std::max(1, o.cells), columns = std::clamp(o.columns, 1, cells);
    const int rows = (cells + columns - 1) / columns;
    const int width = columns * o.cellSize, height = rows * o.cellSize;
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4, 0);
    std::vector<uint8_t> frame;
    int cell = 0;
    bool ok = true;
    for (int f = 1; f <= frames && ok; ++f) {
        director->mainLoop(kFrameTime);
        // Cells at evenly spaced frames from the first to the last.
        const int due = cells == 1 ? frames : 1 + (cell * (frames - 1)) / (cells - 1);
        const bool wanted = cell < cells && f >= due;
        if (!wanted && o.sequence.empty()) continue;
        int w = 0, h = 0;
        if (!view->readPixels(frame, w, h) || w != o.cellSize || h != o.cellSize) {
            std::fprintf(stderr, "zvfx: cannot read the rendered frame\n");
            ok = false;
            break;
        }
        if (!o.sequence.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame_%04d.png", f);
            ok = engine::Image::savePNG(o.sequence + name, frame.data(), w, h);
        }
        if (wanted) {
            std::printf("cell %d: frame %d (%.2f s)\n", cell, f, f * kFrameTime);
            placeCell(sheet, width, frame, o.cellSize, cell++, columns);
        }
    }
    director->reset();
    if (!ok) return 1;
    drawGrid(sheet, width, height, o.cellSize);
    if (!engine::Image::savePNG(o.output, sheet.data(), width, height)) {
        std::fprintf(stderr, "zvfx: cannot write %s\n", o.output.c_str());
        return 1;
    }
    return 0;
}
