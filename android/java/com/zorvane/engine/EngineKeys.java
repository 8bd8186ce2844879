// The engine's key codes and the phone keys they stand for.
package com.zorvane.engine;

public final class EngineKeys {
    private EngineKeys() {}

    public static final int BACK = 6;
    public static final int HOME = 21;
    public static final int NONE = 0;

    // android.view.KeyEvent's codes, written out so this class compiles without the SDK.
    public static final int ANDROID_KEYCODE_HOME = 3;
    public static final int ANDROID_KEYCODE_BACK = 4;

    // The engine's code of a phone key, or NONE for a key the game does not use.
    public static int fromAndroid(int androidKeyCode) {
        switch (androidKeyCode) {
            case ANDROID_KEYCODE_BACK:
                return BACK;
            case ANDROID_KEYCODE_HOME:
                return HOME;
            default:
                return NONE;
        }
    }
}
