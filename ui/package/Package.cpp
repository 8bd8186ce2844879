/*
 * Keeps the loaded UI packages by name and builds object trees from their definitions. Text goes
 * through parsePackage, and a result without errors becomes a Package owned by the map behind
 * packages(). createObject looks up a component, then buildInto and buildChild call each other
 * down the templates until no nested one is left. That recursion ends because the parser refuses
 * components that contain themselves. Objects are handed pointers to their package and definition,
 * so the package must stay loaded while those pointers are in use.
 */
#include "ui/package/Package.h"

#include <map>

#include "engine/2d/FontAtlas.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "ui/objects/Button.h"
#include "ui/objects/Component.h"
#include "ui/objects/Graph.h"
#include "ui/objects/Image.h"
#include "ui/objects/ProgressBar.h"
#include "ui/objects/TextField.h"

namespace ui {
namespace {

// Built on first use, so a call made during the static initialisation of another file finds a
// ready map.
std::map<std::string, std::unique_ptr<Package>>& packages() {
    static std::map<std::string, std::unique_ptr<Package>> all;
    return all;
}

constexpr const char* URL_PREFIX = "ui://";

}  // namespace

Package* Package::addPackage(const std::string& name) {
    // The size test comes first so that the subtraction cannot wrap: "main" loads "ui/main.json",
    // while "x/main.json" is used as given.
    bool isPath = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
    // A path does not reveal the package's name, so for one the check for a loaded package waits
    // until the text is parsed.
    if (!isPath) {
        if (Package* loaded = getByName(name)) return loaded;
    }
    std::string file = isPath ? name : "ui/" + name + ".json";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        engine::log("ui: package \"%s\": file %s not found", name.c_str(), file.c_str());
        return nullptr;
    }
    return addPackageFromText(files->getStringFromFile(file), file);
}

Package* Package::addPackageFromText(const std::string& text, const std::string& file,
                                     std::vector<PackageError>* errorsOut) {
    PackageData data;
    std::vector<PackageError> errors;
    if (!parsePackage(text, file, &data, &errors)) {
        for (const PackageError& e : errors) engine::log("ui: %s", e.describe().c_str());
        if (errorsOut) *errorsOut = errors;
        return nullptr;
    }
    // The name inside the text decides, not the file name; a second text with a loaded name is
    // parsed and then dropped.
    if (Package* loaded = getByName(data.name)) return loaded;
    std::string name = data.name;
    auto& slot = packages()[name];
    slot = std::make_unique<Package>(std::move(data));
    return slot.get();
}

Package* Package::getByName(const std::string& name) {
    auto it = packages().find(name);
    return it == packages().end() ? nullptr : it->second.get();
}

// Destroys the Package with its definitions, so pointers taken from it earlier become invalid; an
// unknown name does nothing.
void Package::removePackage(const std::string& name) {
    packages().erase(name);
}

void Package::removeAllPackages() {
    packages().clear();
}

Component* Package::createObject(const std::string& packageName, const std::string& name) {
    Package* p = getByName(packageName);
    return p ? p->createObject(name) : nullptr;
}

Component* Package::createObject(const std::string& name) const {
    const ComponentDef* def = _data.component(name);
    if (!def) return nullptr;
    Component* com = Component::create();
    com->setName(name);
    buildInto(com, *def);
    return com;
}

const PackageItem* Package::getItemByURL(const std::string& url) {
    if (url.compare(0, 5, URL_PREFIX) != 0) return nullptr;
    size_t slash = url.find('/', 5);
    if (slash == std::string::npos) return nullptr;
    Package* p = getByName(url.substr(5, slash - 5));
    return p ? p->getItem(url.substr(slash + 1)) : nullptr;
}

std::string Package::getItemURL(const std::string& packageName, const std::string& itemName) {
    return URL_PREFIX + packageName + "/" + itemName;
}

void Package::registerFont(const std::string& fontName, const std::string& fontFile) {
    engine::FontAtlas::registerFont(fontName, fontFile);
}

void Package::buildInto(Component* com, const ComponentDef& def) const {
    com->setPackage(this);
    com->setDefinition(&def);
    for (const ChildDef& child : def.children) {
        if (Object* o = buildChild(child, def)) com->addChild(o);
    }
    com->finishBuild();
}

Object* Package::buildChild(const ChildDef& def, const ComponentDef& parent) const {
    Object* o = nullptr;
    const ComponentDef* templ = _data.component(def.src);
    engine::Size size = def.size;
    switch (def.kind) {
        case ObjectKind::Graph: {
            Graph* g = Graph::create();
            g->setSize(size);
            if (def.hasFill) g->setFill(def.fill);
            o = g;
            break;
        }
        case ObjectKind::Image: {
            Image* im = Image::create();
            im->setPackage(this);
            im->setColor(def.color);
            im->setItem(_data.item(def.src));
            if (!def.sizeGiven) size = im->getSourceSize();
            im->setSize(size);
            o = im;
            break;
        }
        case ObjectKind::Text: {
            TextField* t = TextField::create();
            t->setSize(size);
            t->setFontSize(def.text.fontSize);
            t->setColor(def.color);
            t->setAlign(def.text.align);
            t->setVerticalAlign(def.text.valign);
            t->setText(def.text.text);
            t->setFont(def.text.font.empty() ? _data.font : def.text.font);
            o = t;
            break;
        }
        case ObjectKind::Button: {
            Button* b = Button::create();
            b->setName(def.name);
            // The parser has checked that "src" names a component, so templ can be dereferenced
            // here and in the two cases below.
            buildInto(b, *templ);
            b->setup(def.button);
            o = b;
            break;
        }
        case ObjectKind::ProgressBar: {
            ProgressBar* p = ProgressBar::create();
            buildInto(p, *templ);
            p->setup(def.progress);
            o = p;
            break;
        }
        case ObjectKind::Component: {
            Component* c = Component::create();
            buildInto(c, *templ);
            o = c;
            break;
        }
    }
    // Images were sized above; objects with a template take the authored size or the template's,
    // after their children exist.
    if (templ && def.kind != ObjectKind::Image) {
        if (!def.sizeGiven) size = templ->size;
        o->setSize(size);
    }
    o->setName(def.name);
    o->setPackage(this);
    // Authored top-down; the object's space is y-up from its parent's bottom edge.
    o->setPivot(def.pivot.x, 1 - def.pivot.y);
    // With a parent height of 1280, y 100 and height 50, the bottom edge lands at 1130. The
    // resolved size is used because def.size is zero when none was authored.
    o->setPosition(def.xy.x, parent.size.height - def.xy.y - size.height);
    o->setScale(def.scale.x, def.scale.y);
    o->setRotation(def.rotation);
    o->setAlpha(def.alpha);
    o->setVisible(def.visible);
    o->setTouchable(def.touchable);
    o->setAnchors(def.hAnchor, def.vAnchor);
    return o;
}

}  // namespace ui
