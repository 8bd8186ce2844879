// The desktop stand-in as the headless host drives it: the platform log a tester follows,
// and simulated ads that answer after a number of frames (tick() once a frame).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "JvmEnvironment.h"
#include "engine/base/FunctionQueue.h"
#include "engine/jni/JniCall.h"
#include "game/platform/GameSDK.h"
#include "tests/support/TempFolder.h"

namespace {

// One test makes a series of platform calls and compares the whole log file with the expected
// text; the other steps a simulated ad frame by frame, with a drain after each tick. There is no
// fixture, so each test itself resets the properties, handlers and recorded calls it touched,
// which the whole process shares.
constexpr const char* kAds = "com/zorvane/game/platform/SimulatedAds";

// A file that cannot be opened gives an empty string, so a log that was never written shows up as
// a mismatch in the comparison.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(StandIn, ThePlatformLogHasOneTabSeparatedLinePerCallOfNote) {
    testing_support::TempFolder folder;
    const std::string log = folder.file("platform.log");
    jvmtest::setProperty("zorvane.platform.log", log);
    jvmtest::setProperty("zorvane.ads.answer", "false");
    GameSDK::trackEvent("pause_click");
    GameSDK::trackEvent("level", "level_3");
    // The tab in the message must come out as a space, because a tab separates the fields of a log
    // line.
    GameSDK::toast("No ad now,\ttry later.");
    GameSDK::vibrate(100);
    GameSDK::showRewardAd("reward", 1);
    GameSDK::showRewardedInterstitial(2, "reward");
    GameSDK::rateUs();
    GameSDK::onQuit();
    jvmtest::clearProperty("zorvane.platform.log");
    jvmtest::clearProperty("zorvane.ads.answer");
    engine::FunctionQueue::gameThread().drain();
    jvmtest::takeCalls();
    EXPECT_EQ(readAll(log),
              "track\tpause_click\n"
              "track\tlevel\tlevel_3\n"
              "toast\tNo ad now, try later.\n"
              "vibrate\t100\n"
              "reward_ad\treward\t1\n"
              "interstitial\t2\treward\n"
              "rate\n"
              "quit\n");
}

TEST(StandIn, AdsCountedInFramesAnswerOnTheFrameTheyAreDue) {
    // The handlers capture these locals by reference, so the slots have to be emptied before the
    // test returns.
    int results = 0, closings = 0;
    GameSDK::onRewardAdResultCallback = [&](bool success, int tag) {
        EXPECT_TRUE(success);
        EXPECT_EQ(tag, 3);
        ++results;
    };
    GameSDK::onAdClosedCallback = [&](int kind, const char*) {
        EXPECT_EQ(kind, 1);
        ++closings;
    };
    // A delay of 2 lets two ticks pass without an answer; the third one delivers it.
    jvmtest::setProperty("zorvane.ads.delay.frames", "2");
    GameSDK::showRewardAd("reward", 3);
    for (int frame = 0; frame < 2; ++frame) {
        engine::callStaticVoidMethod(kAds, "tick", "()V");
        engine::FunctionQueue::gameThread().drain();
        EXPECT_EQ(results, 0) << "frame " << frame;
    }
    engine::callStaticVoidMethod(kAds, "tick", "()V");
    // Answered from a Java thread that has finished: both are queued when tick() returns.
    EXPECT_EQ(engine::FunctionQueue::gameThread().pending(), 2u);
    engine::FunctionQueue::gameThread().drain();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(closings, 1);
    // One more tick shows that an answered ad does not answer again.
    engine::callStaticVoidMethod(kAds, "tick", "()V");
    engine::FunctionQueue::gameThread().drain();
    EXPECT_EQ(results, 1);
    jvmtest::clearProperty("zorvane.ads.delay.frames");
    GameSDK::onRewardAdResultCallback = nullptr;
    GameSDK::onAdClosedCallback = nullptr;
    jvmtest::takeCalls();
}
