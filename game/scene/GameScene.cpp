// The scene's start and end, the frame step, the window stack and its dispatcher, the ad
// callbacks, the back key and the HUD buttons.
#include "game/scene/GameScene.h"

#include <cstdlib>

#include "engine/base/WallClock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioHelper.h"
#include "game/board/BoardServices.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "game/platform/GameSDK.h"
#include "game/platform/SDKConfig.h"
#include "game/scene/Economy.h"
#include "game/scene/SceneNames.h"
#include "game/scene/WindowTimings.h"
#include "ui/objects/Button.h"
#include "ui/objects/Component.h"
#include "ui/package/Package.h"
#include "ui/root/Root.h"
#include "ui/root/Window.h"
#include "ui/tween/Tween.h"

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameScene::~GameScene() {
    // The bridge leaves clearing its slots to their owner: a late ad callback must not reach
    // this scene.
    GameSDK::onRewardAdResultCallback = nullptr;
    GameSDK::onAdClosedCallback = nullptr;
    ui::Tween::kill(this);
    if (board) {
        GameLayer* layer = board;
        // Window exits that fire while the root goes must not reach the board.
        board = nullptr;
        layer->backupGameData(true);
        layer->removeFromParentAndCleanup(true);
    }
    windowStack.clear();
    if (_root) _root->release();
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    std::srand(static_cast<unsigned>(engine::wallClockSeconds()));
    ui::Package::addPackage(PACKAGE_NAME);
    ui::Package::registerFont(PACKAGE_FONT_NAME, PACKAGE_FONT_FILE);
    _root = ui::Root::create(this, 1000);
    if (!_root) return false;
    _root->retain();
    _root->makeFullScreen();
    mainView = ui::Package::createObject(PACKAGE_NAME, "main");
    if (!mainView) return false;  // the package is part of the game; without it nothing runs
    mainView->makeFullScreen();
    _root->addChild(mainView);
    board::setWindowQuery([] {
        ui::Root* root = ui::Root::getInstance();
        return root && root->getTopWindow() != nullptr;
    });

    initGold(false);
    initTarget();
    initLevel();
    initPhysicsWord();
    updateLevelProgress(0);

    _root->setSoundEnabled(UserData::getInstance()->getEvent(KEY_SOUND, 1) != 0);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
        onKeyReleased(key);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    GameSDK::onRewardAdResultCallback = [this](bool success, int tag) {
        onRewardAdResult(success, tag);
    };
    GameSDK::onAdClosedCallback = [this](int kind, const char* text) { onAdClosed(kind, text); };

    auto click = [this](const char* name, void (GameScene::*handler)()) {
        if (ui::Object* button = mainView->getChild(name))
            button->addClickListener([this, handler] { (this->*handler)(); });
    };
    click("n0", &GameScene::onPauseClick);
    click("n20", &GameScene::onGoldClick);
    click("n15", &GameScene::onWildBallClick);
    click("n17", &GameScene::onHammerClick);

    // Level passes of an earlier run that the app was killed before: owed ones (no window
    // built yet) and a shown one (its window was open, its reward not taken).
    UserData* data = UserData::getInstance();
    if (data->getLevelPassesOwed() > 0 || data->isLevelPassShown())
        addWindowStack(WINDOW_PASSED_LEVEL, false, 0);

    scheduleUpdate();
    return true;
}

void GameScene::update(float) {
    // No window opens over a running hammer, revive or outstanding revive ad: closing it
    // would release the board in the middle.
    const bool boardBusy = board && board->playStatus == PLAY_BUSY;
    const bool windowOpen = _root && _root->getTopWindow();
    if (windowStack.readyToShow(windowOpen, boardBusy)) showWindow(windowStack.back());
    if (targetUpPending && board && board->playStatus == PLAY_READY && currentWindow) {
        hideCurrentWindow();
        targetUpPending = false;
        if (UserData::getInstance()->getLevelAim() == RATING_AIM)
            addWindowStack(WINDOW_STAR, false, 0);
    }
}

// --- Window stack -------------------------------------------------------------------------------

