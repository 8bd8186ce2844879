// The bridge's native methods called by Java threads: arguments are copied and the handlers
// run on the game thread when its queue is drained, in queue order.
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "JvmEnvironment.h"
#include "engine/base/FunctionQueue.h"
#include "engine/jni/JniHelper.h"
#include "game/platform/GameSDK.h"
#include "game/platform/GameSDKNatives.h"

namespace {

// Each test makes Java code call the bridge's natives, drains the game-thread queue and then
// compares the recorded events with what the Java side passed in. The fixture points the five
// GameSDK slots at lambdas that append an Event to one vector. That vector has no lock: it relies
// on the handlers running inside a drain on the test thread. So a test has to trigger the calls
// first, drain second and look at the events last.
struct Event {
    std::string what;  // "rr", "aws", "awd", "sns" or "login"
    int kind = 0;      // kind, or the tag of "rr"
    bool success = false;
    int value = 0;
    std::string text;
    std::thread::id thread;
};

// Installs recording handlers in every slot and empties them again afterwards.
class NativeCallbacks : public ::testing::Test {
  protected:
    // The drain comes before the recorders are installed, so closures left over from an earlier
    // test cannot add events to this one. The lambdas capture `this` and are valid only while the
    // fixture lives.
    void SetUp() override {
        engine::FunctionQueue::gameThread().drain();
        GameSDK::onRewardAdResultCallback = [this](bool success, int tag) {
            events.push_back({"rr", tag, success, 0, "", std::this_thread::get_id()});
        };
        // `text` is copied into the Event's std::string, so the record does not depend on how long
        // the pointer stays valid.
        GameSDK::onAdshowdCallback = [this](int kind, const char* text) {
            events.push_back({"aws", kind, false, 0, text, std::this_thread::get_id()});
        };
        GameSDK::onAdClosedCallback = [this](int kind, const char* text) {
            events.push_back({"awd", kind, false, 0, text, std::this_thread::get_id()});
        };
        GameSDK::onSNSCallback = [this](int kind, bool success, int value) {
            events.push_back({"sns", kind, success, value, "", std::this_thread::get_id()});
        };
        GameSDK::onLoginCallback = [this](bool success) {
            events.push_back({"login", 0, success, 0, "", std::this_thread::get_id()});
        };
    }

    // The slots must be emptied before the fixture is destroyed, or a later drain would call a
    // lambda whose `this` is gone. The properties belong to the whole VM, so a switch left set
    // here would carry over to the next test.
    void TearDown() override {
        GameSDK::onRewardAdResultCallback = nullptr;
        GameSDK::onAdshowdCallback = nullptr;
        GameSDK::onAdClosedCallback = nullptr;
        GameSDK::onSNSCallback = nullptr;
        GameSDK::onLoginCallback = nullptr;
        for (const char* key :
             {"zorvane.ads.video.available", "zorvane.ads.video.success",
              "zorvane.ads.interstitial.available", "zorvane.ads.interstitial.success"}) {
            jvmtest::clearProperty(key);
        }
    }

    // The variadic arguments go to JNI unchecked, so their number and types must match
    // `signature`: two ints for "(II)V", a jstring for "(Ljava/lang/String;)V". A failed ASSERT
    // returns from this helper only, and the calling test goes on.
    void callStatic(const char* className, const char* method, const char* signature, ...) {
        JNIEnv* env = jvmtest::env();
        jclass cls = env->FindClass(className);
        ASSERT_NE(cls, nullptr) << className;
        jmethodID id = env->GetStaticMethodID(cls, method, signature);
        ASSERT_NE(id, nullptr) << method;
        va_list args;
        va_start(args, signature);
        env->CallStaticVoidMethodV(cls, id, args);
        va_end(args);
        EXPECT_FALSE(env->ExceptionCheck()) << method;
        // A pending Java exception makes most further JNI calls illegal, so it is cleared once it
        // has been reported.
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
    }

    std::vector<Event> events;
};

}  // namespace

