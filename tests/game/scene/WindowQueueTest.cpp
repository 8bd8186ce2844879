// The window stack's rules on their own: last in first out, the same-kind rule and the sum of
// a kind that adds up, when the top request may show, and the board on open and on close for
// every way the revive offer can be left.
#include "game/scene/WindowQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const WindowRule plain{};
const WindowRule addsUp{true, BoardOnClose::RELEASE};

Meta request(int type, int value = 0, bool flag = false) {
    Meta meta;
    meta.type = type;
    meta.flag = flag;
    meta.value = value;
    return meta;
}

std::vector<int> types(const WindowQueue& queue) {
    std::vector<int> out;
    for (const Meta& meta : queue) out.push_back(meta.type);
    return out;
}

TEST(WindowQueue, TheNewestRequestIsOnTopAndLeavesFirst) {
    WindowQueue queue;
    queue.push(request(3), plain);
    queue.push(request(2), plain);
    queue.push(request(9), plain);
    EXPECT_EQ(types(queue), (std::vector<int>{3, 2, 9}));  // bottom first
    std::vector<int> shown;
    while (!queue.empty()) {
        shown.push_back(queue.back().type);
        queue.pop();
    }
    EXPECT_EQ(shown, (std::vector<int>{9, 2, 3}));
    queue.pop();  // an empty stack stays empty
    EXPECT_TRUE(queue.empty());
}

// Each push in turn, with the stack and the top's value after it.
TEST(WindowQueue, TheKindOnTopIsDroppedOrAddsUp) {
    const struct {
        int type;
        int value;
        bool flag;
        const WindowRule* rule;
        std::vector<int> types;
        int topValue;
        bool topFlag;
    } pushes[] = {
        {4, 0, false, &plain, {4}, 0, false},
        {4, 7, true, &plain, {4}, 0, false},  // dropped, value and flag too
        {6, 100, false, &addsUp, {4, 6}, 100, false},
        {6, 400, false, &addsUp, {4, 6}, 500, false},  // one window, the sum paid
        {3, 0, false, &plain, {4, 6, 3}, 0, false},
        {6, 200, false, &addsUp, {4, 6, 3, 6}, 200, false},  // not on top: a window of its own
        {4, 0, true, &plain, {4, 6, 3, 6, 4}, 0, true},
    };
    WindowQueue queue;
    for (const auto& p : pushes) {
        queue.push(request(p.type, p.value, p.flag), *p.rule);
        EXPECT_EQ(types(queue), p.types) << p.type << " " << p.value;
        EXPECT_EQ(queue.back().value, p.topValue) << p.type << " " << p.value;
        EXPECT_EQ(queue.back().flag, p.topFlag) << p.type << " " << p.value;
    }
    EXPECT_EQ(queue.size(), 5u);
}

// A level pass's award comes already paid (its button credited it); joined to a waiting award,
// the sum still pays only the other's part.
TEST(WindowQueue, AnAwardThatAddsUpKeepsWhatWasPaidOfIt) {
    WindowQueue queue;
    queue.push(request(6, 1000), addsUp);
    Meta paidPass = request(6, 100);
    paidPass.paid = 100;
    queue.push(paidPass, addsUp);
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.back().value, 1100);
    EXPECT_EQ(queue.back().paid, 100);
}

TEST(WindowQueue, TheTopWaitsWhileAWindowIsOpenOrTheBoardIsBusy) {
    WindowQueue queue;
    EXPECT_FALSE(queue.readyToShow(false, false));  // nothing to show
    queue.push(request(2), plain);
    const struct {
        bool windowOpen, boardBusy, ready;
    } cases[] = {
        {false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(queue.readyToShow(c.windowOpen, c.boardBusy), c.ready)
            << c.windowOpen << c.boardBusy;
}

TEST(WindowQueue, TheBoardStopsOnOpenAndOnCloseFollowsTheKindAndTheOffer) {
    EXPECT_EQ(WindowQueue::BOARD_ON_OPEN, PLAY_STOPPED);
    const WindowRule banner{false, BoardOnClose::KEEP_STOPPED};
    const WindowRule offer{false, BoardOnClose::BY_OFFER};
    const struct {
        const char* name;
        WindowRule rule;
        OfferExit exit;
        bool adUnderWay;
        CloseAction action;
    } cases[] = {
        {"a window", plain, OfferExit::NONE, false, CloseAction::RELEASE},
        {"a window, whatever the offer", plain, OfferExit::AD, true, CloseAction::RELEASE},
        {"the banner", banner, OfferExit::NONE, false, CloseAction::KEEP},
        {"the offer left for an ad", offer, OfferExit::AD, true, CloseAction::BUSY},
        {"the offer, the ad answered already", offer, OfferExit::AD, false, CloseAction::KEEP},
        {"the offer left with no ad", offer, OfferExit::NONE, false, CloseAction::NEW_ROUND},
        {"the offer given up", offer, OfferExit::NEW_ROUND, false, CloseAction::KEEP},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowQueue::onClose(c.rule, c.exit, c.adUnderWay), c.action) << c.name;
}

}  // namespace
