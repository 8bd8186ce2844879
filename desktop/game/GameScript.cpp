/*
 * Alternates between two jobs, one per frame: with no window open it steps the shots on the board,
 * otherwise it waits and then clicks the first button from kWayOn that the window has.
 */
#include "desktop/game/GameScript.h"

#include "game/scene/GameScene.h"
#include "ui/objects/Component.h"
#include "ui/root/Root.h"
#include "ui/root/Window.h"

namespace desktop {

namespace {

// The answer a hurried player gives each window: collect, close, give up.
const char* const kWayOn[] = {"n3", "n30", "n2", "n11", "closeButton"};

}  // namespace

void GameScript::step(GameScene* scene) {
    if (!scene || !scene->board) return;
    ui::Root* root = ui::Root::getInstance();
    ui::Window* window = root ? root->getTopWindow() : nullptr;
    if (!window) {
        _windowFrames = 0;
        _shots.step(scene->board);
        return;
    }
    // A hiding window adds nothing to the count; otherwise the click comes on the 90th counted
    // frame.
    if (window->isHiding() || ++_windowFrames < kWindowFrames) return;
    ui::Component* content = window->getContentPane();
    if (!content) return;
    for (const char* name : kWayOn)
        if (ui::Object* button = content->getChild(name)) {
            button->performClick();
            ++_answered;
            _windowFrames = 0;
            return;
        }
}

}  // namespace desktop
