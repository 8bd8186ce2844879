// The bridge class of the desktop stand-in: every static method that the native game library
// calls, and the native methods through which the Java side reports back. Ads are simulated
// (SimulatedAds), analytics go to a log file, remote configuration comes from files.
// Properties: zorvane.analytics.log (file that receives one line per event),
// zorvane.remote.file.<key> (file holding the remote-config text of <key>),
// zorvane.remote.<key> (scalar remote-config values), zorvane.config.<id>, and the switches
// named at each method.
package com.zorvane.game.platform;

import com.zorvane.game.AppActivity;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;

public final class GameBridge {
    private GameBridge() {}

    // ---- native methods, implemented by the game library ----

    public static native void rr(boolean success, int tag);
    public static native void aws(int kind, String text);
    public static native void awd(int kind, String text);
    public static native void sns(int kind, boolean success, int value);
    public static native void hal();
    public static native void pv();
    public static native void gr();
    public static native void lar(String text);
    public static native void pe(String text);
    public static native void ps(String text);
    public static native void nd(String text);
    public static native void awc(int kind, String text);
    public static native void sr(int kind, int code, String text);
    public static native void url(int kind, int code, String text);
    public static native void lb(int kind, int code, String first, String second);

    // ---- ads ----

    public static boolean hasRewardAd(String placement) {
        StandIn.record("hasRewardAd", placement);
        return SimulatedAds.available(SimulatedAds.KIND_VIDEO);
    }

    public static void showRewardAd(String placement, int tag) {
        StandIn.record("showRewardAd", placement, tag);
        StandIn.platformLog("reward_ad", placement, tag);
        SimulatedAds.show(SimulatedAds.KIND_VIDEO, placement, tag);
    }

    public static boolean hasRewardedInterstitial() {
        StandIn.record("hasRewardedInterstitial");
        return SimulatedAds.available(SimulatedAds.KIND_INTERSTITIAL);
    }

    // Without a tag there is no reward to hand back: the ad only closes.
    public static void showRewardedInterstitial() {
        StandIn.record("showRewardedInterstitial");
        StandIn.log("rewarded interstitial without a tag");
    }

    public static boolean hasFull(String placement) {
        StandIn.record("hasFull", placement);
        return StandIn.flag("zorvane.ads.full.available", false);
    }

    public static void showFullAd(String placement) {
        StandIn.record("showFullAd", placement);
        StandIn.log("full-screen ad '" + placement + "'");
    }

    public static boolean hasBanner(String placement) {
        StandIn.record("hasBanner", placement);
        return StandIn.flag("zorvane.ads.banner.available", false);
    }

    public static void showBanner(int code) {
        StandIn.record("showBanner", code);
    }

    public static void closeBanner() {
        StandIn.record("closeBanner");
    }

    public static boolean hasOrchidBannerAd() {
        StandIn.record("hasOrchidBannerAd");
        return StandIn.flag("zorvane.ads.orchid.banner.available", false);
    }

    public static void showOrchidBannerAd(int x, int y, int width, int height, String placement) {
        StandIn.record("showOrchidBannerAd", x, y, width, height, placement);
    }

    public static void closeOrchidBannerAd() {
        StandIn.record("closeOrchidBannerAd");
    }

    public static boolean hasOrchidIconAd() {
        StandIn.record("hasOrchidIconAd");
        return StandIn.flag("zorvane.ads.orchid.icon.available", false);
    }

    public static void showOrchidIconAd(int x, int y, int width, int height, String placement) {
        StandIn.record("showOrchidIconAd", x, y, width, height, placement);
    }

    public static void closeOrchidIconAd() {
        StandIn.record("closeOrchidIconAd");
    }

    public static boolean hasGDPR() {
        StandIn.record("hasGDPR");
        return StandIn.flag("zorvane.gdpr", false);
    }

    public static boolean resetGDPR() {
        StandIn.record("resetGDPR");
        return true;
    }

    // ---- analytics ----

    private static final Object analyticsLock = new Object();

    // Appends "name<TAB>params" to the file named by zorvane.analytics.log.
    public static void trackEvent(String name, String params) {
        StandIn.record("trackEvent", name, params);
        if (params == null || params.equals("default,default")) {
            StandIn.platformLog("track", name);
        } else {
            StandIn.platformLog("track", name, params);
        }
        String path = System.getProperty("zorvane.analytics.log");
        if (path == null) return;
        synchronized (analyticsLock) {
            try (Writer out = new OutputStreamWriter(new FileOutputStream(path, true),
                         StandardCharsets.UTF_8)) {
                out.write(name + "\t" + params + "\n");
            } catch (IOException e) {
                StandIn.log("cannot append to the analytics log " + path + ": " + e);
            }
        }
    }

