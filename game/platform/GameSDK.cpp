/*
 * Carries the game's requests to static Java methods and brings their results back as plain C++
 * values. Most wrappers only supply a Java method name to one of the generic call overloads at the
 * end, where the C++ argument types select the JNI descriptor; the others pass their own
 * descriptor to the engine's call helpers, some of them to reach the activity class instead of the
 * bridge class. Answers that come later do not return through these calls: the native callbacks
 * queue them for the game thread, where they run the handler slots defined here.
 */
#include "game/platform/GameSDK.h"

#include <utility>

#include "engine/jni/JniCall.h"
#include "engine/jni/JniHelper.h"
#include "game/platform/GameSDKNatives.h"

using engine::callStaticMethod;
using engine::callStaticVoidMethod;

// The native callbacks test a slot before calling it, so an event whose slot is still empty is
// dropped without error.
std::function<void(bool, int)> GameSDK::onRewardAdResultCallback;
std::function<void(int, const char*)> GameSDK::onAdClosedCallback;
std::function<void(int, const char*)> GameSDK::onAdshowdCallback;
std::function<void(int, bool, int)> GameSDK::onSNSCallback;
std::function<void(bool)> GameSDK::onLoginCallback;

namespace {

// The bridge class's natives are registered whenever a VM is set, so that they survive
// static linking even though nothing in the library refers to them by name.
[[maybe_unused]] const bool g_nativesAdded =
    (engine::JniHelper::addNativeRegistrar(&registerGameSDKNatives), true);

// The natives are registered on the class named by this same constant, so calls in both directions
// meet in one Java class. JNI wants the slash form of the name, not dots.
constexpr const char* kBridge = GameSDK::SDK_CLASS_NAME_;
constexpr const char* kActivity = GameSDK::CUSTOM_CLASS_NAME_;
// The two text fallbacks are objects built during static initialisation, so text getters must not
// run from another file's static initialisers.
const std::string kNoText;
const std::string kEmptyObject = "{}";

}  // namespace

// Does nothing when the current thread gets no JNI environment.
void GameSDK::registerNatives() {
    if (JNIEnv* env = engine::JniHelper::getEnv()) registerGameSDKNatives(env);
}

// ---- ads ----

bool GameSDK::hasRewardAd(const char* placement) {
    // An unreachable Java side gives false, which a caller cannot tell from having no ad ready.
    return callBoolMethod("hasRewardAd", placement);
}

// Nothing about the outcome is returned here. Reward results come in through queueRewardAdResult,
// which passes success and a tag to onRewardAdResultCallback.
void GameSDK::showRewardAd(const char* placement, int tag) {
    callVoidMethod("showRewardAd", placement, tag);
}

bool GameSDK::hasRewardedInterstitial() {
    return callBoolMethod("hasRewardedInterstitial");
}

void GameSDK::showRewardedInterstitial() {
    callVoidMethod("showRewardedInterstitial");
}

// Unlike the form without arguments, this one calls the activity class, under another method name.
// The Java signature takes the text first and the number second, so the arguments are passed in
// the reverse of this function's own order.
void GameSDK::showRewardedInterstitial(int tag, const char* placement) {
    callStaticVoidMethod(kActivity, "showRewardVideo", "(Ljava/lang/String;I)V", placement, tag);
}

// The Java name is "hasFull", without the "Ad" that its show counterpart carries.
bool GameSDK::hasFullAd(const char* placement) {
    return callBoolMethod("hasFull", placement);
}

void GameSDK::showFullAd(const char* placement) {
    callVoidMethod("showFullAd", placement);
}

bool GameSDK::hasBanner(const char* placement) {
    return callBoolMethod("hasBanner", placement);
}

// Takes a number, while hasBanner takes a placement text; the int argument selects the (I)V
// overload.
void GameSDK::showBanner(int code) {
    callVoidMethod("showBanner", code);
}

void GameSDK::closeBanner() {
    callVoidMethod("closeBanner");
}

bool GameSDK::hasOrchidBannerAd() {
    return callBoolMethod("hasOrchidBannerAd");
}

// Four ints and a text select the (IIIILjava/lang/String;)V overload, so the Java method must
// declare its parameters in exactly this order.
void GameSDK::showOrchidBannerAd(int x, int y, int width, int height, const char* placement) {
    callVoidMethod("showOrchidBannerAd", x, y, width, height, placement);
}

