// The board's saved game in progress ("UserData_backup"): any stored text is restored into a
// real board (Box2D world, balls, a few frames of play) without a fault; malformed records are
// skipped, and no more balls come back than the board can hold. Each record is checked on its
// own too, and the board's own backup of what it restored reads back whole.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLView.h"
#include "game/board/BackupFormat.h"
#include "game/board/BallRules.h"
#include "game/board/BoardServices.h"
#include "game/board/GameLayer.h"
#include "game/data/LevelRules.h"
#include "game/data/Tools.h"
#include "game/data/UserData.h"

namespace {

constexpr float kWidth = 720, kHeight = 1000;

// A stand-in bolt: a plain node of the skeleton's shape, as the board tests use.
LightningBolt plainBolt() {
    LightningBolt bolt;
    bolt.node = engine::Node::create();
    bolt.node->setContentSize(engine::Size(0, 100));
    bolt.height = 100;
    return bolt;
}

// Every record of `text` that the reader accepts, as the board reads them.
std::vector<BackupRecord> acceptedRecords(const std::string& text) {
    std::vector<BackupRecord> records;
    for (const std::string& piece : Tools::split(text, ",")) {
        BackupRecord r;
        std::string error;
        if (!parseBackupRecord(Tools::split(piece, "_"), r, error)) {
            fuzz::check(!error.empty(), "a skipped record says why");
            continue;
        }
        fuzz::check(r.index >= 1 && r.index <= MAX_BALL_INDEX,
                    "an accepted index lies in 1 to MAX_BALL_INDEX");
        fuzz::check(
            std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.vy) && std::isfinite(r.w),
            "accepted numbers are finite");
        records.push_back(r);
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz::ScratchFile store("unused");
    setenv("ZORVANE_DATA_DIR", store.folder().c_str(), 1);
    board::setEffectFactory(
        [](ExtendParticleDataManager*, const std::string&) { return engine::Node::create(); });
    board::setLightningBoltFactory(plainBolt);
    board::setWindowQuery([] { return false; });
    // The game's sprite sheet, from ZORVANE_RESOURCES (set by CTest; see docs/fuzzing.md).
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/img.plist");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    const size_t accepted = acceptedRecords(text).size();

    auto* director = engine::Director::getInstance();
    director->reset();
    director->setDrawHook([](engine::Scene*) {});
    engine::GLView* view = engine::GLView::create("fuzz");
    view->setFrameSize(kWidth, kHeight);
    director->setOpenGLView(view);
    engine::Random::seed(7);
    std::srand(7);

    UserData::getInstance()->setBackup(text);
    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(kWidth, kHeight));
    director->runWithScene(scene);
    GameLayer* layer = GameLayer::create();
    fuzz::check(layer != nullptr, "the board is built");
    layer->setContentSize(engine::Size(kWidth, kHeight));
    scene->addChild(layer);
    layer->updatePhysicsWord();
    fuzz::check(layer->boardBalls().size() <= accepted, "no more balls than accepted records");
    const int most = maxBallsOnBoard(kWidth, kHeight, layer->baseDiameter);
    fuzz::check(static_cast<int>(layer->boardBalls().size()) <= most,
                "no more balls than the board can hold");
    for (int i = 0; i < 3; ++i) director->mainLoop(1.0f / 60);

    // What the board saves of the restored balls must read back whole.
    layer->backupGameData(false);
    const std::string saved = UserData::getInstance()->getBackup();
    fuzz::check(acceptedRecords(saved).size() == Tools::split(saved, ",").size(),
                "every record the board saves reads back");
    director->reset();
    return 0;
}
