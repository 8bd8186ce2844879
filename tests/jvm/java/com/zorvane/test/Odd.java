// Static methods that misbehave the ways a real Java side can: throwing, answering null.
package com.zorvane.test;

public final class Odd {
    private Odd() {}

    public static int fail(String why) {
        throw new IllegalStateException(why);
    }

    public static String nothing() {
        return null;
    }

    public static String echo(String text) {
        return text;
    }
}
