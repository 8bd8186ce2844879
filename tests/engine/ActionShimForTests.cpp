// Temporary stand-in for the action runtime until it is merged: the smallest action manager
// that keeps actions per target, steps them and honours pausing. Deleted on merge.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"

namespace engine {

// Stores the target without retaining it. The reference that keeps it alive while the action is
// listed is the one addAction takes.
void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}
void Action::stop() {
    _target = nullptr;
}
// An action that does not override this is finished as soon as it has been stepped, so update()
// drops it in its first unpaused pass.
bool Action::isDone() const {
    return true;
}
void Action::step(float) {}
void Action::update(float) {}

namespace {
// One listed action. The entry owns a reference to both the action and the target, taken in
// addAction and given back in removeWhere.
struct Running {
    Action* action;
    Node* target;
    bool paused;
};
// Keeps the lists outside the managers, keyed by address, so const queries can use them too.
// Looking up a manager without a list creates an empty one.
std::map<const ActionManager*, std::vector<Running>>& runningOf() {
    static std::map<const ActionManager*, std::vector<Running>> all;
    return all;
}
}  // namespace

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    action->retain();
    target->retain();
    action->startWithTarget(target);
    runningOf()[this].push_back({action, target, paused});
}

// Takes the matches out of the list before releasing them. A release may delete an object whose
// destructor calls this manager again, which must not happen while the loop holds an iterator.
static void removeWhere(const ActionManager* m, const std::function<bool(const Running&)>& pred) {
    auto& v = runningOf()[m];
    std::vector<Running> gone;
    for (auto it = v.begin(); it != v.end();)
        if (pred(*it)) {
            gone.push_back(*it);
            it = v.erase(it);
        } else {
            ++it;
        }
    for (auto& r : gone) {
        r.action->release();
        r.target->release();
    }
}

void ActionManager::removeAction(Action* action) {
    removeWhere(this, [&](const Running& r) { return r.action == action; });
}
// Removes the first match in the order of adding; `once` turns down later ones.
void ActionManager::removeActionByTag(int tag, Node* target) {
    bool once = false;
    removeWhere(this, [&](const Running& r) {
        if (once || r.target != target || r.action->getTag() != tag) return false;
        return once = true;
    });
}
void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeWhere(this,
                [&](const Running& r) { return r.target == target && r.action->getTag() == tag; });
}
void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeWhere(this, [&](const Running& r) { return r.target == target; });
}
void ActionManager::removeAllActions() {
    removeWhere(this, [](const Running&) { return true; });
}
// The returned pointer is borrowed: the list keeps its reference.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& r : runningOf()[this])
        if (r.target == target && r.action->getTag() == tag) return r.action;
    return nullptr;
}
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto& v = runningOf()[this];
    return static_cast<size_t>(
        std::count_if(v.begin(), v.end(), [&](const Running& r) { return r.target == target; }));
}
void ActionManager::pauseTarget(Node* target) {
    for (auto& r : runningOf()[this])
        if (r.target == target) r.paused = true;
}
void ActionManager::resumeTarget(Node* target) {
    for (auto& r : runningOf()[this])
        if (r.target == target) r.paused = false;
}
// Steps a copy of the list, so a step may add or remove actions without disturbing the loop. An
// action added meanwhile waits for the next update. The extra references keep an action valid when
// its own step removes it.
void ActionManager::update(float dt) {
    auto snapshot = runningOf()[this];
    for (auto& r : snapshot) r.action->retain();
    for (auto& r : snapshot) {
        if (r.paused) continue;
        r.action->step(dt);
        if (r.action->isDone()) removeAction(r.action);
    }
    for (auto& r : snapshot) r.action->release();
}

}  // namespace engine
