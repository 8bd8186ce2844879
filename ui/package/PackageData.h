// The definition of a UI package as read from its package file: items (images, sounds),
// components with their children, controllers, gears and transitions. Loaded once and never
// changed; the runtime objects built from it carry the running state.
// Layout in a definition is top-down as authored: x to the right, y down from the parent's
// top-left corner. The runtime converts to the engine's bottom-left, y-up space.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "ui/tween/Ease.h"

namespace ui {

// The version of the package file format this reader understands.
constexpr int PACKAGE_FORMAT_VERSION = 1;

enum class ItemKind { Image, Sound, Component };

// How an image fills its box when the box differs from the frame's size.
enum class ImageFill { Stretch, Scale9 };

struct ItemDef {
    std::string name;
    ItemKind kind = ItemKind::Image;
    // The file behind the item: a sound file, an image file, or the sprite sheet of a frame.
    std::string file;
    // Sprite-sheet frame name; empty when the image is a file of its own.
    std::string frame;
    ImageFill fill = ImageFill::Stretch;
    // Insets of the 9-slice grid in frame pixels: left, top, right, bottom.
    float slice[4] = {0, 0, 0, 0};
};

enum class ObjectKind { Graph, Image, Text, Button, ProgressBar, Component };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

enum class ButtonMode { Common, Check };

// How a child follows its parent's size when the parent is resized (say, made full screen):
// Start keeps its distance to the left/top edge, End to the right/bottom edge, Center
// stays centred, Stretch keeps both distances and grows.
enum class Anchor { Start, Center, End, Stretch };

struct TextDef {
    std::string text;
    std::string font;  // empty: the package's font
    float fontSize = 28;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
};

struct ButtonDef {
    ButtonMode mode = ButtonMode::Common;
    bool selected = false;
    std::string title;        // shown in the template's child "title"
    std::string icon;         // image item shown in the template's child "icon"
    std::string sound;        // click sound item; empty: the package's click sound
    float downScale = 0.94f;  // scale while pressed when the template has no "down" page
};

struct ProgressDef {
    float min = 0, max = 100, value = 0;
};

// What a controller page sets on one child. Only the fields marked present apply.
struct GearLook {
    bool hasAlpha = false, hasScale = false, hasRotation = false, hasText = false;
    bool hasIcon = false, hasColor = false;
    float alpha = 1;
    engine::Vec2 scale{1, 1};
    float rotation = 0;
    std::string text;  // text of a text field, or title of a button
    std::string icon;  // image item of an image, or icon of a button
    engine::Color3B color;
};

enum class GearKind { Display, XY, Look };

// A child's reaction to one controller of its component.
struct GearDef {
    GearKind kind = GearKind::Display;
    int controller = -1;        // index into the component's controllers
    std::vector<bool> shownOn;  // Display: per page, whether the child is visible
    // XY and Look: per page index; pages not listed leave the authored value.
    std::map<int, engine::Vec2> xy;
    std::map<int, GearLook> looks;
};

struct ChildDef {
    std::string name;
    ObjectKind kind = ObjectKind::Graph;
    engine::Vec2 xy;    // top-left corner, top-down in the parent
    engine::Size size;  // zero with sizeGiven false: the size of the source
    bool sizeGiven = false;
    engine::Vec2 pivot{0.5f, 0.5f};  // top-down, normalised over the size
    engine::Vec2 scale{1, 1};
    float alpha = 1;
    float rotation = 0;
    bool visible = true;
    bool touchable = true;
    Anchor hAnchor = Anchor::Start, vAnchor = Anchor::Start;
    // Image: the image item. Component, button, progress bar: the template component.
    std::string src;
    // Graph: filled with `fill` when hasFill; image: tint; text: colour.
    bool hasFill = false;
    engine::Color4B fill;
    engine::Color3B color;
    TextDef text;
    ButtonDef button;
    ProgressDef progress;
    std::vector<GearDef> gears;
};

struct ControllerDef {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
};

enum class TransitionProperty { XY, Scale, Alpha, Rotation, Visible };

// One step of a transition: from `time` on, `property` of the child `target` runs from
// `from` to `to` over `duration` seconds (instantly when 0). Visible uses from[0] only.
struct TransitionItemDef {
    std::string target;
    int targetIndex = -1;  // index into the component's children
    TransitionProperty property = TransitionProperty::XY;
    float time = 0, duration = 0;
    float from[2] = {0, 0}, to[2] = {0, 0};
    EaseType ease = DEFAULT_EASE;
};

struct TransitionDef {
    std::string name;
    std::vector<TransitionItemDef> items;  // sorted by start time, stable
    // The end of the last step: one run of the timeline lasts this long.
    float totalDuration() const;
};

struct ComponentDef {
    std::string name;
    engine::Size size;
    // Background fill of the whole component (windows, overlays), when hasFill.
    bool hasFill = false;
    engine::Color4B fill;
    std::vector<ChildDef> children;
    std::vector<ControllerDef> controllers;
    std::vector<TransitionDef> transitions;

    int childIndex(const std::string& childName) const;
    int controllerIndex(const std::string& controllerName) const;
    const TransitionDef* transition(const std::string& transitionName) const;
};

struct PackageData {
    std::string name;
    std::string file;  // where it was read from, for messages
    int version = 0;
    engine::Size designSize{720, 1280};
    std::string spriteSheet;  // the sheet of every frame image
    std::string font;         // the font of texts that name none
    std::string clickSound;   // sound item of buttons that name none
    std::map<std::string, ItemDef> items;
    std::map<std::string, ComponentDef> components;

    const ItemDef* item(const std::string& itemName) const;
    const ComponentDef* component(const std::string& componentName) const;
};

}  // namespace ui
