// The board in the HUD's area "n14" and its five callbacks.
#include "engine/scene/Node.h"
#include "game/board/GameLayer.h"
#include "game/scene/GameScene.h"
#include "ui/objects/Component.h"

void GameScene::initPhysicsWord() {
    ui::Object* area = mainView ? mainView->getChild("n14") : nullptr;
    if (!area) return;
    board = GameLayer::create();
    if (!board) return;
    board->setContentSize(area->getSize());
    board->setPosition(0, 0);
    area->getDisplayObject()->addChild(board);
    board->updatePhysicsWord();
    // Assigned after the world is built, so the restore reaches none of them.
    board->levelProgressCallback = [this](float amount) { updateLevelProgress(amount); };
    board->targetChangedCallback = [this](bool reached) { onTargetChanged(reached); };
    board->gameEndCallback = [this] { onGameEnd(); };
    board->comboCallback = [this](int count) { onCombo(count); };
    board->levelCheckCallback = [this] { checkLevelProgress(); };
}
