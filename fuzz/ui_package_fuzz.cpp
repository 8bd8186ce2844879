// The UI package reader: any text either parses into a package whose every reference resolves,
// or is refused with at least one error naming the file. An accepted package is registered, every
// one of its components is built as the game builds them, every controller page is selected and
// every transition played through.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "ui/objects/Component.h"
#include "ui/objects/Controller.h"
#include "ui/package/Package.h"
#include "ui/package/PackageParser.h"
#include "ui/transition/Transition.h"
#include "ui/tween/TweenManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    ui::PackageData parsed;
    std::vector<ui::PackageError> errors;
    if (!ui::parsePackage(text, "ui/Fuzz.json", &parsed, &errors)) {
        fuzz::check(!errors.empty(), "a refused package lists an error");
        for (const ui::PackageError& e : errors)
            fuzz::check(e.file == "ui/Fuzz.json", "every error names the file");
        return 0;
    }
    fuzz::check(errors.empty(), "an accepted package has no error");

    ui::Package* package = ui::Package::addPackageFromText(text, "ui/Fuzz.json");
    fuzz::check(package != nullptr, "a package that parses can be added");
    for (const auto& [name, def] : package->getData().components) {
        fuzz::check(package->getItem(name) != nullptr, "every component is an item");
        ui::Component* component = package->createObject(name);
        fuzz::check(component != nullptr, "every component can be built");
        // Every page of every controller, then every transition played through.
        for (int c = 0; c < component->getControllerCount(); ++c) {
            ui::Controller* controller = component->getControllerAt(c);
            for (int page = controller->getPageCount() - 1; page >= 0; --page)
                controller->setSelectedIndex(page);
        }
        for (const ui::TransitionDef& transition : def.transitions) {
            ui::Transition* t = component->getTransition(transition.name);
            fuzz::check(t != nullptr, "every transition of the definition is built");
            t->play();
        }
        for (int i = 0; i < 4; ++i) ui::TweenManager::getInstance()->update(0.4f);
        ui::TweenManager::getInstance()->killAll();
    }
    ui::Package::removeAllPackages();
    engine::AutoreleasePool::current().clear();
    return 0;
}
