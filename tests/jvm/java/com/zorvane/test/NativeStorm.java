// Calls the bridge's native methods from many Java threads at once, all released together,
// to show that every callback arrives on the game thread intact and in each thread's order.
package com.zorvane.test;

import com.zorvane.game.platform.GameBridge;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;

public final class NativeStorm {
    private NativeStorm() {}

    // Thread t sends, for k = 0 .. perThread-1: rr(k is even, t * 1000 + k), then
    // awd(t, "t<t>-<k> \u00e9\ud83d\ude00"), then sns(2, true, t * 1000 + k).
    public static void fire(int threads, int perThread) throws InterruptedException {
        final CountDownLatch start = new CountDownLatch(1);
        List<Thread> started = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            final int thread = t;
            Thread worker = new Thread(() -> {
                try {
                    start.await();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return;
                }
                for (int k = 0; k < perThread; ++k) {
                    GameBridge.rr(k % 2 == 0, thread * 1000 + k);
                    GameBridge.awd(thread, "t" + thread + "-" + k + " \u00e9\ud83d\ude00");
                    GameBridge.sns(2, true, thread * 1000 + k);
                }
            }, "storm-" + t);
            worker.start();
            started.add(worker);
        }
        start.countDown();
        for (Thread worker : started) worker.join();
    }

    // Calls every native method once, with the given texts, from the calling thread.
    public static void callEach(String text) {
        GameBridge.rr(true, 7);
        GameBridge.aws(3, text);
        GameBridge.awd(4, text);
        GameBridge.sns(1, false, 9);
        GameBridge.hal();
        GameBridge.pv();
        GameBridge.gr();
        GameBridge.lar(text);
        GameBridge.pe(text);
        GameBridge.ps(text);
        GameBridge.nd(null);
        GameBridge.awc(1, text);
        GameBridge.sr(1, 2, text);
        GameBridge.url(1, 2, text);
        GameBridge.lb(1, 2, text, null);
    }
}