namespace {

// One window kind: its content, what follows its showing, its rules on the stack and for the
// board, and the child of its content that the back key clicks (the window's own way out;
// null: the window closes by itself and the back key waits).
struct WindowKind {
    int type;
    ui::Component* (*content)(GameScene&, const Meta&);
    void (*shown)(GameScene&, const Meta&);
    WindowRule rule;
    const char* backButton;
};

ui::Component* emptyWindow(GameScene&, const Meta&) {
    // Shown while an animation runs: it stops the board and holds other windows off.
    return ui::Component::create();
}

void runTargetUp(GameScene& scene, const Meta&) {
    scene.targetUpPending = true;
    // Nothing to animate (a new round retagged every ball): the window must not wait for a
    // ready board that never comes.
    if (!scene.board || !scene.board->runTargetUpAim()) {
        scene.targetUpPending = false;
        scene.hideCurrentWindow();
    }
}

// Every window kind of the game. A new kind is one row here.
const WindowKind WINDOW_KINDS[] = {
    {WINDOW_PASSED_LEVEL,
     [](GameScene& s, const Meta&) { return s.getUIPassedLevel(); },
     nullptr,
     {},
     "n9"},
    {WINDOW_SETTING,
     [](GameScene& s, const Meta&) { return s.getUISetting(); },
     nullptr,
     {},
     "n30"},
    {WINDOW_SHOP,
     [](GameScene& s, const Meta&) { return s.getUIShop(); },
     nullptr,
     {},
     "closeButton"},
    {WINDOW_FREE_COINS,
     [](GameScene& s, const Meta& m) { return s.getUIFreeCoins(m.flag); },
     [](GameScene&, const Meta&) { board::trackEvent("freecoin_show"); },
     {},
     "n2"},
    {WINDOW_GAME_END,
     [](GameScene& s, const Meta&) { return s.getUIGameEnd(); },
     [](GameScene&, const Meta&) { board::trackEvent("revive_show"); },
     {false, BoardOnClose::BY_OFFER},
     "n1"},
    {WINDOW_ADD_GOLD,
     emptyWindow,
     [](GameScene& s, const Meta& m) {
         GameScene* scene = &s;
         s.addGold(
             m.value, [scene] { scene->hideCurrentWindow(); }, m.paid);
     },
     {true, BoardOnClose::RELEASE},
     nullptr},
    {WINDOW_TARGET_UP, emptyWindow, runTargetUp, {}, nullptr},
    // The revive offer follows the banner: the board stays stopped in between.
    {WINDOW_GAMEOVER,
     [](GameScene& s, const Meta&) { return s.getUIGameover(); },
     nullptr,
     {false, BoardOnClose::KEEP_STOPPED},
     nullptr},
    {WINDOW_STAR, [](GameScene& s, const Meta&) { return s.getUIStar(); }, nullptr, {}, "n11"},
};

// The row of a kind; a kind without one shows an empty window that releases the board.
const WindowKind& windowKind(int type) {
    static const WindowKind unknown = {0, emptyWindow, nullptr, {}, nullptr};
    for (const WindowKind& kind : WINDOW_KINDS)
        if (kind.type == type) return kind;
    return unknown;
}

}  // namespace

void GameScene::addWindowStack(int type, bool flag, int value, int paid) {
    Meta meta;
    meta.type = type;
    meta.flag = flag;
    meta.value = value;
    meta.paid = paid;
    windowStack.push(meta, windowKind(type).rule);
}

void GameScene::showWindow(Meta meta) {
    if (!_root || _root->getTopWindow()) return;
    const WindowKind& kind = windowKind(meta.type);
    ui::Window* window = ui::Window::create();
    currentWindow = window;
    _openKind = meta.type;
    const int type = meta.type;
    window->addEventListener(ui::UIEvent::Exit, [this, type] { onWindowExit(type); });
    if (board) board->setPlayStatus(WindowQueue::BOARD_ON_OPEN);
    windowStack.pop();
    ui::Component* content = kind.content(*this, meta);
    if (!content) content = ui::Component::create();
    window->setContentPane(content);
    window->show();
    if (kind.shown) kind.shown(*this, meta);
}

