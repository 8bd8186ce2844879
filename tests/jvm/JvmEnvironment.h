// The one Java VM of a test process (JNI cannot make a second): started before the first
// test with the class path that the test binary was built for, and helpers that reach it.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

namespace jvmtest {

// JNI of the test thread, which started the VM and serves as the game thread.
JNIEnv* env();

// Sets or clears a Java system property; the stand-in reads its switches at each use.
void setProperty(const std::string& key, const std::string& value);
void clearProperty(const std::string& key);

// The calls that the stand-in recorded since the last take, one a line; clears the record.
std::string takeCalls();

// Drains the game-thread queue until `done` holds or about five seconds have passed;
// returns whether `done` held.
bool drainUntil(const std::function<bool()>& done);

// Times the host's quit native was called (registered by the environment, as a host does).
int quitRequests();

}  // namespace jvmtest
