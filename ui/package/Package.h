// The registry of loaded UI packages and the factory of their components. A package is
// read once from "ui/<name>.json" (through the engine's file search paths) and never
// changes; every createObject() builds fresh runtime objects from it.
// Items are addressed as "ui://<package>/<item>".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/package/PackageData.h"
#include "ui/package/PackageParser.h"

namespace ui {

class Component;
class Object;

// What a "ui://" address names: its kind and the file behind it.
using PackageItem = ItemDef;

class Package {
  public:
    // Loads the package `name` from "ui/<name>.json" (or a path ending in ".json"). Adding a
    // loaded package again returns it unchanged. Null, with every error logged (file, item,
    // what is wrong), when the file is missing or has an error.
    static Package* addPackage(const std::string& name);
    // The same from text already in memory (`file` names it in messages).
    static Package* addPackageFromText(const std::string& text, const std::string& file,
                                       std::vector<PackageError>* errors = nullptr);
    static Package* getByName(const std::string& name);
    static void removePackage(const std::string& name);
    static void removeAllPackages();

    // A new component of the package (autoreleased), or null when the package or the
    // component does not exist.
    static Component* createObject(const std::string& packageName, const std::string& name);
    Component* createObject(const std::string& name) const;

    // The item at "ui://<package>/<item>", or null (unknown package, item, or not an address).
    static const PackageItem* getItemByURL(const std::string& url);
    static std::string getItemURL(const std::string& packageName, const std::string& itemName);

    // Registers a TTF file under a font name, for texts that use that name.
    static void registerFont(const std::string& fontName, const std::string& fontFile);

    const std::string& getName() const { return _data.name; }
    const PackageData& getData() const { return _data; }
    const PackageItem* getItem(const std::string& name) const { return _data.item(name); }

    explicit Package(PackageData data) : _data(std::move(data)) {}

  private:
    Object* buildChild(const ChildDef& def, const ComponentDef& parent) const;
    void buildInto(Component* com, const ComponentDef& def) const;

    PackageData _data;
};

}  // namespace ui
