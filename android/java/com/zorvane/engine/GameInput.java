// A touch or key event of the surface turned into the natives' calls. The arguments are what
// android.view.MotionEvent holds (action, action index, the pointers' ids and positions in
// pixels), so the phone's view passes them through and the desktop drives the same code.
package com.zorvane.engine;

public final class GameInput {
    private GameInput() {}

    // android.view.MotionEvent's actions, written out so this class compiles without the SDK.
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;

    // One motion event: `index` is the pointer the action is about (down and up); moves and
    // cancels carry every pointer. False for an action the game does not use.
    public static boolean onTouchEvent(int action, int index, int[] ids, float[] xs, float[] ys) {
        if (ids.length == 0 || xs.length != ids.length || ys.length != ids.length) return false;
        switch (action) {
            case ACTION_DOWN:
                AppNatives.nativeTouchesBegin(ids[0], xs[0], ys[0]);
                return true;
            case ACTION_POINTER_DOWN:
                if (index < 0 || index >= ids.length) return false;
                AppNatives.nativeTouchesBegin(ids[index], xs[index], ys[index]);
                return true;
            case ACTION_UP:
                AppNatives.nativeTouchesEnd(ids[0], xs[0], ys[0]);
                return true;
            case ACTION_POINTER_UP:
                if (index < 0 || index >= ids.length) return false;
                AppNatives.nativeTouchesEnd(ids[index], xs[index], ys[index]);
                return true;
            case ACTION_MOVE:
                AppNatives.nativeTouchesMove(ids, xs, ys);
                return true;
            case ACTION_CANCEL:
                AppNatives.nativeTouchesCancel(ids, xs, ys);
                return true;
            default:
                return false;
        }
    }

    // A phone key pressed or released; true when the game takes it.
    public static boolean onKey(int androidKeyCode, boolean down) {
        int code = EngineKeys.fromAndroid(androidKeyCode);
        if (code == EngineKeys.NONE) return false;
        return down ? AppNatives.nativeKeyDown(code) : AppNatives.nativeKeyUp(code);
    }
}
