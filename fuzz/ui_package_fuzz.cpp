// The UI package reader: any text either parses into a package whose every reference resolves,
// or is refused with at least one error naming the file. An accepted package is registered and
// every one of its components is built, as the game builds them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "ui/objects/Component.h"
#include "ui/package/Package.h"
#include "ui/package/PackageParser.h"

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
    for (const auto& [name, component] : package->getData().components) {
        fuzz::check(package->getItem(name) != nullptr, "every component is an item");
        fuzz::check(package->createObject(name) != nullptr, "every component can be built");
    }
    ui::Package::removeAllPackages();
    engine::AutoreleasePool::current().clear();
    return 0;
}
