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
    if (!windowStack.empty() && !boardBusy) showWindow(windowStack.back());
    if (targetUpPending && board && board->playStatus == PLAY_READY && currentWindow) {
        hideCurrentWindow();
        targetUpPending = false;
        if (UserData::getInstance()->getLevelAim() == RATING_AIM)
            addWindowStack(WINDOW_STAR, false, 0);
    }
}

// --- Window stack -------------------------------------------------------------------------------

void GameScene::addWindowStack(int type, bool flag, int value, int paid) {
    if (!windowStack.empty() && windowStack.back().type == type) {
        // A second coin award joins the waiting one: one window, the sum paid.
        if (type == WINDOW_ADD_GOLD) {
            windowStack.back().value += value;
            windowStack.back().paid += paid;
        }
        return;
    }
    Meta meta;
    meta.type = type;
    meta.flag = flag;
    meta.value = value;
    meta.paid = paid;
    windowStack.push_back(meta);
}

void GameScene::showWindow(Meta meta) {
    if (!_root || _root->getTopWindow()) return;
    ui::Window* window = ui::Window::create();
    currentWindow = window;
    const int type = meta.type;
    window->addEventListener(ui::UIEvent::Exit, [this, type] { onWindowExit(type); });
    if (board) board->setPlayStatus(PLAY_STOPPED);
    if (!windowStack.empty()) windowStack.pop_back();
    ui::Component* content = buildWindowContent(meta);
    if (!content) content = ui::Component::create();
    window->setContentPane(content);
    window->show();
    followUpWindow(meta);
}

ui::Component* GameScene::buildWindowContent(const Meta& meta) {
    switch (meta.type) {
        case WINDOW_PASSED_LEVEL:
            return getUIPassedLevel();
        case WINDOW_SETTING:
            return getUISetting();
        case WINDOW_SHOP:
            return getUIShop();
        case WINDOW_FREE_COINS:
            return getUIFreeCoins(meta.flag);
        case WINDOW_GAME_END:
            return getUIGameEnd();
        case WINDOW_GAMEOVER:
            return getUIGameover();
        case WINDOW_STAR:
            return getUIStar();
        default:
            return ui::Component::create();  // kinds 6 and 7: an empty window
    }
}

void GameScene::followUpWindow(const Meta& meta) {
    switch (meta.type) {
        case WINDOW_FREE_COINS:
            board::trackEvent("freecoin_show");
            break;
        case WINDOW_GAME_END:
            board::trackEvent("revive_show");
            break;
        case WINDOW_ADD_GOLD:
            addGold(
                meta.value, [this] { hideCurrentWindow(); }, meta.paid);
            break;
        case WINDOW_TARGET_UP:
            targetUpPending = true;
            // Nothing to animate (a new round retagged every ball): the window must not wait
            // for a ready board that never comes.
            if (!board || !board->runTargetUpAim()) {
                targetUpPending = false;
                hideCurrentWindow();
            }
            break;
        default:
            break;
    }
}

void GameScene::onWindowExit(int type) {
    if (!board) return;
    switch (type) {
        case WINDOW_GAMEOVER:
            // The revive offer follows: the board stays stopped in between.
            break;
        case WINDOW_GAME_END:
            if (_offerExit == OfferExit::AD) {
                if (reviveAdOutstanding || restartPending) board->setPlayStatus(PLAY_BUSY);
            } else if (_offerExit == OfferExit::NONE) {
                // Left without an ad and without a give-up ("No ad now"): a new round.
                _offerExit = OfferExit::NEW_ROUND;
                board->reset(true);
            }
            break;
        default:
            board->setPlayStatus(PLAY_READY);
            break;
    }
}

void GameScene::hideCurrentWindow() {
    if (currentWindow && currentWindow->isShowing() && !currentWindow->isHiding())
        currentWindow->hide();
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

void GameScene::afterReviveAdClosed() {
    if (reviveAdOutstanding) {
        // Closed with no result: a failed one.
        reviveAdOutstanding = false;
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
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK &&
        key != engine::EventKeyboard::KeyCode::KEY_HOME)
        return;
    if (SDKConfig::getInstance()->playerType.homeBack) quitGame();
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