TEST_F(NativeCallbacks, CallsFromManyJavaThreadsArriveOnTheGameThreadInOrder) {
    // A thread's number and step travel in one int as thread * 1000 + k, so kPerThread must stay
    // at or below 1000 for the divisions below to recover the thread.
    constexpr int kThreads = 8;
    constexpr int kPerThread = 60;
    callStatic("com/zorvane/test/NativeStorm", "fire", "(II)V", kThreads, kPerThread);
    // Nothing runs on the Java threads: every handler waits for the game thread.
    EXPECT_TRUE(events.empty());
    // One closure is queued per native call: 8 threads * 60 rounds * 3 calls = 1440. The exact
    // count also needs fire() to return only after its threads have queued everything.
    EXPECT_EQ(engine::FunctionQueue::gameThread().pending(), size_t(kThreads * kPerThread * 3));
    engine::FunctionQueue::gameThread().drain();

    ASSERT_EQ(events.size(), size_t(kThreads * kPerThread * 3));
    // The threads may interleave in any way; only the order within each thread is checked, so each
    // has its own counter, which the map starts at 0.
    std::map<int, int> next;  // per Java thread, the index of its next expected event
    for (const Event& event : events) {
        EXPECT_EQ(event.thread, std::this_thread::get_id());
        EXPECT_NE(event.what, "login") << "kind 2 is no log-in";
        // Each sort of event carries its thread elsewhere: a tag of 3012 gives thread 3, "awd" has
        // the thread as its kind, and "sns" has it in the value.
        const int thread = event.what == "rr"    ? event.kind / 1000
                           : event.what == "awd" ? event.kind
                                                 : event.value / 1000;
        // A thread repeats rr, awd, sns for each k. Its event with index 37 gives k = 12 and 37 %
        // 3 = 1, so it must be the "awd" of round 12.
        const int index = next[thread]++;
        const int k = index / 3;
        switch (index % 3) {
            case 0:
                EXPECT_EQ(event.what, "rr");
                EXPECT_EQ(event.kind, thread * 1000 + k);
                EXPECT_EQ(event.success, k % 2 == 0);
                break;
            case 1:
                EXPECT_EQ(event.what, "awd");
                // The text ends in a two-byte and a four-byte UTF-8 sequence. JNI's modified UTF-8
                // would spell the latter as two three-byte surrogates, so this checks that
                // standard UTF-8 arrives.
                EXPECT_EQ(event.text, "t" + std::to_string(thread) + "-" + std::to_string(k) +
                                          " \xC3\xA9\xF0\x9F\x98\x80");
                break;
            default:
                EXPECT_EQ(event.what, "sns");
                EXPECT_EQ(event.kind, 2);
                EXPECT_TRUE(event.success);
                EXPECT_EQ(event.value, thread * 1000 + k);
        }
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPerThread * 3) << "thread " << t;
}

TEST_F(NativeCallbacks, EveryNativeIsRegisteredAndTheFourCallbacksReachTheirSlots) {
    // A native that was not registered would throw UnsatisfiedLinkError when called, which
    // callStatic reports as a failure.
    callStatic("com/zorvane/test/NativeStorm", "callEach", "(Ljava/lang/String;)V",
               jvmtest::env()->NewStringUTF("note"));
    engine::FunctionQueue::gameThread().drain();
    // Four callbacks give five events, because the SNS callback of kind 1 reaches two slots.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].what, "rr");
    EXPECT_EQ(events[0].kind, 7);
    EXPECT_TRUE(events[0].success);
    EXPECT_EQ(events[1].what, "aws");
    EXPECT_EQ(events[1].kind, 3);
    EXPECT_EQ(events[1].text, "note");
    EXPECT_EQ(events[2].what, "awd");
    EXPECT_EQ(events[2].kind, 4);
    EXPECT_EQ(events[2].text, "note");
    // Kind 1: the log-in handler first, then the SNS handler.
    EXPECT_EQ(events[3].what, "login");
    EXPECT_FALSE(events[3].success);
    EXPECT_EQ(events[4].what, "sns");
    EXPECT_EQ(events[4].kind, 1);
    EXPECT_FALSE(events[4].success);
    EXPECT_EQ(events[4].value, 9);
}

TEST_F(NativeCallbacks, AnEmptySlotDropsTheEvent) {
    // The closures must run while the slots are empty, so the drain comes before SetUp installs
    // the recorders again. The last drain shows that no event was kept for later. The framework's
    // own TearDown then runs as usual.
    TearDown();  // every slot empty
    callStatic("com/zorvane/test/NativeStorm", "callEach", "(Ljava/lang/String;)V",
               jvmtest::env()->NewStringUTF("lost"));
    engine::FunctionQueue::gameThread().drain();
    SetUp();
    engine::FunctionQueue::gameThread().drain();
    EXPECT_TRUE(events.empty());
}

TEST_F(NativeCallbacks, SlotsAreReadWhenTheClosureRuns) {
    callStatic("com/zorvane/test/NativeStorm", "callEach", "(Ljava/lang/String;)V",
               jvmtest::env()->NewStringUTF("late"));
    std::vector<int> tags;
    // The event with tag 7 is already queued when this handler replaces the recorder. It still
    // arrives here, so the closure looks the slot up when it runs and not when it is queued.
    GameSDK::onRewardAdResultCallback = [&](bool, int tag) { tags.push_back(tag); };
    engine::FunctionQueue::gameThread().drain();
    EXPECT_EQ(tags, std::vector<int>{7});
}

// One row sets two switches, shows an ad, and names the recorded Java call and the events that
// must come back. `show` is a plain function pointer, so its lambdas cannot capture anything.
struct AdFlow {
    const char* name;
    const char* availableKey;
    const char* successKey;
    const char* available;
    const char* success;
    void (*show)(int tag);
    std::string javaCall;
    bool expectSuccess;
    int closedKind;  // 0: the ad never closes
};

