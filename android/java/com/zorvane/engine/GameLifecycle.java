// What the activity tells the library: the folders at start, pause and resume. On a phone the
// activity calls these through GLSurfaceView.queueEvent, so they reach the render thread in
// order with the frames; the surface's own pause comes after nativePause.
package com.zorvane.engine;

public final class GameLifecycle {
    private GameLifecycle() {}

    public static void onCreate(String assetFolder, String dataFolder) {
        AppNatives.nativeStart(assetFolder, dataFolder);
    }

    public static void onPause() {
        AppNatives.nativePause();
    }

    public static void onResume() {
        AppNatives.nativeResume();
    }
}
