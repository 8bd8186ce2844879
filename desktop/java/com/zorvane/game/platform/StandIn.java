// Shared pieces of the desktop stand-in for the app's Java side: switches read from system
// properties at each use (so a host or a test may change them while running), the log, and
// the record of every call that reached the stand-in.
package com.zorvane.game.platform;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayDeque;

public final class StandIn {
    private StandIn() {}

    // The newest calls only, so that a long run does not grow without bound.
    private static final int MAX_RECORDED_CALLS = 10000;
    private static final ArrayDeque<String> calls = new ArrayDeque<>();

    static boolean flag(String property, boolean fallback) {
        String value = System.getProperty(property);
        return value == null ? fallback : Boolean.parseBoolean(value.trim());
    }

    static long number(String property, long fallback) {
        String value = System.getProperty(property);
        if (value == null) return fallback;
        try {
            return Long.parseLong(value.trim());
        } catch (NumberFormatException e) {
            log("property " + property + " is not a number: '" + value + "'");
            return fallback;
        }
    }

    static double real(String property, double fallback) {
        String value = System.getProperty(property);
        if (value == null) return fallback;
        try {
            return Double.parseDouble(value.trim());
        } catch (NumberFormatException e) {
            log("property " + property + " is not a number: '" + value + "'");
            return fallback;
        }
    }

    static String text(String property, String fallback) {
        return System.getProperty(property, fallback);
    }

    // The text of the file that `property` names; `fallback` when there is none or it cannot
    // be read.
    static String fileText(String property, String fallback) {
        String path = System.getProperty(property);
        if (path == null) return fallback;
        try {
            return new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8);
        } catch (IOException e) {
            log("cannot read " + path + " (named by " + property + "): " + e);
            return fallback;
        }
    }

    private static final Object platformLogLock = new Object();

    // Appends one line of tab-separated fields to the file named by zorvane.platform.log (the
    // calls a tester follows: track, toast, vibrate, reward_ad, interstitial, rate, quit).
    public static void platformLog(Object... fields) {
        String path = System.getProperty("zorvane.platform.log");
        if (path == null || path.isEmpty()) return;
        StringBuilder line = new StringBuilder();
        for (int i = 0; i < fields.length; ++i) {
            if (i > 0) line.append('\t');
            // A tab or a line break inside a text would split the line's fields.
            line.append(String.valueOf(fields[i]).replace('\t', ' ').replace('\n', ' '));
        }
        line.append('\n');
        synchronized (platformLogLock) {
            try (Writer out = new OutputStreamWriter(new FileOutputStream(path, true),
                         StandardCharsets.UTF_8)) {
                out.write(line.toString());
            } catch (IOException e) {
                log("cannot append to the platform log " + path + ": " + e);
            }
        }
    }

    public static void log(String line) {
        System.err.println("[java stand-in] " + line);
    }

    // Records one call as method(arg, ...) with texts in double quotes.
    public static void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            Object arg = args[i];
            if (arg instanceof String) {
                line.append('"').append(arg).append('"');
            } else {
                line.append(arg);
            }
        }
        line.append(')');
        synchronized (calls) {
            if (calls.size() == MAX_RECORDED_CALLS) calls.removeFirst();
            calls.addLast(line.toString());
        }
    }

    // The calls recorded since the last take (at most the newest 10000), one a line, oldest
    // first; clears the record.
    public static String takeCalls() {
        synchronized (calls) {
            String all = String.join("\n", calls);
            calls.clear();
            return all;
        }
    }
}
