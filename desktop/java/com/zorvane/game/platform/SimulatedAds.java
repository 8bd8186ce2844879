// Rewarded ads of the stand-in: a rewarded video and a rewarded interstitial that are
// available and succeed after a short delay, reported from a Java thread through the bridge's
// native methods ("rr" with the result, then "awd" when the ad closes). Switches:
//   zorvane.ads.video.available, zorvane.ads.video.success (default true)
//   zorvane.ads.interstitial.available, zorvane.ads.interstitial.success (default true)
//   zorvane.ads.delay.ms (default 300)
//   zorvane.ads.delay.frames: when set, an ad answers after that many calls of tick() (the
//     headless host calls it once a frame) instead of after a time, so runs repeat exactly
//   zorvane.ads.answer (default true): false makes ads answer nothing (a replay delivers the
//     recorded answers itself)
package com.zorvane.game.platform;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;

public final class SimulatedAds {
    private SimulatedAds() {}

    public static final int KIND_VIDEO = 1;
    public static final int KIND_INTERSTITIAL = 2;

    // An ad that answers after a number of frames.
    private static final class Pending {
        int framesLeft;
        final int kind;
        final String placement;
        final int tag;
        final boolean shown;
        final boolean success;

        Pending(int framesLeft, int kind, String placement, int tag, boolean shown,
                boolean success) {
            this.framesLeft = framesLeft;
            this.kind = kind;
            this.placement = placement;
            this.tag = tag;
            this.shown = shown;
            this.success = success;
        }
    }

    private static final List<Pending> pending = new ArrayList<>();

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
        StandIn.log((kind == KIND_VIDEO ? "rewarded video" : "rewarded interstitial") + " '"
                + placement + "' tag " + tag + (shown ? "" : ": none available"));
        if (!StandIn.flag("zorvane.ads.answer", true)) return;
        final String text = placement == null ? "" : placement;
        if (System.getProperty("zorvane.ads.delay.frames") != null) {
            int frames = shown ? (int) StandIn.number("zorvane.ads.delay.frames", 0) : 0;
            synchronized (pending) {
                pending.add(new Pending(frames, kind, text, tag, shown, success));
            }
            return;
        }
        final long delay = shown ? StandIn.number("zorvane.ads.delay.ms", 300) : 0;
        Thread thread = new Thread(() -> {
            try {
                Thread.sleep(delay);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            answer(kind, text, tag, shown, success);
        }, "zorvane-ad");
        thread.setDaemon(true);
        thread.start();
    }

    // One frame of the ads that answer after frames: those due answer now, in the order they
    // were shown, from a Java thread that has finished when this returns.
    public static void tick() {
        final List<Pending> due = new ArrayList<>();
        synchronized (pending) {
            for (Iterator<Pending> it = pending.iterator(); it.hasNext();) {
                Pending ad = it.next();
                if (ad.framesLeft-- <= 0) {
                    due.add(ad);
                    it.remove();
                }
            }
        }
        if (due.isEmpty()) return;
        onJavaThread(() -> {
            for (Pending ad : due) answer(ad.kind, ad.placement, ad.tag, ad.shown, ad.success);
        });
    }

    // A reward result as an ad network reports it: from a Java thread (finished on return).
    public static void deliverReward(boolean success, int tag) {
        onJavaThread(() -> {
            try {
                GameBridge.rr(success, tag);
            } catch (UnsatisfiedLinkError e) {
                StandIn.log("no native library answers the ad result: " + e.getMessage());
            }
        });
    }

    // An ad closing as an ad network reports it: from a Java thread (finished on return).
    public static void deliverAdClosed(int kind, String text) {
        onJavaThread(() -> {
            try {
                GameBridge.awd(kind, text == null ? "" : text);
            } catch (UnsatisfiedLinkError e) {
                StandIn.log("no native library answers the ad closing: " + e.getMessage());
            }
        });
    }

    private static void answer(int kind, String placement, int tag, boolean shown,
            boolean success) {
        try {
            GameBridge.rr(success, tag);
            if (shown) GameBridge.awd(kind, placement);
        } catch (UnsatisfiedLinkError e) {
            StandIn.log("no native library answers the ad result: " + e.getMessage());
        }
    }

    private static void onJavaThread(Runnable work) {
        Thread thread = new Thread(work, "zorvane-ad");
        thread.setDaemon(true);
        thread.start();
        try {
            thread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
