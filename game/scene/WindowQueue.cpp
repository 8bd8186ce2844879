#include "game/scene/WindowQueue.h"

void WindowQueue::push(const Meta& request, const WindowRule& rule) {
    if (!_stack.empty() && _stack.back().type == request.type) {
        if (rule.addsUp) {
            _stack.back().value += request.value;
            _stack.back().paid += request.paid;
        }
        return;
    }
    _stack.push_back(request);
}

CloseAction WindowQueue::onClose(const WindowRule& rule, OfferExit exit, bool adUnderWay) {
    switch (rule.onClose) {
        case BoardOnClose::RELEASE:
            return CloseAction::RELEASE;
        case BoardOnClose::KEEP_STOPPED:
            return CloseAction::KEEP;
        case BoardOnClose::BY_OFFER:
            break;
    }
    switch (exit) {
        case OfferExit::AD:
            // An answer that came while the offer faded has set the board already.
            return adUnderWay ? CloseAction::BUSY : CloseAction::KEEP;
        case OfferExit::NONE:
            return CloseAction::NEW_ROUND;
        case OfferExit::NEW_ROUND:
            break;
    }
    return CloseAction::KEEP;  // the give-up has started the new round itself
}
