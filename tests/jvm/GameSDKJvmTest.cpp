// GameSDK over a real Java VM with the desktop stand-in: each operation reaches its Java
// method with its arguments in order, and the Java result comes back converted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "JvmEnvironment.h"
#include "engine/jni/JniCall.h"
#include "game/platform/SDKConfig.h"
#include "tests/game/GameSDKFallbacks.h"

namespace {

using sdktest::valueCall;
using sdktest::voidCall;
using S = GameSDK;

struct Reach {
    // Used only to name the row in a failure message, so it can tell overloads apart, as in
    // "callUTFMethod(i)".
    const char* operation;
    // Runs inside the loop, not while the table is built, so the log holds this row's Java call
    // alone when it is read.
    std::function<std::string()> call;
    std::string javaCall;  // as the stand-in records it
    // The converted answer as text: numbers and booleans stand plain, strings are in single
    // quotes, and void operations give an empty text.
    std::string result;
};

// Writes content to a file in the test folder and returns its path, ready to be handed to Java in
// a property. A second call with the same name in one process replaces the content, as happens
// with player_type.json in two tests.
std::string writeTemp(const std::string& name, const std::string& content) {
    // The process id keeps test processes that run side by side apart.
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "-" + name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Java can open it. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

}  // namespace

// The properties come first because the rows ask for them when they run. A new row needs an answer
// that differs from its fallback, or a call that never reached Java could still give the expected
// result.
TEST(GameSDKJvm, EveryOperationReachesItsJavaMethodAndConvertsTheResult) {
    // Switches and values the stand-in answers with, so that no answer is a fallback.
    for (const char* key :
         {"zorvane.ads.full.available", "zorvane.ads.banner.available",
          "zorvane.ads.orchid.banner.available", "zorvane.ads.orchid.icon.available",
          "zorvane.gdpr", "zorvane.device.notch", "zorvane.notifications.enabled"}) {
        jvmtest::setProperty(key, "true");
    }
    // The row passes 7 as its default, so 42 can only have come from the Java side.
    jvmtest::setProperty("zorvane.remote.answer", "42");
    // This is -2^33, which does not fit in 32 bits: cut down to an int it would become 0, so the
    // row fails if the value is narrowed on the way.
    jvmtest::setProperty("zorvane.remote.big", "-8589934592");
    // A quarter is exact in binary, so the text comparison meets no rounding.
    jvmtest::setProperty("zorvane.remote.ratio", "0.25");
    jvmtest::setProperty("zorvane.remote.on", "true");
    // The property holds the path of a document, while the row expects the document's content. The
    // user_division row relies on having no such property and expects '{}'.
    jvmtest::setProperty("zorvane.remote.file.player_type",
                         writeTemp("player_type.json", R"({"level_up":false})"));
    jvmtest::setProperty("zorvane.config.3", "third");
    jvmtest::setProperty("zorvane.pre.data", "pre");
    // The bytes after "me " are a two-byte and a four-byte UTF-8 character. Java keeps the second
    // as a surrogate pair, and the row expects the same UTF-8 bytes back.
    jvmtest::setProperty("zorvane.social.me", "me \xC3\xA9\xF0\x9F\x98\x80");
    jvmtest::setProperty("zorvane.social.friends", "[]");
    jvmtest::setProperty("zorvane.extra.data", "extra");

    // The Java name is not always the C++ one: hasFullAd calls hasFull, vibrate calls shock and
    // isOrchidAdAvailable calls hasOrchidIconAd. Where an operation takes several numbers they
    // differ, as in 1, 2, 3, 4, so swapped arguments show up in the recorded call.
    const std::vector<Reach> table = {
        {"hasRewardAd", valueCall([] { return S::hasRewardAd("reward"); }),
         R"(hasRewardAd("reward"))", "true"},
        {"hasRewardedInterstitial", valueCall([] { return S::hasRewardedInterstitial(); }),
         "hasRewardedInterstitial()", "true"},
        {"showRewardedInterstitial()", voidCall([] { S::showRewardedInterstitial(); }),
         "showRewardedInterstitial()", ""},
        {"hasFullAd", valueCall([] { return S::hasFullAd("end"); }), R"(hasFull("end"))", "true"},
        {"showFullAd", voidCall([] { S::showFullAd("end"); }), R"(showFullAd("end"))", ""},
        {"hasBanner", valueCall([] { return S::hasBanner("bottom"); }), R"(hasBanner("bottom"))",
         "true"},
        {"showBanner", voidCall([] { S::showBanner(5); }), "showBanner(5)", ""},
        {"closeBanner", voidCall([] { S::closeBanner(); }), "closeBanner()", ""},
        {"hasOrchidBannerAd", valueCall([] { return S::hasOrchidBannerAd(); }),
         "hasOrchidBannerAd()", "true"},
        {"showOrchidBannerAd", voidCall([] { S::showOrchidBannerAd(1, 2, 3, 4, "orchid"); }),
         R"(showOrchidBannerAd(1, 2, 3, 4, "orchid"))", ""},
        {"closeOrchidBannerAd", voidCall([] { S::closeOrchidBannerAd(); }), "closeOrchidBannerAd()",
         ""},
        {"isOrchidAdAvailable", valueCall([] { return S::isOrchidAdAvailable(); }),
         "hasOrchidIconAd()", "true"},
        {"showOrchidIconAd", voidCall([] { S::showOrchidIconAd(-5, 6, 7, 8, "icon"); }),
         R"(showOrchidIconAd(-5, 6, 7, 8, "icon"))", ""},
        {"closeOrchidIconAd", voidCall([] { S::closeOrchidIconAd(); }), "closeOrchidIconAd()", ""},
        {"hasGdpr", valueCall([] { return S::hasGdpr(); }), "hasGDPR()", "true"},
        {"resetGdpr", voidCall([] { S::resetGdpr(); }), "resetGDPR()", ""},
        {"trackEvent(name, params)", voidCall([] { S::trackEvent("level", "level_3"); }),
         R"(trackEvent("level", "level_3"))", ""},
        {"trackEvent(name)", voidCall([] { S::trackEvent("pause_click"); }),
         R"(trackEvent("pause_click", "default,default"))", ""},
        {"getRemoteConfigInt", valueCall([] { return S::getRemoteConfigInt("answer", 7); }),
         R"(getRemoteConfigInt("answer"))", "42"},
        {"getRemoteConfigLong", valueCall([] { return S::getRemoteConfigLong("big", 7L); }),
         R"(getRemoteConfigLong("big"))", "-8589934592"},
        {"getRemoteConfigDouble", valueCall([] { return S::getRemoteConfigDouble("ratio", 7.0); }),
         R"(getRemoteConfigDouble("ratio"))", "0.25"},
        {"getRemoteConfigBoolean", valueCall([] { return S::getRemoteConfigBoolean("on", false); }),
         R"(getRemoteConfigBoolean("on"))", "true"},
        {"getRemoteConfigString",
         valueCall([] { return S::getRemoteConfigString("player_type", nullptr); }),
         R"(getRemoteConfigString("player_type"))", R"('{"level_up":false}')"},
        {"getRemoteConfigString without a document",
         valueCall([] { return S::getRemoteConfigString("user_division", "ignored"); }),
         R"(getRemoteConfigString("user_division"))", "'{}'"},
        {"getConfig", valueCall([] { return S::getConfig(3); }), "getConfig(3)", "'third'"},
        {"toast", voidCall([] { S::toast("No ad now, try later."); }),
         R"(toast("No ad now, try later."))", ""},
        {"vibrate", voidCall([] { S::vibrate(100); }), "shock(100)", ""},
        {"rateUs", voidCall([] { S::rateUs(); }), "rate()", ""},
        {"hasNotch", valueCall([] { return S::hasNotch(); }), "hasNotch()", "true"},
        {"isNetworkConnected", valueCall([] { return S::isNetworkConnected(); }),
         "isNetworkConnected()", "true"},
        {"postEmail", voidCall([] { S::postEmail("subject", "body"); }),
         R"(PostEmail("subject", "body"))", ""},
        {"getPreData", valueCall([] { return S::getPreData(); }), "readPreData()", "'pre'"},
        {"openUrl", voidCall([] { S::openUrl(); }), "openUrl()", ""},
        {"pushLocalMessage",
         voidCall([] { S::pushLocalMessage("id", "title", "body", 60, 2, true, "icon", "x"); }),
         R"(pushLocalMessage("id", "title", "body", 60, 2, true, "icon", "x"))", ""},
        {"cancelLocalNotification", voidCall([] { S::cancelLocalNotification("id"); }),
         R"(cancelLocalMessage("id"))", ""},
        {"isNotificationEnabled", valueCall([] { return S::isNotificationEnabled(); }),
         "isNotificationEnabled()", "true"},
        {"openNotificationSettings", voidCall([] { S::openNotificationSettings(); }),
         "openNotificationSettings()", ""},
        {"logout", voidCall([] { S::logout(); }), "logout()", ""},
        {"isLogin", valueCall([] { return S::isLogin(); }), "isLogin()", "false"},
        {"me", valueCall([] { return S::me(); }), "me()", "'me \xC3\xA9\xF0\x9F\x98\x80'"},
        {"friends", valueCall([] { return S::friends(); }), "friends()", "'[]'"},
        {"like", voidCall([] { S::like(); }), "like()", ""},
        {"invite", voidCall([] { S::invite(); }), "invite()", ""},
        {"share", voidCall([] { S::share(); }), "share()", ""},
        {"getExtraData", valueCall([] { return S::getExtraData(); }), "getExtraData()", "'extra'"},
        // Generic calls by name.
        {"callVoidMethod()", voidCall([] { S::callVoidMethod("closeBanner"); }), "closeBanner()",
         ""},
        {"callVoidMethod(s)", voidCall([] { S::callVoidMethod("toast", "hi"); }), R"(toast("hi"))",
         ""},
        {"callVoidMethod(i)", voidCall([] { S::callVoidMethod("showBanner", -1); }),
         "showBanner(-1)", ""},
        {"callVoidMethod(s, s)", voidCall([] { S::callVoidMethod("trackEvent", "a", "b"); }),
         R"(trackEvent("a", "b"))", ""},
        {"callVoidMethod(i, i, i, i, s)",
         voidCall([] { S::callVoidMethod("showOrchidIconAd", 9, 8, 7, 6, "e"); }),
         R"(showOrchidIconAd(9, 8, 7, 6, "e"))", ""},
        {"callBoolMethod()", valueCall([] { return S::callBoolMethod("hasNotch"); }), "hasNotch()",
         "true"},
        {"callBoolMethod(s)", valueCall([] { return S::callBoolMethod("hasBanner", "b"); }),
         R"(hasBanner("b"))", "true"},
        {"callIntMethod",
         valueCall([] { return S::callIntMethod("getRemoteConfigInt", "answer"); }),
         R"(getRemoteConfigInt("answer"))", "42"},
        {"callLongMethod",
         valueCall([] { return S::callLongMethod("getRemoteConfigLong", "big"); }),
         R"(getRemoteConfigLong("big"))", "-8589934592"},
        {"callDoubleMethod",
         valueCall([] { return S::callDoubleMethod("getRemoteConfigDouble", "ratio"); }),
         R"(getRemoteConfigDouble("ratio"))", "0.25"},
        {"callUTFMethod()", valueCall([] { return S::callUTFMethod("getExtraData"); }),
         "getExtraData()", "'extra'"},
        {"callUTFMethod(i)", valueCall([] { return S::callUTFMethod("getConfig", 3); }),
         "getConfig(3)", "'third'"},
        {"callUTFMethod(s)",
         valueCall([] { return S::callUTFMethod("getRemoteConfigString", "nothing"); }),
         R"(getRemoteConfigString("nothing"))", "'{}'"},
    };

    // Drops what earlier tests left in the log, otherwise the first row would be compared with
    // their calls as well.
    jvmtest::takeCalls();
    for (const auto& row : table) {
        // The call has to come before the log is taken, since it is what fills the log.
        EXPECT_EQ(row.call(), row.result) << row.operation;
        // The whole log is compared, so an extra Java call fails the row just as a missing one
        // does. Taking it also leaves the log empty for the next row.
        EXPECT_EQ(jvmtest::takeCalls(), row.javaCall) << row.operation;
        // An exception left pending would make most later JNI calls invalid, so it is caught at
        // the row that caused it.
        EXPECT_FALSE(jvmtest::env()->ExceptionCheck()) << row.operation;
    }
}

// JNI's own string functions use modified UTF-8, which writes a character beyond U+FFFF as two
// three-byte surrogates instead of four bytes. Plain UTF-8 therefore needs a conversion both ways:
// toast checks the way into Java, echo the way there and back.
TEST(GameSDKJvm, TextsKeepCharactersOutsideTheBasicPlane) {
    // Holds characters of two, four and three bytes in UTF-8, in that order, among plain ASCII.
    const std::string text = "caf\xC3\xA9 \xF0\x9F\x8E\x88 \xE4\xB8\xAD";
    jvmtest::takeCalls();
    GameSDK::toast(text.c_str());
    EXPECT_EQ(jvmtest::takeCalls(), "toast(\"" + text + "\")");
    // The argument after the signature is the fallback and those behind it go to Java. The
    // fallback "?" differs from the text, so a failed call cannot pass for an echo.
    EXPECT_EQ(engine::callStaticMethod("com/zorvane/test/Odd", "echo",
                                       "(Ljava/lang/String;)Ljava/lang/String;", std::string("?"),
                                       text.c_str()),
              text);
}

// An explicit null is not the same as leaving the parameter out: here Java gets "", while the
// overload with only a name sends "default,default".
TEST(GameSDKJvm, NullTextsReachJavaAsEmptyStrings) {
    jvmtest::takeCalls();
    GameSDK::trackEvent("name", nullptr);
    EXPECT_EQ(jvmtest::takeCalls(), R"(trackEvent("name", ""))");
}

// Each call asks for a method that does not exist in that form. The fallback depends on the return
// type: false, 0 or "{}", and a void call simply does nothing.
TEST(GameSDKJvm, WrongNameOrSignatureGivesTheFallback) {
    jvmtest::takeCalls();
    EXPECT_FALSE(GameSDK::callBoolMethod("noSuchMethod", 1));
    // A JNI lookup matches the return type too, so asking for an int version of a boolean method
    // finds nothing.
    EXPECT_EQ(GameSDK::callIntMethod("hasRewardAd", "reward"), 0);  // exists, but returns Z
    EXPECT_EQ(GameSDK::callUTFMethod("hasRewardAd", "reward"), "{}");
    GameSDK::callVoidMethod("toast", 5);  // toast takes a String
    // An empty log shows that none of the four calls got as far as a Java method.
    EXPECT_EQ(jvmtest::takeCalls(), "");
    // A failed JNI method lookup leaves a NoSuchMethodError pending, which has to be cleared
    // before the thread makes further calls.
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
}

TEST(GameSDKJvm, ThrowingOrNullAnsweringJavaGivesTheFallback) {
    // The fallback -3 is unlike the 0 a failed JNI call commonly yields, so it shows that the
    // caller's own value came back.
    EXPECT_EQ(engine::callStaticMethod("com/zorvane/test/Odd", "fail", "(Ljava/lang/String;)I", -3,
                                       "on purpose"),
              -3);
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
    // No exception is involved here: Java answers null, and the fallback stands in for the missing
    // string.
    EXPECT_EQ(engine::callStaticMethod("com/zorvane/test/Odd", "nothing", "()Ljava/lang/String;",
                                       std::string("{}")),
              "{}");
    // The VM goes on answering.
    EXPECT_TRUE(GameSDK::hasRewardAd("reward"));
}

TEST(GameSDKJvm, AnalyticsEventsAreAppendedToTheLog) {
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "-analytics.log";
    // Events are appended, so a file left over under the same name would add its lines to the
    // comparison.
    std::remove(path.c_str());
    jvmtest::setProperty("zorvane.analytics.log", path);
    GameSDK::trackEvent("pause_click");
    GameSDK::trackEvent("coin_acquisition", "300");
    // Cleared before the file is read, so that events tracked by later tests are not logged to
    // this path.
    jvmtest::clearProperty("zorvane.analytics.log");
    std::ifstream in(path);
    std::stringstream log;
    log << in.rdbuf();
    // One line per event in call order: name, tab, parameters. The event tracked by name alone
    // gets the default parameters.
    EXPECT_EQ(log.str(), "pause_click\tdefault,default\ncoin_acquisition\t300\n");
    std::remove(path.c_str());
}

// The request goes from C++ to Java and back into the native quit function that the test
// environment registers. The counter is not reset between tests, so only the difference counts,
// and it must have risen by the time onQuit returns.
TEST(GameSDKJvm, QuitReachesTheHost) {
    const int before = jvmtest::quitRequests();
    GameSDK::onQuit();
    EXPECT_EQ(jvmtest::quitRequests(), before + 1);
}

TEST(GameSDKJvm, RemoteConfigurationComesFromTheJavaSide) {
    jvmtest::setProperty("zorvane.remote.file.player_type",
                         writeTemp("player_type.json", R"({"home_back": false,
                                   "balloon_show": {"begin_stage": 2, "end_stage": 30}})"));
    // This property stays set afterwards, while the table test expects '{}' for user_division, so
    // within one process that test has to run before this one.
    jvmtest::setProperty("zorvane.remote.file.user_division",
                         writeTemp("user_division.json", R"({"begin_stage": 12, "hard": 3})"));
    SDKConfig* config = SDKConfig::getInstance();
    // Reads the documents through the bridge, so both properties must be in place before it. The
    // results stay in the shared SDKConfig instance.
    config->parseConfigs();
    EXPECT_FALSE(config->playerType.homeBack);
    // The documents name only some of the settings. Those they leave out are expected at their
    // defaults: this one true, the balloon's hard 10 and the end stage of dynamicDiff 80.
    EXPECT_TRUE(config->playerType.levelUpVideo);
    EXPECT_EQ(config->playerType.balloonShow.beginStage, 2);
    EXPECT_EQ(config->playerType.balloonShow.endStage, 30);
    EXPECT_EQ(config->playerType.balloonShow.hard, 10);
    EXPECT_EQ(config->dynamicDiff.beginStage, 12);
    EXPECT_EQ(config->dynamicDiff.endStage, 80);
    EXPECT_EQ(config->dynamicDiff.hard, 3);
}

namespace {

// Java counts the live threads in the caller's thread group and its subgroups. A native thread
// that attaches without naming a group joins the main one, so one that stayed attached would raise
// the count.
int javaThreadCount() {
    return engine::callStaticMethod("java/lang/Thread", "activeCount", "()I", -1);
}

}  // namespace

// Compares the number of Java threads before and after a plain C++ thread uses the bridge: the
// call must attach the thread by itself, and the thread's end must detach it again.
TEST(GameSDKJvm, AThreadTheVmDoesNotKnowIsAttachedAndLetGoWhenItEnds) {
    const int before = javaThreadCount();
    bool answer = false;
    // Starts at the failing value, as answer does, so the checks pass only if the thread really
    // set both.
    bool wasAttached = true;
    std::thread caller([&] {
        JavaVM* vm = engine::JniHelper::getJavaVM();
        void* env = nullptr;
        // GetEnv only reports whether the thread is attached and does not attach it. It has to run
        // before hasRewardAd, which needs the thread attached.
        wasAttached = vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK;
        answer = GameSDK::hasRewardAd("reward");
    });
    // The join makes the captured results ready to read and ensures the thread's exit cleanup has
    // run before the second count.
    caller.join();
    EXPECT_FALSE(wasAttached);
    EXPECT_TRUE(answer);
    EXPECT_EQ(javaThreadCount(), before);
}
