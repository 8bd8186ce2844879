/*
 * Runs the board inside the HUD of a UI package and keeps that HUD in step with the player's data.
 * init() builds the HUD first, because the board becomes a child of one of its objects, then the
 * board, the music and the optional script. From then on the board's callbacks write to UserData
 * and refresh the matching HUD parts, while update() starts the postponed target animation and
 * steps the script. UserData is the shared state: the show methods take their values from it or
 * from a total just stored there.
 */
#include "desktop/demo/BoardDemoScene.h"

#include <algorithm>
#include <cstdio>

#include "desktop/demo/BoardDemoScript.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "game/app/Global.h"
#include "game/audio/AudioHelper.h"
#include "game/board/BoardServices.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/LevelRules.h"
#include "game/data/UserData.h"
#include "ui/objects/Button.h"
#include "ui/objects/Component.h"
#include "ui/objects/ProgressBar.h"
#include "ui/objects/TextField.h"
#include "ui/package/Package.h"
#include "ui/root/Root.h"

namespace desktop {

namespace {

const char* const kPackage = "Package1";
const char* const kMusic = "ui://Package1/bg_music";

// Gives null for a missing parent or child, so callers can chain lookups and simply skip the
// write.
ui::TextField* hudText(ui::Component* parent, const char* name) {
    ui::Object* child = parent ? parent->getChild(name) : nullptr;
    return child ? child->asTextField() : nullptr;
}

}  // namespace

BoardDemoScene::BoardDemoScene(const BoardDemoSetup& setup) : _setup(setup) {}

BoardDemoScene* BoardDemoScene::create(const BoardDemoSetup& setup) {
    auto* scene = new BoardDemoScene(setup);
    if (!scene->init()) {
        // Runs the destructor on a half-built scene, which is why it must accept a null _board and
        // _root.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

BoardDemoScene::~BoardDemoScene() {
    // The game in progress is kept, and no merge step outlives the bodies.
    if (_board) _board->backupGameData(true);
    // Balances the retain in buildHud(). It comes after the backup because the board hangs below
    // the HUD that this root holds.
    if (_root) _root->release();
}

bool BoardDemoScene::init() {
    if (!Scene::init()) return false;
    if (!buildHud() || !buildBoard()) return false;
    startMusic();
    if (_setup.scriptedShots > 0)
        _script = std::make_unique<BoardDemoScript>(_setup.scriptedShots, _setup.scriptSeed);
    // Reached only when HUD and board both exist, so update() can use _board without a null check.
    scheduleUpdate();
    return true;
}

bool BoardDemoScene::buildHud() {
    if (!ui::Package::addPackage(kPackage)) return false;  // the package logged why
    ui::Package::registerFont("856-CAI978", "font/856-CAI978.TTF");
    _root = ui::Root::create(this, 1000);
    if (!_root) return false;
    _root->retain();
    _hud = ui::Package::createObject(kPackage, "main");
    if (!_hud) {
        engine::log("board demo: Package1 has no component \"main\"");
        return false;
    }
    _hud->makeFullScreen();
    _root->addChild(_hud);
    // Touches on the board are refused while a window is open.
    board::setWindowQuery([] {
        // The root is looked up at each call instead of being captured, so the query keeps no
        // pointer to this scene; no root counts as no open window.
        ui::Root* root = ui::Root::getInstance();
        return root && root->getTopWindow() != nullptr;
    });
    return true;
}

bool BoardDemoScene::buildBoard() {
    ui::Object* area = _hud->getChild("n14");
    if (!area) {
        engine::log("board demo: the HUD \"main\" of Package1 has no board area \"n14\"");
        return false;
    }
    if (_setup.freshRound) {
        // Has to happen before the board is built, since building its world restores the saved
        // game. Level number and gold are kept.
        UserData* data = UserData::getInstance();
        data->setBackup("");
        data->setLevelAim(FIRST_LEVEL_AIM);
        data->setLevelAimIndex(1);
        data->addLevelProgress(0, true);
    }
    _board = GameLayer::create();
    if (!_board) return false;
    _board->setContentSize(area->getSize());
    _board->setPosition(0, 0);
    area->getDisplayObject()->addChild(_board);
    _board->updatePhysicsWord();
    // Wired after the world is built, so the restore reaches none of them.
    _board->levelProgressCallback = [this](float amount) { onLevelProgress(amount); };
    // These callbacks hold a bare this, so the board must not call them once the scene is gone.
    _board->targetChangedCallback = [this](bool reached) { onTargetChanged(reached); };
    _board->gameEndCallback = [this] { onGameEnd(); };
    // Keeps the maximum across rounds: combos of 3, 5 and 2 leave 5.
    _board->comboCallback = [this](int combo) { _bestCombo = std::max(_bestCombo, combo); };
    _board->levelCheckCallback = [this] { onLevelCheck(); };

    // The restore ran before the callbacks were wired, so the HUD gets its first values here.
    showTarget();
    showLevel();
    showProgress(UserData::getInstance()->getLevelProgress());
    // The only call that fills in the gold; later changes to it are not shown.
    showGold();
    return true;
}

void BoardDemoScene::startMusic() {
    // One stored setting drives music, effects and UI sounds. It is read once, before the music is
    // requested.
    const bool soundOn = UserData::getInstance()->getEvent(KEY_SOUND, 1) != 0;
    AudioHelper* audio = AudioHelper::getInstance();
    audio->setMusicCanPlay(soundOn);
    audio->setSoundCanPlay(soundOn);
    _root->setSoundEnabled(soundOn);
    audio->playUIMusic(kMusic);
}

void BoardDemoScene::update(float) {
    // The target-up animation runs with the board stopped, as behind the game's empty window;
    // its end makes the board ready again.
    if (_targetUpPending && _board->playStatus == PLAY_READY) {
        // Cleared first so the animation starts once. Until the board is ready the flag stays set
        // and is tested again each frame.
        _targetUpPending = false;
        _board->setPlayStatus(PLAY_STOPPED);
        _board->runTargetUpAim();
    }
    // Stepped after the check above: a board just stopped is not PLAY_READY, so the script begins
    // no new shot on it.
    if (_script) _script->step(_board);
}

void BoardDemoScene::backupGameData() {
    if (_board) _board->backupGameData(false);
}

int BoardDemoScene::getScriptedShots() const {
    return _script ? _script->shotsMade() : 0;
}

std::string BoardDemoScene::summary() const {
    char line[160];
    // Output is cut to 159 characters plus the terminator if it ever grows longer.
    std::snprintf(line, sizeof line,
                  "board demo: %zu balls on the board, %d scripted shots, %d rounds ended, "
                  "best combo %d",
                  _board ? _board->boardBalls().size() : 0, getScriptedShots(), _roundsEnded,
                  _bestCombo);
    return line;
}

// --- The board's callbacks --------------------------------------------------------------------

void BoardDemoScene::onLevelProgress(float amount) {
    UserData* data = UserData::getInstance();
    const float progress = data->getLevelProgress() + amount;
    // Takes the new total, not the increment: 30 stored plus an amount of 5 passes 35.
    data->addLevelProgress(progress, true);
    showProgress(progress);
}

void BoardDemoScene::onLevelCheck() {
    // A full bar passes a level; the game's level-passed window and its coins are not here.
    UserData* data = UserData::getInstance();
    const float progress = data->getLevelProgress();
    // Each check passes at most one level and carries the rest over: LEVEL_PROGRESS_FULL + 5 gives
    // one level and leaves 5 on the bar.
    if (progress < LEVEL_PROGRESS_FULL) return;
    data->setLevelId(data->getLevelId() + 1);
    data->addLevelProgress(progress - LEVEL_PROGRESS_FULL, true);
    showLevel();
    showProgress(progress - LEVEL_PROGRESS_FULL);
}

void BoardDemoScene::onTargetChanged(bool reached) {
    // The ball that reached the target waits (tagged) for its animation; it starts next frame,
    // outside the board's own frame update.
    if (reached) _targetUpPending = true;
    showTarget();
}

void BoardDemoScene::onGameEnd() {
    ++_roundsEnded;
    // The reset runs after the pause, not inside the board's callback. The closure holds a plain
    // pointer, so the board must live through the delay.
    GameLayer* board = _board;
    runAction(
        engine::Sequence::create({engine::DelayTime::create(kRestartDelay),
                                  engine::CallFunc::create([board] { board->reset(true); })}));
}

// --- The HUD ------------------------------------------------------------------------------------

void BoardDemoScene::showTarget() {
    const int aim = UserData::getInstance()->getLevelAim();
    if (ui::TextField* text = hudText(_hud, "n21")) text->setText(Global::getLabel(aim));
    ui::Object* holder = _hud->getChild("n11");
    if (!holder) return;
    engine::Node* node = holder->getDisplayObject();
    // Removing the old picture by its tag keeps repeated calls from stacking pictures. If the new
    // frame is not found, the holder stays empty.
    node->removeChildByTag(kTargetPictureTag, true);
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(Global::getBallImage(aim));
    if (!picture) return;
    picture->setContentSize(holder->getSize());
    // With the anchor and position both at the corner and the holder's size, the picture covers
    // the holder exactly.
    picture->setAnchorPoint(engine::Vec2(0, 0));
    picture->setPosition(0, 0);
    picture->setTag(kTargetPictureTag);
    node->addChild(picture);
}

void BoardDemoScene::showLevel() {
    if (ui::TextField* text = hudText(_hud, "n7"))
        text->setText(std::to_string(UserData::getInstance()->getLevelId()));
}

void BoardDemoScene::showProgress(float progress) {
    ui::Object* bar = _hud->getChild("n3");
    if (ui::ProgressBar* progressBar = bar ? bar->asProgress() : nullptr)
        progressBar->setValue(progress);
}

void BoardDemoScene::showGold() {
    ui::Object* counter = _hud->getChild("n20");
    // The gold text sits one level deeper, inside "n20"; a missing counter passes null on to
    // hudText(), which accepts it.
    ui::Component* com = counter ? counter->asCom() : nullptr;
    if (ui::TextField* text = hudText(com, "n5"))
        text->setText(std::to_string(UserData::getInstance()->getGold()));
}

}  // namespace desktop
