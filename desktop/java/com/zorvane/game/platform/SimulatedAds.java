// Rewarded ads of the stand-in: a rewarded video and a rewarded interstitial that are
// available and succeed after a short delay, reported from a Java thread through the bridge's
// native methods ("rr" with the result, then "awd" when the ad closes). Switches:
//   zorvane.ads.video.available, zorvane.ads.video.success (default true)
//   zorvane.ads.interstitial.available, zorvane.ads.interstitial.success (default true)
//   zorvane.ads.delay.ms (default 300)
package com.zorvane.game.platform;

public final class SimulatedAds {
    private SimulatedAds() {}

    public static final int KIND_VIDEO = 1;
    public static final int KIND_INTERSTITIAL = 2;

    private static String prefix(int kind) {
        return kind == KIND_VIDEO ? "zorvane.ads.video." : "zorvane.ads.interstitial.";
    }

    static boolean available(int kind) {
        return StandIn.flag(prefix(kind) + "available", true);
    }

    // Plays the ad of `kind`; `tag` is handed back with the result. An ad that is not available
    // reports a failed result at once and never closes.
    public static void show(int kind, String placement, int tag) {
        final boolean shown = available(kind);
        final boolean success = shown && StandIn.flag(prefix(kind) + "success", true);
        final long delay = shown ? StandIn.number("zorvane.ads.delay.ms", 300) : 0;
        StandIn.log((kind == KIND_VIDEO ? "rewarded video" : "rewarded interstitial") + " '"
                + placement + "' tag " + tag + (shown ? "" : ": none available"));
        Thread thread = new Thread(() -> {
            try {
                Thread.sleep(delay);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            try {
                GameBridge.rr(success, tag);
                if (shown) GameBridge.awd(kind, placement == null ? "" : placement);
            } catch (UnsatisfiedLinkError e) {
                StandIn.log("no native library answers the ad result: " + e.getMessage());
            }
        }, "zorvane-ad");
        thread.setDaemon(true);
        thread.start();
    }
}
