// The board demo: the HUD "main" of Package1 full screen on a UI root, the board (GameLayer) in
// its area "n14", the background music, and small handlers for the board's callbacks that keep
// the HUD's target, level and progress up to date. A round that ends starts again after a short
// pause. It stands in for the game scene on the desktop until that scene exists; it has no
// windows, shop, levels or revive. Optionally a script plays the shots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"

class GameLayer;

namespace ui {
class Component;
class Root;
}  // namespace ui

namespace desktop {

class BoardDemoScript;

struct BoardDemoSetup {
    // Start a new round instead of the saved game in progress (scripted runs repeat).
    bool freshRound = false;
    // Scripted shots (BoardDemoScript::kUnlimited: for as long as the frames run; 0: none).
    int scriptedShots = 0;
    uint32_t scriptSeed = 1;
};

class BoardDemoScene : public engine::Scene {
  public:
    // Seconds between the end of a round and the new one.
    static constexpr float kRestartDelay = 1.5f;
    // The tag of the target-ball picture in "n11".
    static constexpr int kTargetPictureTag = 5;

    // Autoreleased; null (logged) when the UI package or its HUD is missing.
    static BoardDemoScene* create(const BoardDemoSetup& setup);
    ~BoardDemoScene() override;
    bool init() override;
    void update(float dt) override;

    // The board keeps the game in progress in the player's data (the app goes to background).
    void backupGameData();

    GameLayer* getBoard() const { return _board; }
    ui::Component* getHud() const { return _hud; }
    int getRoundsEnded() const { return _roundsEnded; }
    int getBestCombo() const { return _bestCombo; }
    // Shots the script has made (0 without a script).
    int getScriptedShots() const;
    // One line on the board: balls, the shots, the rounds ended, the best combo.
    std::string summary() const;

  private:
    explicit BoardDemoScene(const BoardDemoSetup& setup);
    bool buildHud();
    bool buildBoard();
    void startMusic();

    // The board's callbacks.
    void onLevelProgress(float amount);
    void onLevelCheck();
    void onTargetChanged(bool reached);
    void onGameEnd();

    // The HUD from the player's data.
    void showTarget();
    void showLevel();
    void showProgress(float progress);
    void showGold();

    BoardDemoSetup _setup;
    ui::Root* _root = nullptr;      // retained
    ui::Component* _hud = nullptr;  // "main", held by the root
    GameLayer* _board = nullptr;    // a child of "n14"'s display node
    std::unique_ptr<BoardDemoScript> _script;
    bool _targetUpPending = false;
    int _roundsEnded = 0;
    int _bestCombo = 0;
};

}  // namespace desktop