    // ---- remote configuration ----

    public static int getRemoteConfigInt(String key) {
        StandIn.record("getRemoteConfigInt", key);
        return (int) StandIn.number("zorvane.remote." + key, 0);
    }

    public static long getRemoteConfigLong(String key) {
        StandIn.record("getRemoteConfigLong", key);
        return StandIn.number("zorvane.remote." + key, 0);
    }

    public static double getRemoteConfigDouble(String key) {
        StandIn.record("getRemoteConfigDouble", key);
        return StandIn.real("zorvane.remote." + key, 0.0);
    }

    public static boolean getRemoteConfigBoolean(String key) {
        StandIn.record("getRemoteConfigBoolean", key);
        return StandIn.flag("zorvane.remote." + key, false);
    }

    public static String getRemoteConfigString(String key) {
        StandIn.record("getRemoteConfigString", key);
        return StandIn.fileText("zorvane.remote.file." + key, "{}");
    }

    public static String getConfig(int id) {
        StandIn.record("getConfig", id);
        return StandIn.text("zorvane.config." + id, "");
    }

    // ---- device and app ----

    public static void toast(String text) {
        StandIn.record("toast", text);
        StandIn.platformLog("toast", text);
        System.out.println("[toast] " + text);
        StandIn.log("toast: " + text);
        AppActivity.showToast(text);
    }

    public static void rate() {
        StandIn.record("rate");
        StandIn.platformLog("rate");
        StandIn.log("rating asked for");
    }

    // Asks the host to end the app.
    public static void onQuit() {
        StandIn.record("onQuit");
        StandIn.platformLog("quit");
        StandIn.log("quit asked for");
        AppActivity.requestQuit();
    }

    public static boolean hasNotch() {
        StandIn.record("hasNotch");
        return StandIn.flag("zorvane.device.notch", false);
    }

    public static boolean isNetworkConnected() {
        StandIn.record("isNetworkConnected");
        return StandIn.flag("zorvane.device.network", true);
    }

    // ---- notifications ----

    public static void pushLocalMessage(String id, String title, String body, int delay,
            int repeat, boolean sound, String icon, String extra) {
        StandIn.record("pushLocalMessage", id, title, body, delay, repeat, sound, icon, extra);
    }

    public static void cancelLocalMessage(String id) {
        StandIn.record("cancelLocalMessage", id);
    }

    public static boolean isNotificationEnabled() {
        StandIn.record("isNotificationEnabled");
        return StandIn.flag("zorvane.notifications.enabled", false);
    }

    public static void openNotificationSettings() {
        StandIn.record("openNotificationSettings");
    }

    // ---- social log-in and sharing ----

    private static volatile boolean loggedIn = false;

    // Reports through "sns" (kind 1) after the ad delay; zorvane.login.success (default true).
    public static void login() {
        StandIn.record("login");
        final boolean success = StandIn.flag("zorvane.login.success", true);
        final long delay = StandIn.number("zorvane.ads.delay.ms", 300);
        Thread thread = new Thread(() -> {
            try {
                Thread.sleep(delay);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            loggedIn = success;
            try {
                sns(1, success, 0);
            } catch (UnsatisfiedLinkError e) {
                StandIn.log("no native library answers the log-in: " + e.getMessage());
            }
        }, "zorvane-login");
        thread.setDaemon(true);
        thread.start();
    }

    public static void logout() {
        StandIn.record("logout");
        loggedIn = false;
    }

    public static boolean isLogin() {
        StandIn.record("isLogin");
        return loggedIn;
    }

    public static String me() {
        StandIn.record("me");
        return StandIn.text("zorvane.social.me", "");
    }

    public static String friends() {
        StandIn.record("friends");
        return StandIn.text("zorvane.social.friends", "");
    }

    public static void like() {
        StandIn.record("like");
    }

    public static void invite() {
        StandIn.record("invite");
    }

    public static void share() {
        StandIn.record("share");
    }

    public static String getExtraData() {
        StandIn.record("getExtraData");
        return StandIn.text("zorvane.extra.data", "");
    }
}
