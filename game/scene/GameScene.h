// The one gameplay scene: the HUD "main" of Package1 on a UI root, the board (GameLayer) in the
// HUD's area "n14", and a last-in-first-out stack of window requests. Everything that
// interrupts play is a request (Meta); each frame the top request is shown when no window is
// open, and the board is stopped while a window shows. The scene turns the platform's ad
// results into rewards, revives and new rounds, runs the item buttons, the coin awards, the
// balloon and the combo banner.
//
// The members are grouped by concern, each group in its own source file (named beside it).
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/events/EventKeyboard.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Scene.h"
#include "game/scene/Meta.h"
#include "game/scene/WindowQueue.h"

class GameLayer;

namespace ui {
class Component;
class Object;
class ProgressBar;
class Root;
class TextField;
class Window;
}  // namespace ui

class GameScene : public engine::Scene {
  public:
    // --- Scene, HUD and window stack (GameScene.cpp) ------------------------------------------
    // Autoreleased; null when init() fails.
    static GameScene* create();
    ~GameScene() override;
    bool init() override;
    void update(float dt) override;

    // Shows one request, or does nothing while another window is open.
    void showWindow(Meta meta);
    // Pushes a request unless the top one has the same type; a coin award pushed on a waiting
    // coin award adds its value (and the part of it `paid` already) to it instead.
    void addWindowStack(int type, bool flag, int value, int paid = 0);
    // The board exists and takes shots.
    bool canEnterEvent();
    // Stores the game in progress (keeping the bodies) and credits every coin award that is
    // owed, waiting or in flight; called when the app goes to the background.
    void backupGameData();
    // Hides the current window (if any is shown).
    void hideCurrentWindow();
    // The kind of the window that is shown and not closing, or 0.
    int openWindowKind() const;

    // The platform's ad callbacks (installed in GameSDK's slots by init()).
    void onRewardAdResult(bool success, int tag);
    void onAdClosed(int kind, const char* text);
    // The back and home keys. The back key over a window closes it by the window's own way
    // out; with no window open, both keys quit when the remote flag `homeBack` is on.
    void onKeyReleased(engine::EventKeyboard::KeyCode key);
    // The app is back from the background (a revive ad may have ended there unanswered).
    void onEnterForeground();

    // HUD buttons: pause "n0", gold "n20", wild ball "n15", hammer "n17".
    void onPauseClick();
    void onGoldClick();
    void onWildBallClick();
    void onHammerClick();
    // Saves the game, reports "quit_click" and asks the platform to quit.
    void quitGame();

    // --- The board (GameSceneBoard.cpp) -------------------------------------------------------
    // Creates the board in "n14" and connects its five callbacks.
    void initPhysicsWord();

    // --- Levels and targets (GameSceneLevels.cpp) -------------------------------------------
    void initTarget();
    void initLevel();
    void updateLevelProgress(float amount);
    void checkLevelProgress();
    ui::Component* getUIPassedLevel();
    void onTargetChanged(bool reached);

    // --- Coins, shop and free coins (GameSceneCoins.cpp) --------------------------------------
    void initGold(bool animated);
    // The coin award of `amount` (12 coins fly to the counter, credited with the last one) and
    // `done` 2 s after the start. `alreadyPaid` of the amount was credited before.
    void addGold(int amount, const std::function<void()>& done, int alreadyPaid = 0);
    ui::Component* getUIShop();
    ui::Component* getUIFreeCoins(bool shopVariant);

    // --- End-of-round windows (GameSceneRoundEnd.cpp) -----------------------------------------
    void onGameEnd();
    ui::Component* getUIGameover();
    ui::Component* getUIGameEnd();

    // --- Balloon and combo (GameSceneBonus.cpp) -----------------------------------------------
    void playBalloon();
    engine::Vec2 getRandomPosForBalloon(const engine::Size& size);
    void onCombo(int count);
    void onBalloonClick();

    // --- Settings and rating (GameSceneSettings.cpp) ------------------------------------------
    ui::Component* getUISetting();
    ui::Component* getUIStar();

    // --- State (read by the hosts and tests) --------------------------------------------------
    GameLayer* board = nullptr;           // a child of "n14"'s display node
    ui::Window* currentWindow = nullptr;  // the window shown last; the toolkit owns it
    ui::Component* mainView = nullptr;    // "main", held by the root
    ui::Component* balloon = nullptr;     // made on first use, held by the main view
    WindowQueue windowStack;              // back() is the top
    bool targetUpPending = false;
    bool restartPending = false;
    // A revive ad was started and its result has not come yet.
    bool reviveAdOutstanding = false;

    // A coin award in flight: its amount and the part of it already credited.
    struct CoinAward {
        int amount = 0;
        int paid = 0;
    };
    const std::vector<std::shared_ptr<CoinAward>>& awardsInFlight() const { return _awards; }

  protected:
    GameScene() = default;

  private:
    void onWindowExit(int type);
    void closeOpenWindowByBack();
    void creditOwedAwards();
    // Credits the part of a coin award of `amount` that is not paid yet and marks it all paid.
    static void payCoinAward(int amount, int& paid);
    void startReviveAd(bool interstitial);
    void afterReviveAdClosed();
    int levelPassRequestsWaiting() const;

    ui::TextField* goldText();
    ui::TextField* hudText(const char* name);
    ui::ProgressBar* progressBar();

    ui::Root* _root = nullptr;  // retained
    ui::TextField* _goldText = nullptr;
    ui::TextField* _targetText = nullptr;
    ui::TextField* _levelText = nullptr;
    ui::ProgressBar* _progress = nullptr;
    ui::Object* _targetHolder = nullptr;
    std::vector<std::shared_ptr<CoinAward>> _awards;
    OfferExit _offerExit = OfferExit::NONE;
    int _openKind = 0;              // the kind of the window shown last, until it leaves the stage
    int _levelPassesScheduled = 0;  // delayed level-passed requests not pushed yet
};
