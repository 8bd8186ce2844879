// The native methods of the bridge class: on the calling Java thread they copy their
// arguments and queue a closure to the game thread, which calls GameSDK's handler slots.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

// Registers every native method of GameSDK::SDK_CLASS_NAME_ with the VM of `env`, one by one.
void registerGameSDKNatives(JNIEnv* env);
// The table registerGameSDKNatives uses: the natives' names, signatures and functions.
const JNINativeMethod* gameSDKNativeMethods(int& count);

// What "rr" and "awd" do after copying their arguments: queue the handler call to the game
// thread. A host without a Java side delivers ad results through these too.
void queueRewardAdResult(bool success, int tag);
void queueAdClosed(int kind, const std::string& text);

// A reward result or an ad closing as the game thread handles it.
struct AdEvent {
    enum Kind { REWARD_RESULT, AD_CLOSED } kind;
    bool success = false;  // REWARD_RESULT
    int value = 0;         // the tag, or the closed ad's kind
    std::string text;      // AD_CLOSED
};
// Called on the game thread just before the handler slot is read (hosts record the frame on
// which each ad event was handled). Empty by default.
void setAdEventObserver(std::function<void(const AdEvent&)> observer);

extern "C" {
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_rr(JNIEnv*, jclass,
                                                                    jboolean success, jint tag);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_aws(JNIEnv*, jclass, jint kind,
                                                                     jstring text);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_awd(JNIEnv*, jclass, jint kind,
                                                                     jstring text);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_sns(JNIEnv*, jclass, jint kind,
                                                                     jboolean success, jint value);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_hal(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_pv(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_gr(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_lar(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_pe(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_ps(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_nd(JNIEnv*, jclass, jstring);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_awc(JNIEnv*, jclass, jint,
                                                                     jstring);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_sr(JNIEnv*, jclass, jint, jint,
                                                                    jstring);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_url(JNIEnv*, jclass, jint, jint,
                                                                     jstring);
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_lb(JNIEnv*, jclass, jint, jint,
                                                                    jstring, jstring);
}
