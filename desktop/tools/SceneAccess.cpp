/*
 * Answers the tools' questions about the running scene. Scene queries ask the director afresh on
 * each call and tell scenes apart by dynamic_cast, while UI queries start from the UI root's
 * instance. Nothing is cached between calls, so a scene change shows at the next one, and a
 * returned pointer should not be kept across frames. findUIObject combines the helpers: the first
 * path segment picks a component, the others step down through direct children, and the object
 * found must then be visible and on the screen.
 */
#include "desktop/tools/SceneAccess.h"

#include <deque>
#include <vector>

#include "desktop/demo/BoardDemoScene.h"
#include "desktop/demo/DemoScene.h"
#include "engine/director/Director.h"
#include "game/app/LoadingScene.h"
#include "game/board/BoardTypes.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/scene/GameScene.h"
#include "game/scene/Meta.h"
#include "ui/objects/Component.h"
#include "ui/root/Root.h"
#include "ui/root/Window.h"

namespace desktop {

namespace {

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

// Returns at least one part, so parts[0] exists even for an empty path. For "main/n15" the first
// slash is at 4, giving "main"; the next search finds none, and substr clips the huge count to the
// rest, "n15".
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// The first component named `name` below `root`, breadth first, visible ones before hidden.
ui::Component* findComponent(ui::Component* root, const std::string& name) {
    // The first hidden match is only a fallback. Returning it rather than null lets findUIObject
    // report "is not visible" instead of "there is no".
    ui::Component* hidden = nullptr;
    std::deque<ui::Component*> queue{root};
    while (!queue.empty()) {
        ui::Component* com = queue.front();
        queue.pop_front();
        for (ui::Object* child : com->getChildren()) {
            ui::Component* childCom = child->asCom();
            // Plain objects are neither matched nor searched, so the first path segment must name
            // a component.
            if (!childCom) continue;
            if (child->getName() == name) {
                if (child->isVisibleOnStage()) return childCom;
                if (!hidden) hidden = childCom;
            }
            queue.push_back(childCom);
        }
    }
    return hidden;
}

}  // namespace

std::string runningSceneName() {
    engine::Scene* scene = runningScene();
    if (!scene) return "";
    // A scene of none of these types answers "scene", so an empty name means strictly that no
    // scene runs.
    if (dynamic_cast<GameScene*>(scene)) return "game";
    if (dynamic_cast<LoadingScene*>(scene)) return "loading";
    if (dynamic_cast<BoardDemoScene*>(scene)) return "board-demo";
    if (dynamic_cast<DemoScene*>(scene)) return "ball-demo";
    return "scene";
}

GameLayer* runningBoard() {
    engine::Scene* scene = runningScene();
    if (auto* game = dynamic_cast<GameScene*>(scene)) return game->board;
    if (auto* demo = dynamic_cast<BoardDemoScene*>(scene)) return demo->getBoard();
    return nullptr;
}

GameScene* runningGame() {
    return dynamic_cast<GameScene*>(runningScene());
}

int openWindowKind() {
    GameScene* game = runningGame();
    return game ? game->openWindowKind() : 0;
}

Bullet* waitingBall(GameLayer* board) {
    if (!board) return nullptr;
    return dynamic_cast<Bullet*>(board->getChildByTag(TAG_WAITING_BALL));
}

bool boardTakesShots(GameLayer* board) {
    if (!board || !waitingBall(board)) return false;
    if (board->playStatus != PLAY_READY || board->touchLock) return false;
    ui::Root* root = ui::Root::getInstance();
    // A hiding window still blocks shots while getTopWindow returns it, whereas findUIObject
    // already treats it as closed.
    return !root || !root->getTopWindow();
}

ui::Component* runningHud() {
    ui::Root* root = ui::Root::getInstance();
    if (!root) return nullptr;
    ui::Object* hud = root->getChild("main");
    return hud ? hud->asCom() : nullptr;
}

ui::Object* findUIObject(const std::string& path, std::string& reason) {
    ui::Root* root = ui::Root::getInstance();
    if (!root) {
        reason = "there is no UI on the running scene";
        return nullptr;
    }
    const std::vector<std::string> parts = splitPath(path);
    ui::Component* parent = nullptr;
    // "window" and "main" are reserved first segments; any other name is searched for at every
    // depth below the root.
    if (parts[0] == "window") {
        ui::Window* window = root->getTopWindow();
        if (!window || window->isHiding() || !window->getContentPane()) {
            reason = "no window is open";
            return nullptr;
        }
        parent = window->getContentPane();
    } else if (parts[0] == "main") {
        parent = runningHud();
    } else {
        parent = findComponent(root, parts[0]);
    }
    if (!parent) {
        reason = "there is no '" + parts[0] + "' on the screen";
        return nullptr;
    }
    ui::Object* object = parent;
    std::string walked = parts[0];
    // Only a component has children, so a path through a plain object fails one step below it. The
    // reason names the path up to the failing segment, not the whole path.
    for (size_t i = 1; i < parts.size(); ++i) {
        ui::Component* com = object->asCom();
        ui::Object* child = com ? com->getChild(parts[i]) : nullptr;
        walked += "/" + parts[i];
        if (!child) {
            reason = "'" + walked + "' does not exist";
            return nullptr;
        }
        object = child;
    }
    if (!object->isVisibleOnStage()) {
        reason = "'" + path + "' is not visible";
        return nullptr;
    }
    // Off the screen (a balloon before its flight) no finger reaches it either.
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    // Only the centre decides: an object partly past an edge passes while its centre is inside or
    // exactly on the edge.
    const engine::Vec2 centre =
        object->localToWorld(engine::Vec2(object->getWidth() / 2, object->getHeight() / 2));
    if (centre.x < origin.x || centre.y < origin.y || centre.x > origin.x + size.width ||
        centre.y > origin.y + size.height) {
        reason = "'" + path + "' is off the screen";
        return nullptr;
    }
    return object;
}

}  // namespace desktop
