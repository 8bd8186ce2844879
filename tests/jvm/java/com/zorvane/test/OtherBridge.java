// A Java side that declares the bridge's natives its own way: "awc" with a text where the
// library expects an int (the library never reads it), and most natives not at all.
package com.zorvane.test;

public final class OtherBridge {
    private OtherBridge() {}

    public static native void rr(boolean success, int tag);
    public static native void awd(int kind, String text);
    public static native void awc(String kind, String text);

    // Calls the three; true when "awc" had no native behind it.
    public static boolean callAll() {
        rr(true, 5);
        awd(2, "closed");
        try {
            awc("one", "text");
            return false;
        } catch (UnsatisfiedLinkError e) {
            return true;
        }
    }
}
