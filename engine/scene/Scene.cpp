/*
 * Builds tree roots in two steps: a factory allocates the object and initialises it to a size,
 * then hands it to the autorelease pool, or deletes it if initialisation fails.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Scene* Scene::createWithSize(const Size& size) {
    auto* scene = new Scene();
    if (!scene->initWithSize(size)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size) {
    // A base failure returns before the size is touched.
    if (!Node::init()) return false;
    setContentSize(size);
    return true;
}

}  // namespace engine
