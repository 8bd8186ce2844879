/*
 * Keeps track of the live roots, finds the one for the running scene and puts windows on it.
 * Showing a window takes a reference to it, brings it to the front, fits it to the root and then
 * starts its opening. Hiding goes through the window's closing animation, which ends by calling
 * back here to take the window off.
 */
#include "ui/root/Root.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "ui/objects/DisplayNode.h"
#include "ui/root/Window.h"

namespace ui {
namespace {

// Every live root, oldest first. Roots remove themselves when they die.
std::vector<Root*>& roots() {
    static std::vector<Root*> list;
    return list;
}

engine::Size screenSize(engine::Scene* scene) {
    engine::Size s = engine::Director::getInstance()->getVisibleSize();
    // A size with either side at zero or below counts as missing, so 0 by 600 falls through to the
    // next source.
    if (s.width <= 0 || s.height <= 0) s = scene ? scene->getContentSize() : engine::Size();
    if (s.width <= 0 || s.height <= 0) s = {720, 1280};
    return s;
}

}  // namespace

Root* Root::create(engine::Scene* scene, int zOrder) {
    auto* root = new Root();
    root->_scene = scene;
    root->setName("root");
    root->setSize(screenSize(scene));
    root->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    if (scene) scene->addChild(root->getDisplayObject(), zOrder);
    // The list holds a plain pointer without a reference, so being listed does not keep a root
    // alive.
    roots().push_back(root);
    root->autorelease();
    return root;
}

Root* Root::getInstance() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto& list = roots();
    // Searched newest first, so of two roots on the running scene the later one wins. With no
    // match the newest root of any scene is returned.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->_scene == running && running) return *it;
    }
    return list.empty() ? nullptr : list.back();
}

Root::~Root() {
    engine::Ref* last = _lastShown;
    engine::safeRelease(last);
    auto& list = roots();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Root::showWindow(Window* window) {
    if (!window) return;
    // The new window is retained before the previous one is released. Showing the same window
    // again skips both, so the reference count does not grow.
    if (window != _lastShown) {
        window->retain();
        engine::Ref* previous = _lastShown;
        _lastShown = window;
        engine::safeRelease(previous);
    }
    if (window->getParent() != this)
        addChild(window);
    else
        setChildIndex(window, numChildren());
    window->setSize(getSize());
    window->setPosition(0, 0);
    window->onShown();
}

void Root::hideWindow(Window* window) {
    if (window && window->getParent() == this) window->startHiding();
}

void Root::hideWindowImmediately(Window* window) {
    if (window && window->getParent() == this) removeChild(window);
}

Window* Root::getTopWindow() const {
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        if (Window* w = (*it)->asWindow()) return w;
    }
    return nullptr;
}

void Root::playSound(const std::string& file) {
    if (!_soundEnabled || file.empty()) return;
    engine::AudioEngine::getInstance()->play2d(file, false, _soundVolume);
}

}  // namespace ui