void GameSDK::closeOrchidBannerAd() {
    callVoidMethod("closeOrchidBannerAd");
}

// Asks about the icon ad only; the banner has its own query in hasOrchidBannerAd.
bool GameSDK::isOrchidAdAvailable() {
    return callBoolMethod("hasOrchidIconAd");
}

void GameSDK::showOrchidIconAd(int x, int y, int width, int height, const char* placement) {
    callVoidMethod("showOrchidIconAd", x, y, width, height, placement);
}

void GameSDK::closeOrchidIconAd() {
    callVoidMethod("closeOrchidIconAd");
}

// Java method names are case-sensitive, so the capitals of "hasGDPR" must stay although the C++
// name differs.
bool GameSDK::hasGdpr() {
    return callBoolMethod("hasGDPR");
}

// The Java method answers with a boolean that nobody needs.
void GameSDK::resetGdpr() {
    // JNI finds a method by name and descriptor, return type included. callVoidMethod would look
    // for ()V and miss a method that returns a boolean.
    callBoolMethod("resetGDPR");
}

// ---- analytics ----

void GameSDK::trackEvent(const char* name, const char* params) {
    callVoidMethod("trackEvent", name, params);
}

void GameSDK::trackEvent(const char* name) {
    trackEvent(name, "default,default");
}

// ---- remote configuration ----

int GameSDK::getRemoteConfigInt(const char* key, int) {
    return callStaticMethod(kBridge, "getRemoteConfigInt", "(Ljava/lang/String;)I", 0, key);
}

long GameSDK::getRemoteConfigLong(const char* key, long) {
    return callStaticMethod(kBridge, "getRemoteConfigLong", "(Ljava/lang/String;)J", 0L, key);
}

double GameSDK::getRemoteConfigDouble(const char* key, double) {
    return callStaticMethod(kBridge, "getRemoteConfigDouble", "(Ljava/lang/String;)D", 0.0, key);
}

bool GameSDK::getRemoteConfigBoolean(const char* key, bool) {
    return callStaticMethod(kBridge, "getRemoteConfigBoolean", "(Ljava/lang/String;)Z", false, key);
}

// Goes through the overload that takes a text, so its fallback is "{}", whereas getConfig, with an
// int, falls back to kNoText.
std::string GameSDK::getRemoteConfigString(const char* key, const char*) {
    return callUTFMethod("getRemoteConfigString", key);
}

std::string GameSDK::getConfig(int id) {
    return callUTFMethod("getConfig", id);
}

// ---- device and app ----

void GameSDK::toast(const char* text) {
    callVoidMethod("toast", text);
}

// Handled by the activity class, where the method is called "shock".
void GameSDK::vibrate(int amount) {
    callStaticVoidMethod(kActivity, "shock", "(I)V", amount);
}

void GameSDK::rateUs() {
    callVoidMethod("rate");
}

void GameSDK::onQuit() {
    callVoidMethod("onQuit");
}

bool GameSDK::hasNotch() {
    return callBoolMethod("hasNotch");
}

bool GameSDK::isNetworkConnected() {
    return callBoolMethod("isNetworkConnected");
}

// The capital P is part of the Java name.
void GameSDK::postEmail(const char* subject, const char* body) {
    callStaticVoidMethod(kActivity, "PostEmail", "(Ljava/lang/String;Ljava/lang/String;)V", subject,
                         body);
}

std::string GameSDK::getPreData() {
    return callStaticMethod(kActivity, "readPreData", "()Ljava/lang/String;", kNoText);
}

// No address is passed, so the Java method has to know by itself what to open.
void GameSDK::openUrl() {
    callStaticVoidMethod(kActivity, "openUrl", "()V");
}

// ---- notifications ----

void GameSDK::pushLocalMessage(const char* id, const char* title, const char* body, int delay,
                               int repeat, bool sound, const char* icon, const char* extra) {
    // The three adjacent literals join into one descriptor. Its order, three texts, two ints, a
    // boolean and two texts, must stay in step with the argument list below it.
    callStaticVoidMethod(kBridge, "pushLocalMessage",
                         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIZ"
                         "Ljava/lang/String;Ljava/lang/String;)V",
                         id, title, body, delay, repeat, sound, icon, extra);
}

void GameSDK::cancelLocalNotification(const char* id) {
    callVoidMethod("cancelLocalMessage", id);
}

bool GameSDK::isNotificationEnabled() {
    return callBoolMethod("isNotificationEnabled");
}

