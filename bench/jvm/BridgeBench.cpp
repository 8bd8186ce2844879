// One GameSDK call over JNI: a boolean without arguments, one with a text argument, a text
// result, and the queueing of a native callback with its copy.
#include <benchmark/benchmark.h>

#include "engine/base/FunctionQueue.h"
#include "engine/jni/EmbeddedJavaVM.h"
#include "engine/jni/JniHelper.h"
#include "game/platform/GameSDK.h"
#include "game/platform/GameSDKNatives.h"

// The JVM handles SIGSEGV itself; see tests/jvm.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

bool startVm() {
    static const bool started = engine::EmbeddedJavaVM::start(ZV_STANDIN_JAR, {});
    return started;
}

void BM_BoolNoArguments(benchmark::State& state) {
    if (!startVm()) state.SkipWithError("no Java VM");
    for (auto _ : state) benchmark::DoNotOptimize(GameSDK::hasNotch());
}
BENCHMARK(BM_BoolNoArguments);

void BM_BoolTextArgument(benchmark::State& state) {
    if (!startVm()) state.SkipWithError("no Java VM");
    for (auto _ : state) benchmark::DoNotOptimize(GameSDK::hasRewardAd("reward"));
}
BENCHMARK(BM_BoolTextArgument);

void BM_TextResult(benchmark::State& state) {
    if (!startVm()) state.SkipWithError("no Java VM");
    for (auto _ : state)
        benchmark::DoNotOptimize(GameSDK::getRemoteConfigString("absent", nullptr));
}
BENCHMARK(BM_TextResult);

// The native side of "awd": copy the text and queue the closure, then run it.
void BM_QueuedCallback(benchmark::State& state) {
    if (!startVm()) state.SkipWithError("no Java VM");
    JNIEnv* env = engine::JniHelper::getEnv();
    jstring text = env->NewStringUTF("reward");
    int calls = 0;
    GameSDK::onAdClosedCallback = [&](int, const char*) { ++calls; };
    for (auto _ : state) {
        Java_com_zorvane_game_platform_GameBridge_awd(env, nullptr, 1, text);
        engine::FunctionQueue::gameThread().drain();
    }
    GameSDK::onAdClosedCallback = nullptr;
    env->DeleteLocalRef(text);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_QueuedCallback);

}  // namespace