void GameScene::onWindowExit(int type) {
    _openKind = 0;
    if (!board) return;
    const CloseAction action = WindowQueue::onClose(windowKind(type).rule, _offerExit,
                                                    reviveAdOutstanding || restartPending);
    switch (action) {
        case CloseAction::RELEASE:
            board->setPlayStatus(PLAY_READY);
            break;
        case CloseAction::BUSY:
            board->setPlayStatus(PLAY_BUSY);
            break;
        case CloseAction::NEW_ROUND:
            // Left without an ad and without a give-up ("No ad now"): a new round.
            _offerExit = OfferExit::NEW_ROUND;
            board->reset(true);
            break;
        case CloseAction::KEEP:
            break;
    }
}

void GameScene::hideCurrentWindow() {
    if (currentWindow && currentWindow->isShowing() && !currentWindow->isHiding())
        currentWindow->hide();
}

int GameScene::openWindowKind() const {
    return currentWindow && currentWindow->isShowing() && !currentWindow->isHiding() ? _openKind
                                                                                     : 0;
}

bool GameScene::canEnterEvent() {
    return board && board->playStatus == PLAY_READY;
}

void GameScene::backupGameData() {
    if (board) board->backupGameData(false);
    creditOwedAwards();
}

void GameScene::creditOwedAwards() {
    // Every award owed, credited in one transaction: a kill in the middle pays none twice.
    UserData::Change credit;
    for (Meta& meta : windowStack)
        if (meta.type == WINDOW_ADD_GOLD) payCoinAward(meta.value, meta.paid);
    for (const auto& award : _awards) payCoinAward(award->amount, award->paid);
    credit.commit();
}

int GameScene::levelPassRequestsWaiting() const {
    int waiting = _levelPassesScheduled;
    for (const Meta& meta : windowStack) waiting += meta.type == WINDOW_PASSED_LEVEL;
    return waiting;
}

// --- Ads ----------------------------------------------------------------------------------------

void GameScene::onRewardAdResult(bool success, int tag) {
    if (tag == REWARD_REVIVE) {
        // Only the result of the revive ad that is outstanding counts, and only once.
        if (!reviveAdOutstanding) return;
        reviveAdOutstanding = false;
        unschedule(REVIVE_WAIT_KEY);
        if (success) {
            unschedule(REVIVE_GRACE_KEY);
            restartPending = false;
            if (board) board->revive();
            return;
        }
        GameSDK::toast(TOAST_VIDEO_UNCOMPLETED);
        if (restartPending) {
            // The closing starts a new round; a revive now would only be cut off by it. If the
            // closing came already, or never comes, the grace ends the round.
            if (!isScheduled(REVIVE_GRACE_KEY))
                scheduleOnce([this](float) { afterReviveAdClosed(); }, REVIVE_RESULT_GRACE,
                             REVIVE_GRACE_KEY);
            return;
        }
        if (board) board->revive();
        return;
    }
    if (!success) {
        GameSDK::toast(TOAST_VIDEO_UNCOMPLETED);
        return;
    }
    if (tag == REWARD_PASSED_LEVEL)
        addWindowStack(WINDOW_ADD_GOLD, false, AWARD_PASSED_LEVEL_VIDEO);
    if (tag == REWARD_FREE_COINS) addWindowStack(WINDOW_ADD_GOLD, false, AWARD_FREE_COINS);
    if (tag == REWARD_SHOP_COINS) addWindowStack(WINDOW_ADD_GOLD, false, AWARD_SHOP_COINS);
}

void GameScene::onAdClosed(int, const char*) {
    if (reviveAdOutstanding) {
        // The result may still come after the closing: wait a little for it.
        unschedule(REVIVE_GRACE_KEY);
        scheduleOnce([this](float) { afterReviveAdClosed(); }, REVIVE_RESULT_GRACE,
                     REVIVE_GRACE_KEY);
        return;
    }
    if (restartPending) {
        unschedule(REVIVE_GRACE_KEY);
        restartPending = false;
        if (board) board->reset(true);
    }
}

void GameScene::onEnterForeground() {
    // Back from a full-screen ad: its answers, if any, arrive in the first frames. One that has
    // not come by the end of the grace counts as failed.
    if (reviveAdOutstanding && !isScheduled(REVIVE_GRACE_KEY))
        scheduleOnce([this](float) { afterReviveAdClosed(); }, REVIVE_RESULT_GRACE,
                     REVIVE_GRACE_KEY);
}

