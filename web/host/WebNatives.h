// The native methods the browser host gives the activity class of the page's Java side:
// AppActivity.nativeToast(text), as the desktop hosts give theirs, so the page's toasts are
// drawn above the game by the hosts' own overlay.
#pragma once

#include <jni.h>

namespace web {

void registerWebHostNatives(JNIEnv* env);

}  // namespace web
