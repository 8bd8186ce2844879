#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// How many targets ahead update() asks for a target node's memory.
constexpr size_t PREFETCH_AHEAD = 8;

}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = _slots.find(target);
    return it == _slots.end() ? nullptr : &_order[it->second];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _slots.find(target);
    return it == _slots.end() ? nullptr : &_order[it->second];
}

bool ActionManager::isLive(const Action* action) const {
    const Element* element = find(action->getOriginalTarget());
    if (!element) return false;
    for (const Entry& entry : element->actions) {
        if (entry.action == action && !entry.removed()) return true;
    }
    return false;
}

// --- Adding ---------------------------------------------------------------------------------

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: %s is null", action ? "the target" : "the action");
        return;
    }
    if (isLive(action)) {
        log("ActionManager::addAction: action %p is already running", static_cast<void*>(action));
        return;
    }
    Element* element = find(target);
    if (!element) {
        _slots.emplace(target, _order.size());
        _order.push_back(Element{target, {}, paused});
        element = &_order.back();
        target->retain();
    }
    action->retain();
    const unsigned char flags = _updating ? Entry::FRESH : 0;
    element->actions.push_back(Entry{action, flags});
    if (_updating) _needsSweep = true;
    action->startWithTarget(target);
}

// --- Removing -------------------------------------------------------------------------------

void ActionManager::markRemoved(Entry& entry) {
    entry.flags |= Entry::REMOVED;
    _needsSweep = true;
    if (entry.action == _current) {
        _currentRemoved = true;  // stops once its step returns
    } else {
        entry.action->stop();
    }
}

Node* ActionManager::dropElement(size_t slot) {
    Element& element = _order[slot];
    Node* target = element.target;
    _slots.erase(target);
    element.target = nullptr;
    decltype(element.actions)().swap(element.actions);
    ++_holes;
    return target;
}

template <typename Predicate>
void ActionManager::removeMatching(const Node* target, Predicate matches, Match match) {
    auto found = _slots.find(target);
    if (found == _slots.end()) return;
    const size_t slot = found->second;
    if (_updating) {
        // By index, and over the entries there were: stopping an action may add actions or
        // targets, which moves the arrays.
        const size_t count = _order[slot].actions.size();
        for (size_t k = 0; k < count; ++k) {
            Entry& entry = _order[slot].actions[k];
            if (entry.removed() || !matches(entry.action)) continue;
            markRemoved(entry);
            if (match == Match::First) break;
        }
        return;
    }
    // Outside an update: take the entries out first, then stop and release, because releasing
    // an action or a target may call back into the manager.
    std::vector<Action*> taken;
    auto& actions = _order[slot].actions;
    for (auto it = actions.begin(); it != actions.end();) {
        if (matches(it->action) && (match == Match::All || taken.empty())) {
            taken.push_back(it->action);
            it = actions.erase(it);
        } else {
            ++it;
        }
    }
    Node* dropped = actions.empty() ? dropElement(slot) : nullptr;
    for (Action* action : taken) {
        action->stop();
        action->release();
    }
    if (dropped) dropped->release();
    if (_holes * 2 > _order.size()) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    removeMatching(
        action->getOriginalTarget(), [action](const Action* a) { return a == action; },
        Match::First);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    removeMatching(
        target, [tag](const Action* a) { return a->getTag() == tag; }, Match::First);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    removeMatching(
        target, [tag](const Action* a) { return a->getTag() == tag; }, Match::All);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeMatching(
        target, [](const Action*) { return true; }, Match::All);
}

void ActionManager::removeAllActions() {
    // Copy the targets: each removal may drop its element.
    std::vector<Node*> targets;
    for (const Element& element : _order) {
        if (element.target) targets.push_back(element.target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

// --- Queries --------------------------------------------------------------------------------

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    const Element* element = find(target);
    if (!element) return nullptr;
    for (const Entry& entry : element->actions) {
        if (!entry.removed() && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const Entry& e) { return !e.removed(); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

// --- Stepping -------------------------------------------------------------------------------

void ActionManager::update(float dt) {
    if (_updating) {
        log("ActionManager::update: called from inside an action's step; ignored");
        return;
    }
    _updating = true;
    // Elements are never dropped and entries never erased while updating, so indices stay
    // valid even when actions or targets are added (which may move the arrays); nothing is
    // held by reference across a step.
    const size_t targetCount = _order.size();
    for (size_t i = 0; i < targetCount; ++i) {
        // Actions and their lists come from the small-object pool in the order they were
        // made, but the targets lie wherever the heap had room: ask for the position of the
        // one a few targets ahead, so that its load overlaps with this step.
        if (i + PREFETCH_AHEAD < targetCount) {
            if (const Node* ahead = _order[i + PREFETCH_AHEAD].target) {
                prefetch(&ahead->getPosition());
            }
        }
        for (size_t k = 0; k < _order[i].actions.size() && !_order[i].paused; ++k) {
            const Entry& entry = _order[i].actions[k];
            if (entry.flags != 0) continue;  // removed, or added during this update
            Action* action = entry.action;
            _current = action;
            _currentRemoved = false;
            action->step(dt);
            _current = nullptr;
            if (_currentRemoved) {
                // Removed during its own step; it may have been started again since.
                if (!isLive(action)) action->stop();
            } else if (action->isDone()) {
                _order[i].actions[k].flags |= Entry::REMOVED;
                _needsSweep = true;
                action->stop();
            }
        }
    }
    _updating = false;
    if (_needsSweep) sweep();
}

void ActionManager::sweep() {
    _needsSweep = false;
    std::vector<Action*> released;
    std::vector<Node*> targets;
    for (size_t slot = 0; slot < _order.size(); ++slot) {
        if (!_order[slot].target) continue;  // a hole
        auto& actions = _order[slot].actions;
        for (auto it = actions.begin(); it != actions.end();) {
            if (it->removed()) {
                released.push_back(it->action);
                it = actions.erase(it);
            } else {
                it->flags = 0;
                ++it;
            }
        }
        if (actions.empty()) targets.push_back(dropElement(slot));
    }
    compact();
    for (Action* action : released) action->release();
    for (Node* target : targets) target->release();
}

void ActionManager::compact() {
    if (_updating || _holes == 0) return;
    size_t next = 0;
    for (size_t i = 0; i < _order.size(); ++i) {
        if (!_order[i].target) continue;
        if (i != next) {
            _order[next] = std::move(_order[i]);
            _slots.find(_order[next].target)->second = next;
        }
        ++next;
    }
    _order.erase(_order.begin() + static_cast<std::ptrdiff_t>(next), _order.end());
    _holes = 0;
}

}  // namespace engine
