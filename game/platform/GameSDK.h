// The game's only door to the app's Java side (ads, analytics, remote configuration,
// notifications, social log-in, toasts, vibration): static operations that each call one
// static Java method and return a fixed fallback when it cannot be reached, and the handler
// slots that the Java side's native callbacks reach on the game thread.
#pragma once

#include <functional>
#include <string>

class GameSDK {
  public:
    // JNI class paths of the bridge class and of the activity class.
    static constexpr const char* SDK_CLASS_NAME_ = "com/zorvane/game/platform/GameBridge";
    static constexpr const char* CUSTOM_CLASS_NAME_ = "com/zorvane/game/AppActivity";

    // Handler slots, read and written on the game thread only; empty until the game fills them.
    static std::function<void(bool success, int tag)> onRewardAdResultCallback;
    static std::function<void(int kind, const char* text)> onAdClosedCallback;
    static std::function<void(int kind, const char* text)> onAdshowdCallback;
    static std::function<void(int kind, bool success, int value)> onSNSCallback;
    static std::function<void(bool success)> onLoginCallback;

    // Registers the bridge class's native methods with the Java VM (done by the engine's JNI
    // utility as soon as a VM is set; calling it again does no harm).
    static void registerNatives();

    // Ads.
    static bool hasRewardAd(const char* placement);
    static void showRewardAd(const char* placement, int tag);
    static bool hasRewardedInterstitial();
    static void showRewardedInterstitial();
    static void showRewardedInterstitial(int tag, const char* placement);
    static bool hasFullAd(const char* placement);
    static void showFullAd(const char* placement);
    static bool hasBanner(const char* placement);
    static void showBanner(int code);
    static void closeBanner();
    static bool hasOrchidBannerAd();
    static void showOrchidBannerAd(int x, int y, int width, int height, const char* placement);
    static void closeOrchidBannerAd();
    static bool isOrchidAdAvailable();
    static void showOrchidIconAd(int x, int y, int width, int height, const char* placement);
    static void closeOrchidIconAd();
    static bool hasGdpr();
    static void resetGdpr();

    // Analytics; the one-argument form sends the params "default,default".
    static void trackEvent(const char* name, const char* params);
    static void trackEvent(const char* name);

    // Remote configuration; the second argument of each getter has no effect.
    static int getRemoteConfigInt(const char* key, int ignored);
    static long getRemoteConfigLong(const char* key, long ignored);
    static double getRemoteConfigDouble(const char* key, double ignored);
    static bool getRemoteConfigBoolean(const char* key, bool ignored);
    static std::string getRemoteConfigString(const char* key, const char* ignored);
    static std::string getConfig(int id);

    // Device and app.
    static void toast(const char* text);
    static void vibrate(int amount);
    static void rateUs();
    static void onQuit();
    static bool hasNotch();
    static bool isNetworkConnected();
    static void postEmail(const char* subject, const char* body);
    static std::string getPreData();
    static void openUrl();

    // Notifications.
    static void pushLocalMessage(const char* id, const char* title, const char* body, int delay,
                                 int repeat, bool sound, const char* icon, const char* extra);
    static void cancelLocalNotification(const char* id);
    static bool isNotificationEnabled();
    static void openNotificationSettings();

    // Social log-in and sharing; `login` installs `callback` as onLoginCallback first.
    static void login(std::function<void(bool)> callback);
    static void logout();
    static bool isLogin();
    static std::string me();
    static std::string friends();
    static void like();
    static void invite();
    static void share();
    static std::string getExtraData();

    // Operations that never reach Java.
    static void onCreate() {}
    static void rateInApp() {}
    static void cancelAllLocalNotifications() {}
    static int getScreenWidth() { return 0; }
    static int getScreenHeight() { return 0; }
    static int getScreenDesignWidth() { return 0; }
    static int getScreenDesignHeight() { return 0; }
    static bool justShowFullAd() { return false; }
    static bool isIPhoneX() { return false; }
    static bool isIPad() { return false; }

    // Generic calls of a static method of the bridge class, by name, with fixed signatures.
    static void callVoidMethod(const char* method);
    static void callVoidMethod(const char* method, const char* a);
    static void callVoidMethod(const char* method, int a);
    static void callVoidMethod(const char* method, const char* a, int b);
    static void callVoidMethod(const char* method, const char* a, const char* b);
    static void callVoidMethod(const char* method, int a, const char* b);
    static void callVoidMethod(const char* method, int a, int b, int c, int d, const char* e);
    static bool callBoolMethod(const char* method);
    static bool callBoolMethod(const char* method, const char* a);
    static bool callBoolMethod(const char* method, int a);
    static int callIntMethod(const char* method, const char* a);
    static long callLongMethod(const char* method, const char* a);
    static double callDoubleMethod(const char* method, const char* a);
    static std::string callUTFMethod(const char* method);
    static std::string callUTFMethod(const char* method, int a);
    static std::string callUTFMethod(const char* method, const char* a);
};
