#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _elements.find(target);
    return it == _elements.end() ? nullptr : it->second.get();
}

bool ActionManager::isLive(const Action* action) const {
    const Element* element = find(action->getOriginalTarget());
    if (!element) return false;
    for (const Entry& entry : element->actions) {
        if (entry.action == action && !entry.removed) return true;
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
        auto owned = std::make_unique<Element>();
        element = owned.get();
        element->target = target;
        element->paused = paused;
        element->slot = _order.size();
        _order.push_back(element);
        _elements.emplace(target, std::move(owned));
        target->retain();
    }
    action->retain();
    element->actions.push_back(Entry{action, false, _updating});
    if (_updating) _needsSweep = true;
    action->startWithTarget(target);
}

// --- Removing -------------------------------------------------------------------------------

void ActionManager::markRemoved(Entry& entry) {
    entry.removed = true;
    _needsSweep = true;
    if (entry.action == _current) {
        _currentRemoved = true;  // stops once its step returns
    } else {
        entry.action->stop();
    }
}

Node* ActionManager::dropElement(Element* element) {
    Node* target = element->target;
    _order[element->slot] = nullptr;
    ++_holes;
    _elements.erase(target);  // frees element
    return target;
}

template <typename Predicate>
void ActionManager::removeMatching(Element* element, Predicate matches, Match match) {
    if (!element) return;
    if (_updating) {
        for (Entry& entry : element->actions) {
            if (entry.removed || !matches(entry.action)) continue;
            markRemoved(entry);
            if (match == Match::First) break;
        }
        return;
    }
    // Outside an update: take the entries out first, then stop and release, because releasing
    // an action or a target may call back into the manager.
    std::vector<Action*> taken;
    auto& actions = element->actions;
    for (auto it = actions.begin(); it != actions.end();) {
        if (matches(it->action) && (match == Match::All || taken.empty())) {
            taken.push_back(it->action);
            it = actions.erase(it);
        } else {
            ++it;
        }
    }
    Node* target = actions.empty() ? dropElement(element) : nullptr;
    for (Action* action : taken) {
        action->stop();
        action->release();
    }
    if (target) target->release();
    if (_holes * 2 > _order.size()) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    removeMatching(
        find(action->getOriginalTarget()), [action](const Action* a) { return a == action; },
        Match::First);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    removeMatching(
        find(target), [tag](const Action* a) { return a->getTag() == tag; }, Match::First);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    removeMatching(
        find(target), [tag](const Action* a) { return a->getTag() == tag; }, Match::All);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeMatching(
        find(target), [](const Action*) { return true; }, Match::All);
}

void ActionManager::removeAllActions() {
    // Copy the targets: each removal may drop its element.
    std::vector<Node*> targets;
    for (Element* element : _order) {
        if (element) targets.push_back(element->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

// --- Queries --------------------------------------------------------------------------------

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    const Element* element = find(target);
    if (!element) return nullptr;
    for (const Entry& entry : element->actions) {
        if (!entry.removed && entry.action->getTag() == tag) return entry.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const Entry& e) { return !e.removed; }));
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
    // valid even when actions are added (which may reallocate the vectors).
    const size_t targetCount = _order.size();
    for (size_t i = 0; i < targetCount; ++i) {
        Element* element = _order[i];
        if (!element) continue;
        for (size_t k = 0; k < element->actions.size() && !element->paused; ++k) {
            if (element->actions[k].removed || element->actions[k].fresh) continue;
            Action* action = element->actions[k].action;
            _current = action;
            _currentRemoved = false;
            action->step(dt);
            _current = nullptr;
            if (_currentRemoved) {
                // Removed during its own step; it may have been started again since.
                if (!isLive(action)) action->stop();
            } else if (action->isDone()) {
                element->actions[k].removed = true;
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
    for (Element* element : _order) {
        if (!element) continue;
        auto& actions = element->actions;
        for (auto it = actions.begin(); it != actions.end();) {
            if (it->removed) {
                released.push_back(it->action);
                it = actions.erase(it);
            } else {
                it->fresh = false;
                ++it;
            }
        }
        if (actions.empty()) targets.push_back(dropElement(element));
    }
    compact();
    for (Action* action : released) action->release();
    for (Node* target : targets) target->release();
}

void ActionManager::compact() {
    if (_updating || _holes == 0) return;
    _order.erase(std::remove(_order.begin(), _order.end(), nullptr), _order.end());
    for (size_t i = 0; i < _order.size(); ++i) _order[i]->slot = i;
    _holes = 0;
}

}  // namespace engine
