// The phone's activity: loads the native library, hands it the asset and data folders, shows
// the game's surface, and passes pause and resume to the render thread. The static methods the
// library calls on the activity (showRewardVideo, PostEmail, readPreData, openUrl, shock) and
// the bridge class com.zorvane.game.platform.GameBridge are the app's own services (ads,
// analytics); desktop/java holds their stand-ins. Needs the Android SDK.
package com.zorvane.game;

import android.app.Activity;
import android.os.Bundle;

import com.zorvane.engine.GameLifecycle;

public final class AppActivity extends Activity {
    static {
        System.loadLibrary("zorvane");
    }

    private GameSurfaceView surface;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        // The assets are unpacked once into the files folder, so that the library reads them
        // as plain files (docs/android.md: an asset-manager file back end would skip this).
        String assets = AssetUnpacker.unpack(this);
        GameLifecycle.onCreate(assets, getFilesDir().getAbsolutePath());
        surface = new GameSurfaceView(this);
        setContentView(surface);
    }

    @Override
    protected void onPause() {
        surface.queueEvent(GameLifecycle::onPause);
        surface.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        surface.onResume();
        surface.queueEvent(GameLifecycle::onResume);
    }
}
