// Without a Java VM every GameSDK operation returns its fallback quietly.
#include <gtest/gtest.h>

#include "engine/jni/JniHelper.h"
#include "tests/game/GameSDKFallbacks.h"

TEST(GameSDKWithoutJvm, EveryOperationGivesItsFallback) {
    // The table holds only without a VM, so a VM registered earlier in this process must stop the
    // test here.
    ASSERT_EQ(engine::JniHelper::getJavaVM(), nullptr);
    for (const auto& row : sdktest::allFallbacks()) {
        EXPECT_EQ(row.call(), row.expected) << row.operation;
    }
}

TEST(GameSDKWithoutJvm, LoginKeepsItsHandlerEvenWhenJavaIsAway) {
    bool reported = false;
    GameSDK::login([&](bool success) { reported = success; });
    ASSERT_TRUE(GameSDK::onLoginCallback);
    GameSDK::onLoginCallback(true);
    EXPECT_TRUE(reported);
    // The handler refers to the local variable above, so it must be cleared before that variable
    // goes away.
    GameSDK::onLoginCallback = nullptr;
}
