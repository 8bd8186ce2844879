// Reads a UI package file (JSON, see docs/formats/ui-package.md) into a PackageData and
// checks it: every reference resolves, every value has the right type and range.
#pragma once

#include <string>
#include <vector>

#include "ui/package/PackageData.h"

namespace ui {

// One problem found in a package file: the file, the item (a component, "component/child",
// an item name, or the top level) and what is wrong.
struct PackageError {
    std::string file;
    std::string item;
    std::string message;

    // "file: item: message"
    std::string describe() const;
};

// Parses and validates `text`, read from `file`. Returns true and fills `out` when the
// package has no error; otherwise returns false and lists every error found.
bool parsePackage(const std::string& text, const std::string& file, PackageData* out,
                  std::vector<PackageError>* errors);

}  // namespace ui
