// A Java VM without the bridge and activity classes: every operation gives its fallback,
// the failed look-ups leave no Java exception behind, and the VM stays usable.
#include <gtest/gtest.h>

#include "JvmEnvironment.h"
#include "engine/jni/JniCall.h"
#include "engine/jni/JniHelper.h"
#include "tests/game/GameSDKFallbacks.h"

TEST(GameSDKMissingClasses, EveryOperationGivesItsFallback) {
    ASSERT_NE(engine::JniHelper::getJavaVM(), nullptr);
    for (const auto& row : sdktest::allFallbacks()) {
        EXPECT_EQ(row.call(), row.expected) << row.operation;
        EXPECT_FALSE(jvmtest::env()->ExceptionCheck()) << row.operation;
    }
    // The same look-ups fail again quietly (they are logged once only).
    EXPECT_FALSE(GameSDK::hasRewardAd("reward"));
    EXPECT_EQ(GameSDK::getRemoteConfigString("user_division", nullptr), "{}");
    // The VM still answers calls that can be made.
    EXPECT_EQ(engine::callStaticMethod("com/zorvane/test/Odd", "echo",
                                       "(Ljava/lang/String;)Ljava/lang/String;", std::string("?"),
                                       "still here"),
              "still here");
}
