// Every GameSDK operation with the result it must give when its Java method cannot be
// reached: no VM at all, or a VM without the bridge and activity classes.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/platform/GameSDK.h"

namespace sdktest {

// One table row. Building it runs nothing: the operation is called only when a test invokes call,
// so the same table can serve under different VM conditions.
struct Fallback {
    // Shown when a row fails; overloads are told apart by their parameters, as in
    // "callVoidMethod(s, i)".
    const char* operation;
    std::function<std::string()> call;  // the result as text; "" for void operations
    // Compared as exact text. A string result carries its quotes, so "''" means an empty string
    // was returned, while "" means there was no result at all.
    std::string expected;
};

// The overload is picked by the operation's return type, so the table checks the type too: an
// operation that returned int 0 where false is expected would give "0" and fail.
inline std::string text(bool value) {
    return value ? "true" : "false";
}
inline std::string text(int value) {
    return std::to_string(value);
}
// Needed beside the int overload, because a long converts equally well to bool, int and double and
// the call would be ambiguous.
inline std::string text(long value) {
    return std::to_string(value);
}
// Goes through a stream because std::to_string would turn 0.0 into "0.000000", whereas the stream
// gives "0". It keeps six significant digits, which limits how precise an expected value can be.
inline std::string text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
// Takes only real std::string results. A const char* would choose the bool overload, since a
// pointer converts to bool by a built-in conversion that ranks above constructing a string.
inline std::string text(const std::string& value) {
    return "'" + value + "'";
}

// Wraps an operation without a result. Such a row can only show that the call comes back, because
// the text is empty whatever the operation did.
template <typename F>
std::function<std::string()> voidCall(F f) {
    // Captures f by value, since the lambda passed in is a temporary that is gone by the time the
    // row is called.
    return [f] {
        f();
        return std::string();
    };
}

// Wraps an operation with a result and turns it into text. The text overloads have to stay above
// this template: for built-in types such as int or bool, only overloads declared before it are
// found. A void operation does not compile here and needs voidCall.
template <typename F>
std::function<std::string()> valueCall(F f) {
    return [f] { return text(f()); };
}

// Builds a new table on every call, so callers share no state through it. An operation added to
// GameSDK is covered only once it has a row here.
inline std::vector<Fallback> allFallbacks() {
    using S = GameSDK;
    // The fallback is not the default handed in: getRemoteConfigInt("k", 7) must give 0 and
    // getRemoteConfigBoolean("k", true) must give false. String results differ as well:
    // getRemoteConfigString and callUTFMethod with a string argument give "{}", an empty JSON
    // object, while the other string operations give an empty string. Changing either kind changes
    // what callers have to parse.
    return {
        {"hasRewardAd", valueCall([] { return S::hasRewardAd("reward"); }), "false"},
        {"showRewardAd", voidCall([] { S::showRewardAd("reward", 1); }), ""},
        {"hasRewardedInterstitial", valueCall([] { return S::hasRewardedInterstitial(); }),
         "false"},
        {"showRewardedInterstitial()", voidCall([] { S::showRewardedInterstitial(); }), ""},
        {"showRewardedInterstitial(tag)",
         voidCall([] { S::showRewardedInterstitial(2, "reward"); }), ""},
        {"hasFullAd", valueCall([] { return S::hasFullAd("full"); }), "false"},
        {"showFullAd", voidCall([] { S::showFullAd("full"); }), ""},
        {"hasBanner", valueCall([] { return S::hasBanner("banner"); }), "false"},
        {"showBanner", voidCall([] { S::showBanner(1); }), ""},
        {"closeBanner", voidCall([] { S::closeBanner(); }), ""},
        {"hasOrchidBannerAd", valueCall([] { return S::hasOrchidBannerAd(); }), "false"},
        {"showOrchidBannerAd", voidCall([] { S::showOrchidBannerAd(1, 2, 3, 4, "o"); }), ""},
        {"closeOrchidBannerAd", voidCall([] { S::closeOrchidBannerAd(); }), ""},
        {"isOrchidAdAvailable", valueCall([] { return S::isOrchidAdAvailable(); }), "false"},
        {"showOrchidIconAd", voidCall([] { S::showOrchidIconAd(1, 2, 3, 4, "o"); }), ""},
        {"closeOrchidIconAd", voidCall([] { S::closeOrchidIconAd(); }), ""},
        {"hasGdpr", valueCall([] { return S::hasGdpr(); }), "false"},
        {"resetGdpr", voidCall([] { S::resetGdpr(); }), ""},
        {"trackEvent(name, params)", voidCall([] { S::trackEvent("level", "level_1"); }), ""},
        {"trackEvent(name)", voidCall([] { S::trackEvent("pause_click"); }), ""},
        {"getRemoteConfigInt", valueCall([] { return S::getRemoteConfigInt("k", 7); }), "0"},
        {"getRemoteConfigLong", valueCall([] { return S::getRemoteConfigLong("k", 7L); }), "0"},
        {"getRemoteConfigDouble", valueCall([] { return S::getRemoteConfigDouble("k", 7.5); }),
         "0"},
        {"getRemoteConfigBoolean", valueCall([] { return S::getRemoteConfigBoolean("k", true); }),
         "false"},
        {"getRemoteConfigString",
         valueCall([] { return S::getRemoteConfigString("player_type", nullptr); }), "'{}'"},
        {"getConfig", valueCall([] { return S::getConfig(0); }), "''"},
        {"toast", voidCall([] { S::toast("No ad now, try later."); }), ""},
        {"vibrate", voidCall([] { S::vibrate(100); }), ""},
        {"rateUs", voidCall([] { S::rateUs(); }), ""},
        {"onQuit", voidCall([] { S::onQuit(); }), ""},
        {"hasNotch", valueCall([] { return S::hasNotch(); }), "false"},
        {"isNetworkConnected", valueCall([] { return S::isNetworkConnected(); }), "false"},
        {"postEmail", voidCall([] { S::postEmail("a", "b"); }), ""},
        {"getPreData", valueCall([] { return S::getPreData(); }), "''"},
        {"openUrl", voidCall([] { S::openUrl(); }), ""},
        {"pushLocalMessage",
         voidCall([] { S::pushLocalMessage("a", "b", "c", 1, 2, true, "d", "e"); }), ""},
        {"cancelLocalNotification", voidCall([] { S::cancelLocalNotification("a"); }), ""},
        {"isNotificationEnabled", valueCall([] { return S::isNotificationEnabled(); }), "false"},
        {"openNotificationSettings", voidCall([] { S::openNotificationSettings(); }), ""},
        {"logout", voidCall([] { S::logout(); }), ""},
        {"isLogin", valueCall([] { return S::isLogin(); }), "false"},
        {"me", valueCall([] { return S::me(); }), "''"},
        {"friends", valueCall([] { return S::friends(); }), "''"},
        {"like", voidCall([] { S::like(); }), ""},
        {"invite", voidCall([] { S::invite(); }), ""},
        {"share", voidCall([] { S::share(); }), ""},
        {"getExtraData", valueCall([] { return S::getExtraData(); }), "''"},
        {"callVoidMethod()", voidCall([] { S::callVoidMethod("m"); }), ""},
        {"callVoidMethod(s)", voidCall([] { S::callVoidMethod("m", "a"); }), ""},
        {"callVoidMethod(i)", voidCall([] { S::callVoidMethod("m", 1); }), ""},
        {"callVoidMethod(s, i)", voidCall([] { S::callVoidMethod("m", "a", 1); }), ""},
        {"callVoidMethod(s, s)", voidCall([] { S::callVoidMethod("m", "a", "b"); }), ""},
        {"callVoidMethod(i, s)", voidCall([] { S::callVoidMethod("m", 1, "b"); }), ""},
        {"callVoidMethod(i, i, i, i, s)", voidCall([] { S::callVoidMethod("m", 1, 2, 3, 4, "e"); }),
         ""},
        {"callBoolMethod()", valueCall([] { return S::callBoolMethod("m"); }), "false"},
        {"callBoolMethod(s)", valueCall([] { return S::callBoolMethod("m", "a"); }), "false"},
        {"callBoolMethod(i)", valueCall([] { return S::callBoolMethod("m", 1); }), "false"},
        {"callIntMethod", valueCall([] { return S::callIntMethod("m", "a"); }), "0"},
        {"callLongMethod", valueCall([] { return S::callLongMethod("m", "a"); }), "0"},
        {"callDoubleMethod", valueCall([] { return S::callDoubleMethod("m", "a"); }), "0"},
        {"callUTFMethod()", valueCall([] { return S::callUTFMethod("m"); }), "''"},
        {"callUTFMethod(i)", valueCall([] { return S::callUTFMethod("m", 1); }), "''"},
        {"callUTFMethod(s)", valueCall([] { return S::callUTFMethod("m", "a"); }), "'{}'"},
        // Operations that never reach Java.
        {"onCreate", voidCall([] { S::onCreate(); }), ""},
        {"rateInApp", voidCall([] { S::rateInApp(); }), ""},
        {"cancelAllLocalNotifications", voidCall([] { S::cancelAllLocalNotifications(); }), ""},
        {"getScreenWidth", valueCall([] { return S::getScreenWidth(); }), "0"},
        {"getScreenHeight", valueCall([] { return S::getScreenHeight(); }), "0"},
        {"getScreenDesignWidth", valueCall([] { return S::getScreenDesignWidth(); }), "0"},
        {"getScreenDesignHeight", valueCall([] { return S::getScreenDesignHeight(); }), "0"},
        {"justShowFullAd", valueCall([] { return S::justShowFullAd(); }), "false"},
        {"isIPhoneX", valueCall([] { return S::isIPhoneX(); }), "false"},
        {"isIPad", valueCall([] { return S::isIPad(); }), "false"},
    };
}

}  // namespace sdktest
