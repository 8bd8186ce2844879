/*
 * Sets up what every picture shares (view, output folder, sprite sheet, font and package), then
 * renders each picture in its own scene through the one Director. renderGallery chooses the
 * components and pages, and renderOne builds, draws and saves a single picture. A setup step that
 * is checked and fails ends the run at once, while a failed picture only turns the result false
 * and the rest are still drawn.
 */
#include "ui/gallery/Gallery.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"
#include "ui/objects/Component.h"
#include "ui/package/Package.h"
#include "ui/root/Root.h"
#include "ui/tween/TweenManager.h"

namespace ui {
namespace {

// The backdrop of pieces smaller than the screen: the HUD's colour under a window's dim.
constexpr engine::Color4B BACKDROP{43, 34, 102, 255};
// With ordinary alpha blending 150 of 255 covers about 59%, so the backdrop's 43, 34, 102 ends up
// near 18, 14, 42.
constexpr engine::Color4B DIM{0, 0, 0, 150};

// One picture: the component alone on a fresh scene, with one page selected.
bool renderOne(const Package& package, const std::string& name, int controller, int page,
               const GalleryOptions& options, const std::string& path) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->replaceScene(scene);
    director->mainLoop(0);  // the scene change happens in a frame
    Root* root = Root::create(scene, 1000);
    root->retain();  // as a scene's code does: the frames below drain the autorelease pool
    Component* com = package.createObject(name);
    if (!com) {
        root->release();
        return false;
    }
    engine::Size screen = root->getSize();
    // The height may fall a tenth short and still count as a screen: on a root 720 x 1280, a
    // component 720 x 1152 is made full screen, one 720 x 1100 is centred on the backdrop.
    bool fullScreen = com->getWidth() >= screen.width && com->getHeight() >= screen.height * 0.9f;
    if (fullScreen) {
        com->makeFullScreen();
    } else {
        scene->addChild(engine::LayerColor::create(BACKDROP, screen.width, screen.height), 0);
        scene->addChild(engine::LayerColor::create(DIM, screen.width, screen.height), 1);
    }
    root->addChild(com);
    if (!fullScreen) com->center();
    // A controller of -1 finds nothing here, which leaves the component on the pages it was built
    // with.
    if (Controller* c = com->getControllerAt(controller)) c->setSelectedIndex(page);
    // One frame has to run after the component is added and its page selected, or the screenshot
    // would miss both.
    director->mainLoop(1.0f / 60);
    bool ok = director->getOpenGLView()->saveScreenshot(path);
    if (!ok) engine::log("ui gallery: cannot write %s", path.c_str());
    // Takes the component off before this function drops its own hold on the root, so nothing of
    // this picture stays in it.
    root->removeChildren();
    root->release();
    return ok;
}

}  // namespace

bool renderGallery(const std::string& dir, const GalleryOptions& options,
                   std::vector<std::string>* written) {
    engine::Director* director = engine::Director::getInstance();
    // A view that already exists is used as it is; options.width and options.height count only
    // when one is made here.
    if (!director->getOpenGLView()) {
        engine::GLViewHeadless* view =
            engine::GLViewHeadless::create(options.width, options.height);
        if (!view) {
            engine::log("ui gallery: no off-screen view");
            return false;
        }
        view->setDesignResolutionSize(static_cast<float>(options.width),
                                      static_cast<float>(options.height),
                                      engine::ResolutionPolicy::FIXED_WIDTH);
        director->setOpenGLView(view);
    }
    if (!engine::FileUtils::createDirectories(dir)) {
        engine::log("ui gallery: cannot make the folder %s", dir.c_str());
        return false;
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(options.spriteSheet);
    Package::registerFont(options.fontName, options.fontFile);
    Package* package = Package::addPackage(options.packageName);
    if (!package) return false;
    bool ok = true;
    // Checked before the loop because the loop merely skips other names: a misspelt component
    // would otherwise write no file and still return true.
    if (!options.component.empty() && !package->getData().components.count(options.component)) {
        engine::log("ui gallery: %s has no component \"%s\"", options.packageName.c_str(),
                    options.component.c_str());
        return false;
    }
    for (const auto& [name, def] : package->getData().components) {
        if (!options.component.empty() && name != options.component) continue;
        std::string base = dir + "/" + name;
        // C++17 lambdas cannot capture a structured binding; capture a plain reference.
        const std::string& componentName = name;
        auto shoot = [&](int controller, int page, const std::string& path) {
            if (renderOne(*package, componentName, controller, page, options, path)) {
                if (written) written->push_back(path);
            } else {
                ok = false;
            }
        };
        // The plain picture; the page number is ignored because no controller has index -1.
        shoot(-1, 0, base + ".png");
        for (size_t c = 0; c < def.controllers.size(); ++c) {
            const ControllerDef& controller = def.controllers[c];
            for (size_t p = 0; p < controller.pages.size(); ++p) {
                // A component Main with a controller tab and pages a and b gives Main.png,
                // Main_tab_a.png and Main_tab_b.png. Controllers vary one at a time, not in
                // combination.
                shoot(static_cast<int>(c), static_cast<int>(p),
                      base + "_" + controller.name + "_" + controller.pages[p] + ".png");
            }
        }
    }
    // The tween manager is shared and outlives this call, so tweens started by the pictures are
    // ended here.
    TweenManager::getInstance()->killAll();
    return ok;
}

}  // namespace ui
