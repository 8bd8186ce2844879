// What the GL surface's renderer does in its three callbacks (on a phone, GameSurfaceView's
// GLSurfaceView.Renderer forwards to these on its render thread).
package com.zorvane.engine;

public final class GameRenderer {
    private int width;
    private int height;

    public void onSurfaceCreated() {
        AppNatives.nativeSurfaceCreated();
    }

    public void onSurfaceChanged(int newWidth, int newHeight) {
        width = newWidth;
        height = newHeight;
        AppNatives.nativeSurfaceChanged(newWidth, newHeight);
    }

    public void onDrawFrame() {
        AppNatives.nativeDrawFrame();
    }

    public int width() {
        return width;
    }

    public int height() {
        return height;
    }
}
