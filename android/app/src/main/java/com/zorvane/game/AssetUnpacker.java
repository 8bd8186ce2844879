// Copies the APK's assets (the Resources/ folder of the build) into the app's files folder once
// per app version, so the native library reads them with plain file calls. Needs the SDK.
package com.zorvane.game;

import android.content.Context;
import android.content.res.AssetManager;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

final class AssetUnpacker {
    private AssetUnpacker() {}

    static String unpack(Context context) {
        File root = new File(context.getFilesDir(), "Resources");
        File stamp = new File(root, ".version");
        String version = String.valueOf(BuildConfig.VERSION_CODE);
        if (stamp.isFile() && version.equals(read(stamp))) return root.getAbsolutePath();
        try {
            copy(context.getAssets(), "", root);
            write(stamp, version);
        } catch (IOException e) {
            android.util.Log.e("zorvane", "cannot unpack the assets: " + e.getMessage());
        }
        return root.getAbsolutePath();
    }

    private static void copy(AssetManager assets, String path, File target) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            target.getParentFile().mkdirs();
            File temp = new File(target.getPath() + ".part");
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(temp)) {
                byte[] buffer = new byte[65536];
                for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            }
            if (!temp.renameTo(target)) throw new IOException("cannot rename " + temp);
            return;
        }
        for (String child : children)
            copy(assets, path.isEmpty() ? child : path + "/" + child, new File(target, child));
    }

    private static String read(File file) {
        try (InputStream in = new java.io.FileInputStream(file)) {
            return new String(in.readAllBytes(), "UTF-8").trim();
        } catch (IOException e) {
            return "";
        }
    }

    private static void write(File file, String text) throws IOException {
        try (OutputStream out = new FileOutputStream(file)) {
            out.write(text.getBytes("UTF-8"));
        }
    }
}