void GameSDK::openNotificationSettings() {
    callVoidMethod("openNotificationSettings");
}

// ---- social log-in and sharing ----

void GameSDK::login(std::function<void(bool)> callback) {
    // The slot is filled before Java is called, so a result that comes back quickly finds the new
    // handler. It stays installed after the result and is replaced by the next login; an empty
    // callback simply means that nobody is told.
    onLoginCallback = std::move(callback);
    callVoidMethod("login");
}

void GameSDK::logout() {
    callVoidMethod("logout");
}

bool GameSDK::isLogin() {
    return callBoolMethod("isLogin");
}

// The form without arguments falls back to kNoText, not to "{}".
std::string GameSDK::me() {
    return callUTFMethod("me");
}

std::string GameSDK::friends() {
    return callUTFMethod("friends");
}

void GameSDK::like() {
    callVoidMethod("like");
}

void GameSDK::invite() {
    callVoidMethod("invite");
}

void GameSDK::share() {
    callVoidMethod("share");
}

std::string GameSDK::getExtraData() {
    return callUTFMethod("getExtraData");
}

// ---- generic calls ----

void GameSDK::callVoidMethod(const char* method) {
    callStaticVoidMethod(kBridge, method, "()V");
}

void GameSDK::callVoidMethod(const char* method, const char* a) {
    callStaticVoidMethod(kBridge, method, "(Ljava/lang/String;)V", a);
}

// A bool argument promotes to int and lands here too, so it is sent as I; a Java method that
// declares a boolean needs a direct call with Z, as in pushLocalMessage.
void GameSDK::callVoidMethod(const char* method, int a) {
    callStaticVoidMethod(kBridge, method, "(I)V", a);
}

void GameSDK::callVoidMethod(const char* method, const char* a, int b) {
    callStaticVoidMethod(kBridge, method, "(Ljava/lang/String;I)V", a, b);
}

void GameSDK::callVoidMethod(const char* method, const char* a, const char* b) {
    callStaticVoidMethod(kBridge, method, "(Ljava/lang/String;Ljava/lang/String;)V", a, b);
}

// The mirror image of the text-then-number form above; the order of the caller's arguments decides
// which Java signature is looked up.
void GameSDK::callVoidMethod(const char* method, int a, const char* b) {
    callStaticVoidMethod(kBridge, method, "(ILjava/lang/String;)V", a, b);
}

void GameSDK::callVoidMethod(const char* method, int a, int b, int c, int d, const char* e) {
    callStaticVoidMethod(kBridge, method, "(IIIILjava/lang/String;)V", a, b, c, d, e);
}

// False means either that Java answered false or that the call did not get through.
bool GameSDK::callBoolMethod(const char* method) {
    return callStaticMethod(kBridge, method, "()Z", false);
}

bool GameSDK::callBoolMethod(const char* method, const char* a) {
    return callStaticMethod(kBridge, method, "(Ljava/lang/String;)Z", false, a);
}

bool GameSDK::callBoolMethod(const char* method, int a) {
    return callStaticMethod(kBridge, method, "(I)Z", false, a);
}

// The numeric forms build the same kind of call as the remote configuration getters, but with the
// method name left to the caller.
int GameSDK::callIntMethod(const char* method, const char* a) {
    return callStaticMethod(kBridge, method, "(Ljava/lang/String;)I", 0, a);
}

long GameSDK::callLongMethod(const char* method, const char* a) {
    return callStaticMethod(kBridge, method, "(Ljava/lang/String;)J", 0L, a);
}

double GameSDK::callDoubleMethod(const char* method, const char* a) {
    return callStaticMethod(kBridge, method, "(Ljava/lang/String;)D", 0.0, a);
}

std::string GameSDK::callUTFMethod(const char* method) {
    return callStaticMethod(kBridge, method, "()Ljava/lang/String;", kNoText);
}

std::string GameSDK::callUTFMethod(const char* method, int a) {
    return callStaticMethod(kBridge, method, "(I)Ljava/lang/String;", kNoText, a);
}

// The only generic form whose fallback is an empty JSON object, so a caller that parses the result
// still gets well-formed input.
std::string GameSDK::callUTFMethod(const char* method, const char* a) {
    return callStaticMethod(kBridge, method, "(Ljava/lang/String;)Ljava/lang/String;", kEmptyObject,
                            a);
}
