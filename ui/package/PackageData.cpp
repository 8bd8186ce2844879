/*
 * Lookups over package definitions: children, controllers and transitions are found by a linear
 * scan that yields the first match, items and components by map key, with -1 or null for a miss.
 */
#include "ui/package/PackageData.h"

#include <algorithm>

namespace ui {

// Takes the latest end, not the last item's, since an early long step can outlast later ones:
// steps 0+2 and 1+0.5 give 2. No items give 0.
float TransitionDef::totalDuration() const {
    float end = 0;
    for (const TransitionItemDef& item : items) end = std::max(end, item.time + item.duration);
    return end;
}

int ComponentDef::childIndex(const std::string& childName) const {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].name == childName) return static_cast<int>(i);
    }
    return -1;
}

int ComponentDef::controllerIndex(const std::string& controllerName) const {
    for (size_t i = 0; i < controllers.size(); ++i) {
        if (controllers[i].name == controllerName) return static_cast<int>(i);
    }
    return -1;
}

const TransitionDef* ComponentDef::transition(const std::string& transitionName) const {
    for (const TransitionDef& t : transitions) {
        if (t.name == transitionName) return &t;
    }
    return nullptr;
}

const ItemDef* PackageData::item(const std::string& itemName) const {
    auto it = items.find(itemName);
    return it == items.end() ? nullptr : &it->second;
}

const ComponentDef* PackageData::component(const std::string& componentName) const {
    auto it = components.find(componentName);
    return it == components.end() ? nullptr : &it->second;
}

}  // namespace ui
