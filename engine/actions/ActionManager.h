// Runs the actions of every target, once per frame, before the per-frame updates.
// The manager retains each action while it runs, and each target while it has actions.
// Targets step in the order in which they got their first running action, and a target's
// actions in the order they were added.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/SmallObjectPool.h"

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // A paused action waits until its target is resumed. `paused` applies when the target has
    // no running action yet; otherwise the target keeps its current pause state. Adding an
    // action that is already running is refused (logged). An action added during update()
    // takes its first step in the next update().
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every running action of unpaused targets by dt. Actions may remove themselves, other
    // actions or their target (with clean-up) during the step: removed actions stop at once and
    // are released after the update, the stepping action finishes its step first (so a
    // sequence runs the instant steps that follow a removal in the same step), and a target
    // stays alive until the update ends.
    void update(float dt);

  private:
    struct Entry {
        // Flags; an entry with none steps.
        static constexpr unsigned char REMOVED = 1;  // stopped, released after the update
        static constexpr unsigned char FRESH = 2;    // added during this update: steps next one
        Action* action;
        unsigned char flags;
        bool removed() const { return (flags & REMOVED) != 0; }
    };
    // A target and its actions. The elements lie side by side in stepping order, so a frame
    // walks one array; an element whose target was dropped (target null) is a hole until the
    // next compaction.
    struct Element {
        Node* target;
        std::vector<Entry, SmallObjectAllocator<Entry>> actions;
        bool paused;
    };
    // Which of the matching entries a removal takes.
    enum class Match { First, All };

    // The element of `target`, or null. Valid until an element is added or the table is
    // compacted.
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    template <typename Predicate>
    void removeMatching(const Node* target, Predicate matches, Match match);
    // Marks an entry removed during update(); the stepping action stops after its step.
    void markRemoved(Entry& entry);
    // Whether `action` has a live entry with its original target.
    bool isLive(const Action* action) const;
    // Turns the element at `slot` into a hole; returns its target to release.
    Node* dropElement(size_t slot);
    void sweep();
    void compact();

    std::unordered_map<const Node*, size_t> _slots;  // target -> index in _order
    std::vector<Element> _order;                     // stepping order
    size_t _holes = 0;
    bool _updating = false;
    bool _needsSweep = false;
    Action* _current = nullptr;  // the action stepping now
    bool _currentRemoved = false;
};

}  // namespace engine