TEST_F(NativeCallbacks, RewardedAdsReportTheResultThenTheClose) {
    // In the "no video" row the success switch is on, yet the result is a failure with no close,
    // since availability decides first. The interstitial takes the tag first in C++, while the
    // recorded Java call has it last.
    const std::vector<AdFlow> flows = {
        {"video", "zorvane.ads.video.available", "zorvane.ads.video.success", "true", "true",
         [](int tag) { GameSDK::showRewardAd("reward", tag); }, R"(showRewardAd("reward", 3))",
         true, 1},
        {"video fails", "zorvane.ads.video.available", "zorvane.ads.video.success", "true", "false",
         [](int tag) { GameSDK::showRewardAd("reward", tag); }, R"(showRewardAd("reward", 3))",
         false, 1},
        {"no video", "zorvane.ads.video.available", "zorvane.ads.video.success", "false", "true",
         [](int tag) { GameSDK::showRewardAd("reward", tag); }, R"(showRewardAd("reward", 3))",
         false, 0},
        {"interstitial", "zorvane.ads.interstitial.available", "zorvane.ads.interstitial.success",
         "true", "true", [](int tag) { GameSDK::showRewardedInterstitial(tag, "reward"); },
         R"(showRewardVideo("reward", 3))", true, 2},
        {"interstitial fails", "zorvane.ads.interstitial.available",
         "zorvane.ads.interstitial.success", "true", "false",
         [](int tag) { GameSDK::showRewardedInterstitial(tag, "reward"); },
         R"(showRewardVideo("reward", 3))", false, 2},
    };
    for (const AdFlow& flow : flows) {
        SCOPED_TRACE(flow.name);
        jvmtest::setProperty(flow.availableKey, flow.available);
        jvmtest::setProperty(flow.successKey, flow.success);
        // Older calls and events are dropped before the ad is shown, so the comparison with a
        // single call line and the indexes below concern this row only.
        jvmtest::takeCalls();
        events.clear();
        flow.show(3);
        EXPECT_EQ(jvmtest::takeCalls(), flow.javaCall);
        const size_t expected = flow.closedKind ? 2 : 1;
        // The answer comes from a Java thread at a time of its own, so a single drain could be too
        // early. The ASSERT also guards the indexing of events[0] and events[1].
        ASSERT_TRUE(jvmtest::drainUntil([&] { return events.size() >= expected; }));
        EXPECT_EQ(events[0].what, "rr");
        EXPECT_EQ(events[0].kind, 3);
        EXPECT_EQ(events[0].success, flow.expectSuccess);
        if (flow.closedKind) {
            EXPECT_EQ(events[1].what, "awd");
            EXPECT_EQ(events[1].kind, flow.closedKind);
            EXPECT_EQ(events[1].text, "reward");
        }
    }
    // Both switches are set here so that the queries do not depend on what the last rows of the
    // table left behind.
    jvmtest::setProperty("zorvane.ads.video.available", "false");
    EXPECT_FALSE(GameSDK::hasRewardAd("reward"));
    jvmtest::setProperty("zorvane.ads.interstitial.available", "false");
    EXPECT_FALSE(GameSDK::hasRewardedInterstitial());
}

TEST_F(NativeCallbacks, LoginInstallsItsHandlerAndHearsTheResult) {
    // With the recorder removed, "login ok" can come only from the handler that is passed to
    // login().
    GameSDK::onLoginCallback = nullptr;
    std::vector<std::string> order;
    GameSDK::onSNSCallback = [&](int kind, bool success, int) {
        order.push_back("sns " + std::to_string(kind) + (success ? " ok" : " failed"));
    };
    GameSDK::login([&](bool success) { order.push_back(success ? "login ok" : "login failed"); });
    ASSERT_TRUE(jvmtest::drainUntil([&] { return order.size() >= 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"login ok", "sns 1 ok"}));
    EXPECT_TRUE(GameSDK::isLogin());
}

// Each native is registered by itself: a declaration that does not match loses that native
// only, and the others still reach their slots.
TEST_F(NativeCallbacks, AMismatchedDeclarationLosesOnlyThatNative) {
    int count = 0;
    const JNINativeMethod* methods = gameSDKNativeMethods(count);
    JNIEnv* env = jvmtest::env();
    // The result is the number of natives that were registered, not a yes or no, so a partial
    // success can be told apart.
    EXPECT_EQ(engine::JniHelper::registerNatives(env, "com/zorvane/test/OtherBridge", methods, count),
              2);  // rr and awd; awc differs and the rest are not declared
    jclass cls = env->FindClass("com/zorvane/test/OtherBridge");
    ASSERT_NE(cls, nullptr);
    jmethodID callAll = env->GetStaticMethodID(cls, "callAll", "()Z");
    ASSERT_NE(callAll, nullptr);
    // callAll reports the unregistered awc through its return value. It must deal with the failed
    // call itself, since no exception may be pending afterwards.
    const jboolean awcMissing = env->CallStaticBooleanMethod(cls, callAll);
    EXPECT_FALSE(env->ExceptionCheck());
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    EXPECT_TRUE(awcMissing);
    engine::FunctionQueue::gameThread().drain();
    // The second class is bound to the same native functions, so its calls go through the same
    // queue into the fixture's slots.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "rr");
    EXPECT_EQ(events[0].kind, 5);
    EXPECT_EQ(events[1].what, "awd");
    EXPECT_EQ(events[1].text, "closed");
}
