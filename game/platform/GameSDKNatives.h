// The native methods of the bridge class: on the calling Java thread they copy their
// arguments and queue a closure to the game thread, which calls GameSDK's handler slots.
#pragma once

#include <jni.h>

// Registers every native method of GameSDK::SDK_CLASS_NAME_ with the VM of `env`.
void registerGameSDKNatives(JNIEnv* env);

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
