// The native game library's entry points, registered by the library when it is loaded. Every
// method runs on the GL surface's render thread: the renderer calls the surface ones there, and
// the activity and the view queue theirs there (GLSurfaceView.queueEvent on a phone).
package com.zorvane.engine;

public final class AppNatives {
    private AppNatives() {}

    // The folder the assets were unpacked to and the app's own files folder; before the surface.
    public static native void nativeStart(String assetFolder, String dataFolder);

    // A new GL context is current (the first one, or one after the old context was lost).
    public static native void nativeSurfaceCreated();

    // The surface's size in pixels.
    public static native void nativeSurfaceChanged(int width, int height);

    // One frame; the library measures the time since the last one.
    public static native void nativeDrawFrame();

    // Touches in pixels from the surface's top-left corner; ids name fingers while they are down.
    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    // The engine's key codes (EngineKeys); true when the library takes the key.
    public static native boolean nativeKeyDown(int engineKeyCode);

    public static native boolean nativeKeyUp(int engineKeyCode);

    // The activity goes to the background (the game is stored, frames stop) and comes back.
    public static native void nativePause();

    public static native void nativeResume();
}
