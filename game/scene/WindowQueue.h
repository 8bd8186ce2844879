// The rules of the game scene's window requests, apart from what each window shows: a
// last-in-first-out stack of Meta with the same-kind rule (a request of the kind on top is
// dropped, or adds its value to it for a kind that adds up, the coin award), when the top
// request may show, and what opening and closing a window does to the board. Pure: no engine
// and no UI; each kind's rule comes from the scene's table of window kinds.
#pragma once

#include <cstddef>
#include <vector>

#include "game/board/BoardTypes.h"
#include "game/scene/Meta.h"

// What the closing of a window of a kind does to the board.
enum class BoardOnClose {
    RELEASE,       // play goes on (PLAY_READY)
    KEEP_STOPPED,  // the window leads to the next one of a sequence (the game-over banner)
    BY_OFFER,      // the revive offer: it depends on how the offer was left (OfferExit)
};

// One window kind's rules.
struct WindowRule {
    // A request of this kind pushed on a waiting one of the same kind adds its value (and the
    // part of it already paid) to it (one window, the sum paid) instead of being dropped.
    bool addsUp = false;
    BoardOnClose onClose = BoardOnClose::RELEASE;
};

// How the revive offer was left.
enum class OfferExit {
    NONE,       // no answer yet, or closed without one ("No ad now")
    AD,         // a revive ad was started
    NEW_ROUND,  // given up: the new round has begun
};

// What the scene does to the board when a window has closed.
enum class CloseAction {
    RELEASE,    // PLAY_READY
    KEEP,       // nothing: the board stays as it is
    BUSY,       // PLAY_BUSY: a revive ad is under way, the board waits for its answer
    NEW_ROUND,  // reset(true): the offer was left without an ad and without a give-up
};

class WindowQueue {
  public:
    // Every window opens over a stopped board.
    static constexpr PlayStatus BOARD_ON_OPEN = PLAY_STOPPED;

    // Pushes `request` under the same-kind rule, `rule` being the rule of its kind.
    void push(const Meta& request, const WindowRule& rule);
    // Whether the top request may show now: there is one, no window is open (a closing one
    // counts as open) and the board is not busy (a hammer, a revive or a revive ad runs).
    bool readyToShow(bool windowOpen, bool boardBusy) const {
        return !_stack.empty() && !windowOpen && !boardBusy;
    }
    // Takes the top request off as its window opens (nothing when the stack is empty).
    void pop() {
        if (!_stack.empty()) _stack.pop_back();
    }

    // What the closing of a window of a kind with `rule` does to the board. `exit` and
    // `adUnderWay` (a revive ad's answer or the closing that restarts are still to come)
    // matter only for the revive offer.
    static CloseAction onClose(const WindowRule& rule, OfferExit exit, bool adUnderWay);

    // The waiting requests, bottom first; back() is the top.
    bool empty() const { return _stack.empty(); }
    std::size_t size() const { return _stack.size(); }
    Meta& back() { return _stack.back(); }
    const Meta& back() const { return _stack.back(); }
    void clear() { _stack.clear(); }
    std::vector<Meta>::iterator begin() { return _stack.begin(); }
    std::vector<Meta>::iterator end() { return _stack.end(); }
    std::vector<Meta>::const_iterator begin() const { return _stack.begin(); }
    std::vector<Meta>::const_iterator end() const { return _stack.end(); }

  private:
    std::vector<Meta> _stack;
};