void GameScene::afterReviveAdClosed() {
    if (reviveAdOutstanding) {
        // Closed (or back from it, or waited for) with no result: a failed one.
        reviveAdOutstanding = false;
        unschedule(REVIVE_WAIT_KEY);
        GameSDK::toast(TOAST_VIDEO_UNCOMPLETED);
        if (!restartPending) {
            if (board) board->revive();
            return;
        }
    }
    if (restartPending) {
        restartPending = false;
        if (board) board->reset(true);
    }
}

void GameScene::startReviveAd(bool interstitial) {
    _offerExit = OfferExit::AD;
    reviveAdOutstanding = true;
    unschedule(REVIVE_GRACE_KEY);
    // An ad network that never answers must not hold the board for ever: after this long in
    // the foreground the ad counts as failed.
    unschedule(REVIVE_WAIT_KEY);
    scheduleOnce(
        [this](float) {
            if (reviveAdOutstanding) afterReviveAdClosed();
        },
        REVIVE_ANSWER_WAIT, REVIVE_WAIT_KEY);
    if (interstitial) {
        restartPending = true;
        GameSDK::showRewardedInterstitial(REWARD_REVIVE, AD_PLACEMENT);
    } else {
        restartPending = false;
        GameSDK::showRewardAd(AD_PLACEMENT, REWARD_REVIVE);
    }
}

// --- Keys and HUD -------------------------------------------------------------------------------

void GameScene::onKeyReleased(engine::EventKeyboard::KeyCode key) {
    using Key = engine::EventKeyboard::KeyCode;
    if (key != Key::KEY_BACK && key != Key::KEY_HOME) return;
    if (key == Key::KEY_BACK && _root && _root->getTopWindow()) {
        // The platform's back key leaves the window, never the game from under it.
        closeOpenWindowByBack();
        return;
    }
    if (SDKConfig::getInstance()->playerType.homeBack) quitGame();
}

void GameScene::closeOpenWindowByBack() {
    ui::Window* open = _root->getTopWindow();
    // A window still opening or already closing takes no answer, as it takes no touch.
    if (open != currentWindow || !open->isInteractive()) return;
    const char* name = windowKind(_openKind).backButton;
    ui::Component* content = open->getContentPane();
    ui::Object* button = name && content ? content->getChild(name) : nullptr;
    // The window's own button, so that the back key pays, cancels and closes exactly as it.
    if (button && button->isVisibleOnStage()) button->performClick();
}

void GameScene::quitGame() {
    // A Java side that ends the process in onQuit() must not lose the game since the last
    // background.
    backupGameData();
    board::trackEvent("quit_click");
    GameSDK::onQuit();
}

void GameScene::onPauseClick() {
    if (!canEnterEvent()) return;
    addWindowStack(WINDOW_SETTING, false, 0);
    board::trackEvent("pause_click");
}

void GameScene::onGoldClick() {
    if (!canEnterEvent()) return;
    addWindowStack(WINDOW_SHOP, false, 0);
    board::trackEvent("shop_click");
}

void GameScene::onWildBallClick() {
    if (!canEnterEvent() || board->isWaitbulletMagnum()) return;
    if (UserData::getInstance()->getGold() < PRICE_WILD_BALL) {
        addWindowStack(WINDOW_SHOP, false, 0);
        board::trackEvent("item_shop_show");
        return;
    }
    // The wild flag and the price, in one transaction (the board reports at once).
    UserData::Change purchase;
    board->onMagnumBullet([this](bool used) {
        if (!used) return;
        board::playUISound(SOUND_WILD);
        UserData::getInstance()->addGold(-PRICE_WILD_BALL);
        initGold(true);
        board::trackEvent("use_props", "wild_use");
    });
    purchase.commit();
}

void GameScene::onHammerClick() {
    if (!canEnterEvent()) return;
    if (UserData::getInstance()->getGold() < PRICE_HAMMER) {
        addWindowStack(WINDOW_SHOP, false, 0);
        board::trackEvent("item_shop_show");
        return;
    }
    ui::Object* button = mainView->getChild("n17");
    const engine::Vec2 at =
        button ? button->getDisplayObject()->convertToWorldSpace(engine::Vec2(0, 0))
               : engine::Vec2(0, 0);
    board->onHammer(at, [this](bool used) {
        if (!used) return;
        UserData::getInstance()->addGold(-PRICE_HAMMER);
        initGold(true);
        board::trackEvent("use_props", "hammer_use");
    });
}
