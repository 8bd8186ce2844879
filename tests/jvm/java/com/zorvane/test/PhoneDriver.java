// Plays a phone for the native library: the activity's calls and the GL surface view's render
// thread, in the order Android makes them, through the app's own Java classes. The surface's
// EGL side (a vsync between frames, the context lost when the app leaves) is native: the test
// process owns the headless context that stands in for the phone's surface.
package com.zorvane.test;

import com.zorvane.engine.GameInput;
import com.zorvane.engine.GameLifecycle;
import com.zorvane.engine.GameRenderer;

public final class PhoneDriver {
    private PhoneDriver() {}

    private static final GameRenderer renderer = new GameRenderer();

    // The time between two frames passes (one display refresh).
    private static native void nativeWaitForVsync();

    // The surface's EGL context is destroyed and a new one is made, as GLSurfaceView does when
    // the activity pauses and resumes without keeping its context.
    private static native boolean nativeLoseContext();

    // Activity.onCreate: the asset and data folders.
    public static void create(String assetFolder, String dataFolder) {
        GameLifecycle.onCreate(assetFolder, dataFolder);
    }

    // The render thread's first callbacks for a new surface.
    public static void showSurface(int width, int height) {
        renderer.onSurfaceCreated();
        renderer.onSurfaceChanged(width, height);
    }

    // The surface is laid out again at another size (a rotation, a resized window).
    public static void resizeSurface(int width, int height) {
        renderer.onSurfaceChanged(width, height);
    }

    public static void drawFrames(int count) {
        for (int i = 0; i < count; ++i) {
            nativeWaitForVsync();
            renderer.onDrawFrame();
        }
    }

    // One finger down at the start, dragged in `steps` moves to the end, and lifted; a frame
    // is drawn after every event, as the render thread interleaves queued events and frames.
    public static void drag(int id, float x0, float y0, float x1, float y1, int steps) {
        touch(GameInput.ACTION_DOWN, id, x0, y0);
        drawFrames(1);
        for (int i = 1; i <= steps; ++i) {
            float t = (float) i / steps;
            touch(GameInput.ACTION_MOVE, id, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            drawFrames(1);
        }
        touch(GameInput.ACTION_UP, id, x1, y1);
        drawFrames(1);
    }

    // Activity.onPause, then GLSurfaceView.onPause: the game goes to the background and, when
    // `loseContext`, the surface's context goes with it.
    public static boolean pause(boolean loseContext) {
        GameLifecycle.onPause();
        return !loseContext || nativeLoseContext();
    }

    // Activity.onResume and GLSurfaceView.onResume: when the context was lost the render
    // thread reports a new surface of the same size before it draws again.
    public static void resume(boolean contextWasLost) {
        GameLifecycle.onResume();
        if (contextWasLost) showSurface(renderer.width(), renderer.height());
    }

    // The phone's back key, pressed and released; true when the game took it.
    public static boolean pressBack() {
        boolean down = GameInput.onKey(4, true);  // android.view.KeyEvent.KEYCODE_BACK
        boolean up = GameInput.onKey(4, false);
        return down && up;
    }

    private static void touch(int action, int id, float x, float y) {
        GameInput.onTouchEvent(action, 0, new int[] {id}, new float[] {x}, new float[] {y});
    }
}
