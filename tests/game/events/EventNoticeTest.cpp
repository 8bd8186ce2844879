// The process-wide EventNotice registry: one callback per (name, node), cancel by name, and
// changes made from inside a dispatch. Each test uses names of its own, since the registry
// lives for the whole process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/EventNotice.h"

namespace {

engine::Node* fakeNode(int i) {
    // Nodes are keys only and never dereferenced, so any distinct addresses do.
    static char slots[8];
    return reinterpret_cast<engine::Node*>(&slots[i]);
}

TEST(EventNotice, SecondRegistrationOfAPairKeepsTheFirstCallback) {
    auto* bus = EventNotice::getInstance();
    std::vector<std::string> calls;
    bus->regist(fakeNode(0), "notice_twice",
                [&](EventNotice::Event*) { calls.push_back("first"); });
    bus->regist(fakeNode(0), "notice_twice",
                [&](EventNotice::Event*) { calls.push_back("second"); });
    bus->regist(fakeNode(1), "notice_twice",
                [&](EventNotice::Event*) { calls.push_back("other"); });
    EventNotice::Event event;
    bus->dispatch("notice_twice", &event);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "other"}));
    bus->cancel("notice_twice");
}

TEST(EventNotice, PassesTheSendersRecordAndCancelsByName) {
    auto* bus = EventNotice::getInstance();
    struct Score : EventNotice::Event {
        int value = 7;
    } score;
    int seen = 0, otherCalls = 0;
    bus->regist(fakeNode(0), "notice_score",
                [&](EventNotice::Event* e) { seen = static_cast<Score*>(e)->value; });
    bus->regist(fakeNode(0), "notice_kept", [&](EventNotice::Event*) { ++otherCalls; });
    bus->dispatch("notice_score", &score);
    EXPECT_EQ(seen, 7);

    seen = 0;
    bus->cancel("notice_score");
    bus->dispatch("notice_score", &score);
    bus->dispatch("notice_kept", nullptr);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(otherCalls, 1);
    bus->dispatch("notice_nobody", nullptr);  // unknown names do nothing
    bus->cancel("notice_nobody");
    bus->cancel("notice_kept");
}

// The registry walks a snapshot of the nodes and looks each up again, so a callback may cancel
// the very name being dispatched: the callbacks after it are not called.
TEST(EventNotice, CancelOfTheDispatchedNameFromACallbackIsSafe) {
    auto* bus = EventNotice::getInstance();
    int calls = 0;
    bus->regist(fakeNode(0), "notice_cancel", [&](EventNotice::Event*) {
        ++calls;
        bus->cancel("notice_cancel");
    });
    bus->regist(fakeNode(1), "notice_cancel", [&](EventNotice::Event*) { ++calls; });
    bus->dispatch("notice_cancel", nullptr);
    EXPECT_EQ(calls, 1);
    bus->dispatch("notice_cancel", nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(EventNotice, RegistrationDuringADispatchIsHeardNextTime) {
    auto* bus = EventNotice::getInstance();
    std::vector<std::string> calls;
    bus->regist(fakeNode(0), "notice_grow", [&](EventNotice::Event*) {
        calls.push_back("first");
        bus->regist(fakeNode(1), "notice_grow",
                    [&](EventNotice::Event*) { calls.push_back("added"); });
    });
    bus->dispatch("notice_grow", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    bus->dispatch("notice_grow", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
    bus->cancel("notice_grow");
}

// An empty callback would throw when called; it is not stored, so it blocks nothing either.
TEST(EventNotice, EmptyCallbackIsNotStored) {
    auto* bus = EventNotice::getInstance();
    int calls = 0;
    bus->regist(fakeNode(0), "notice_empty", nullptr);
    bus->dispatch("notice_empty", nullptr);
    bus->regist(fakeNode(0), "notice_empty", [&](EventNotice::Event*) { ++calls; });
    bus->dispatch("notice_empty", nullptr);
    EXPECT_EQ(calls, 1);
    bus->cancel("notice_empty");
}

TEST(EventNotice, PredefinedNames) {
    EXPECT_EQ(EventNotice::EVENT_PROPS_REFRESH, "event_props_refresh");
    EXPECT_EQ(EventNotice::EVENT_PROP_MAGNIFY_USED, "event_prop_magnify_used");
}

}  // namespace
