// A container of UI objects, with controllers and transitions. A component built from a
// package definition also knows how its children follow its size (anchors), what each
// controller page shows, and the keyframes of its transitions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/objects/Controller.h"
#include "ui/objects/Object.h"
#include "ui/package/PackageData.h"
#include "ui/transition/Transition.h"

namespace engine {
class LayerColor;
}

namespace ui {

class Component : public Object, public TransitionTarget {
  public:
    // An empty component of size zero.
    static Component* create();
    ~Component() override;

    // --- Children ------------------------------------------------------------------------
    // Adding retains the child (taking it from its old parent); later children are drawn
    // on top and take touches first.
    void addChild(Object* child);
    void addChildAt(Object* child, int index);
    // Takes the child off (its display node leaves the stage, exit events fire) and
    // releases it.
    void removeChild(Object* child);
    void removeChildren();
    int numChildren() const { return static_cast<int>(_children.size()); }
    Object* getChildAt(int index) const;
    int getChildIndex(const Object* child) const;
    void setChildIndex(Object* child, int index);
    // The first child of that name, or null.
    Object* getChild(const std::string& name) const;
    const std::vector<Object*>& getChildren() const { return _children; }

    // --- Controllers and transitions -----------------------------------------------------
    Controller* getController(const std::string& name) const;
    Controller* getControllerAt(int index) const;
    int getControllerCount() const { return static_cast<int>(_controllers.size()); }
    Transition* getTransition(const std::string& name) const;

    // --- Building from a package ---------------------------------------------------------
    // Gives the component its definition: size, fill, controllers and transitions. The
    // children are added by the package, then finishBuild() applies the selected pages.
    void setDefinition(const ComponentDef* def);
    const ComponentDef* getDefinition() const { return _def; }
    void finishBuild();
    // Applies the pages of `controller` to the children that follow it.
    virtual void applyController(Controller* controller);
    void applyTransitionValue(int childIndex, TransitionProperty property,
                              const float value[2]) override;
    // Converts a top-down position (as authored) of a child of height h to this
    // component's y-up space, and back.
    engine::Vec2 fromTopDown(const engine::Vec2& p, float h) const {
        return {p.x, _height - p.y - h};
    }

  protected:
    Component();
    void onSizeChanged() override;
    // The child built for the definition's child `index`, or null.
    Object* definedChild(int index) const;
    void applyLook(Object* child, const ChildDef& def, const GearDef& gear, const GearLook* look);
    void renumberChildren();

    std::vector<Object*> _children;
    std::vector<std::unique_ptr<Controller>> _controllers;
    std::vector<std::unique_ptr<Transition>> _transitions;
    const ComponentDef* _def = nullptr;
    engine::LayerColor* _fill = nullptr;
    engine::Size _layoutSize;  // the size the children were last laid out for
};

}  // namespace ui
