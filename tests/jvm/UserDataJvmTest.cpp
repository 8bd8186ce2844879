// Coin changes report their analytics event, with the amount as passed, to the Java side.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "JvmEnvironment.h"
#include "engine/storage/UserDefault.h"
#include "game/data/UserData.h"
#include "tests/support/TempFolder.h"

TEST(UserDataJvm, CoinChangesReportTheAmountAsPassed) {
    const std::string folder = testing_support::makeTempFolder("userdata-jvm");
    ASSERT_NE(folder, "/tmp");
    auto store = engine::UserDefault::openAt(folder);
    UserData data(store.get());

    struct Step {
        int amount;
        int gold;
        const char* event;
    };
    const std::vector<Step> steps = {
        {300, 300, R"(trackEvent("coin_acquisition", "300"))"},
        {-250, 50, R"(trackEvent("coin_consumption", "-250"))"},
        {-500, 0, R"(trackEvent("coin_consumption", "-500"))"},  // the amount, not the change
        {0, 0, R"(trackEvent("coin_consumption", "0"))"},
    };
    jvmtest::takeCalls();
    for (const Step& step : steps) {
        data.addGold(step.amount);
        EXPECT_EQ(data.getGold(), step.gold) << step.amount;
        EXPECT_EQ(jvmtest::takeCalls(), step.event) << step.amount;
    }
    // No other write reports anything.
    data.setLevelId(2);
    data.setEvent(KEY_SOUND, 0);
    data.addRound(1);
    EXPECT_EQ(jvmtest::takeCalls(), "");
}
