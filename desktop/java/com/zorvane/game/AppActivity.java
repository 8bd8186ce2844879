// The activity class of the desktop stand-in: the static methods that the native game library
// calls on the activity, and the host's own native quit request.
package com.zorvane.game;

import com.zorvane.game.platform.SimulatedAds;
import com.zorvane.game.platform.StandIn;

public final class AppActivity {
    private AppActivity() {}

    // Registered by the host that runs the game: ends the app; shows a toast over the game.
    private static native void nativeQuit();
    private static native void nativeToast(String text);

    // Shows `text` as a toast where a host draws them; a process without a host has none.
    public static void showToast(String text) {
        try {
            nativeToast(text);
        } catch (UnsatisfiedLinkError e) {
            // No host draws toasts here (tests, a bare VM): the printed line is all there is.
        }
    }

    // Asks the host to end the app; a process without a host only logs it.
    public static void requestQuit() {
        try {
            nativeQuit();
        } catch (UnsatisfiedLinkError e) {
            StandIn.log("no host answers the quit request: " + e.getMessage());
        }
    }

    // A rewarded interstitial; `tag` comes back with the result.
    public static void showRewardVideo(String placement, int tag) {
        StandIn.record("showRewardVideo", placement, tag);
        StandIn.platformLog("interstitial", tag, placement);
        SimulatedAds.show(SimulatedAds.KIND_INTERSTITIAL, placement, tag);
    }

    public static void PostEmail(String subject, String body) {
        StandIn.record("PostEmail", subject, body);
        StandIn.log("e-mail '" + subject + "'");
    }

    public static String readPreData() {
        StandIn.record("readPreData");
        return System.getProperty("zorvane.pre.data", "");
    }

    public static void openUrl() {
        StandIn.record("openUrl");
        StandIn.log("open url");
    }

    public static void shock(int amount) {
        StandIn.record("shock", amount);
        StandIn.platformLog("vibrate", amount);
        StandIn.log("vibrate " + amount);
    }
}
