// The phone's GL surface: a GLES2 context with the game's bits (8/8/8/8, depth 24, stencil 8),
// its renderer forwarding to GameRenderer on the render thread, and touches and keys handed
// to GameInput on that thread too. Needs the Android SDK (not compiled on the build machines).
package com.zorvane.game;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;

import com.zorvane.engine.GameInput;
import com.zorvane.engine.GameRenderer;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public final class GameSurfaceView extends GLSurfaceView {
    private final GameRenderer renderer = new GameRenderer();

    public GameSurfaceView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(8, 8, 8, 8, 24, 8);
        setPreserveEGLContextOnPause(true);  // a lost context is still handled
        setRenderer(new Renderer() {
            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                renderer.onSurfaceCreated();
            }

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                renderer.onSurfaceChanged(width, height);
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                renderer.onDrawFrame();
            }
        });
        setFocusableInTouchMode(true);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int count = event.getPointerCount();
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        final int action = event.getActionMasked();
        final int index = event.getActionIndex();
        queueEvent(() -> GameInput.onTouchEvent(action, index, ids, xs, ys));
        return true;
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyDown(keyCode, event);
        queueEvent(() -> GameInput.onKey(keyCode, true));
        return true;
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyUp(keyCode, event);
        queueEvent(() -> GameInput.onKey(keyCode, false));
        return true;
    }
}
