// The game scene's window stack and HUD on the real board and UI package: last in first out,
// the same-type rule (and the coin award's sum), waiting for an open window or a busy board,
// the board's states on open and close, the HUD buttons and their prices, the back key.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/events/EventKeyboard.h"
#include "game/board/Bullet.h"

using namespace scenetest;

class WindowStackTest : public SceneTest {};

TEST_F(WindowStackTest, LastInFirstOutOneWindowAtATimeAndTheBoardStoppedWhileOpen) {
    startGame();
    std::function<void()> settingsExit;
    EXPECT_EQ(board()->playStatus, PLAY_READY);
    scene->addWindowStack(WINDOW_SHOP, false, 0);
    scene->addWindowStack(WINDOW_SETTING, false, 0);
    frame();
    EXPECT_EQ(shownWindow(), "settings");  // pushed last, shown first
    EXPECT_EQ(board()->playStatus, PLAY_STOPPED);
    EXPECT_EQ(stackTypes(), std::vector<int>{WINDOW_SHOP});
    topWindow()->addEventListener(ui::UIEvent::Exit, [&] {
        if (settingsExit) settingsExit();
    });
    frames(30);
    EXPECT_EQ(shownWindow(), "settings");  // the shop waits while a window is open
    clickWindow("n30");
    bool released = false;
    settingsExit = [&] { released = board()->playStatus == PLAY_READY; };
    ASSERT_TRUE(runUntil([&] { return shownWindow() == "shop"; }));
    EXPECT_TRUE(released);  // the exit released the board before the shop stopped it again
    EXPECT_EQ(board()->playStatus, PLAY_STOPPED);
}

TEST_F(WindowStackTest, TheSameTypeOnTopIsDroppedEvenWithAnotherValueButCoinAwardsAdd) {
    startGame();
    board()->setPlayStatus(PLAY_BUSY);  // nothing is shown while the board is busy
    const struct {
        int type;
        int value;
        std::vector<int> types;
        int topValue;
    } pushes[] = {
        {WINDOW_FREE_COINS, 0, {WINDOW_FREE_COINS}, 0},
        {WINDOW_FREE_COINS, 7, {WINDOW_FREE_COINS}, 0},
        {WINDOW_ADD_GOLD, 100, {WINDOW_FREE_COINS, WINDOW_ADD_GOLD}, 100},
        {WINDOW_ADD_GOLD, 400, {WINDOW_FREE_COINS, WINDOW_ADD_GOLD}, 500},
        {WINDOW_SHOP, 0, {WINDOW_FREE_COINS, WINDOW_ADD_GOLD, WINDOW_SHOP}, 0},
        {WINDOW_ADD_GOLD,
         200,
         {WINDOW_FREE_COINS, WINDOW_ADD_GOLD, WINDOW_SHOP, WINDOW_ADD_GOLD},
         200},
    };
    for (const auto& p : pushes) {
        scene->addWindowStack(p.type, false, p.value);
        EXPECT_EQ(stackTypes(), p.types) << p.type << " " << p.value;
        EXPECT_EQ(scene->windowStack.back().value, p.topValue) << p.type << " " << p.value;
    }
    frames(10);
    EXPECT_EQ(topWindow(), nullptr);  // still waiting on the busy board
    board()->setPlayStatus(PLAY_READY);
    frame();
    EXPECT_EQ(shownWindow(), "");  // the coin award's empty window
}

TEST_F(WindowStackTest, HudButtonsActOnlyOnAReadyBoard) {
    startGame();
    const struct {
        const char* button;
        int window;
        const char* event;
    } cases[] = {{"n0", WINDOW_SETTING, "pause_click"}, {"n20", WINDOW_SHOP, "shop_click"}};
    for (const auto& c : cases) {
        board()->setPlayStatus(PLAY_STOPPED);
        events.clear();
        clickHud(c.button);
        EXPECT_TRUE(scene->windowStack.empty()) << c.button;
        EXPECT_TRUE(events.empty()) << c.button;
        board()->setPlayStatus(PLAY_READY);
        clickHud(c.button);
        clickHud(c.button);  // the second click is reported, the request not doubled
        EXPECT_EQ(stackTypes(), std::vector<int>{c.window}) << c.button;
        EXPECT_EQ(countEvent(c.event), 2) << c.button;
        scene->windowStack.clear();
    }
}

TEST_F(WindowStackTest, ItemPricesOpenTheShopOrUseTheItem) {
    const struct {
        const char* button;
        int gold;
        bool shop;
    } cases[] = {{"n15", 99, true}, {"n15", 100, false}, {"n17", 249, true}};
    for (const auto& c : cases) {
        resetPlayer(c.gold);
        startGame();
        events.clear();
        clickHud(c.button);
        if (c.shop) {
            EXPECT_EQ(stackTypes(), std::vector<int>{WINDOW_SHOP}) << c.button << c.gold;
            EXPECT_EQ(eventNames(), std::vector<std::string>{"item_shop_show"});
            EXPECT_EQ(UserData::getInstance()->getGold(), c.gold);
        } else {
            EXPECT_TRUE(scene->windowStack.empty());
            EXPECT_TRUE(board()->isWaitbulletMagnum());
            EXPECT_EQ(UserData::getInstance()->getGold(), 0);
            EXPECT_EQ(events, (std::vector<Event>{{"use_props", "wild_use"}}));
            EXPECT_EQ(sounds.back(), "ui://Package1/sfx_wild");
            seconds(1.1f);
            EXPECT_EQ(goldShown(), "0");  // the counter counted down
            clickHud(c.button);           // a wild ball already waits: nothing
            EXPECT_EQ(countEvent("use_props"), 1);
        }
        restartDirector();
        scene = nullptr;
    }
}

TEST_F(WindowStackTest, TheHammerIsChargedWhenItStrikesAndNotWhenThereIsNothingToStrike) {
    resetPlayer(250);
    startGame();
    clickHud("n17");  // an empty board: no group to strike
    seconds(3);
    EXPECT_EQ(UserData::getInstance()->getGold(), 250);
    EXPECT_EQ(countEvent("use_props"), 0);

    for (float x : {100.f, 300.f}) {
        Bullet* ball = Bullet::create();
        ball->initWidthIndex(3, engine::Size(110, 110));
        ball->setPosition(x, 900);
        board()->addChild(ball);
        ball->addPhysics(board()->world, engine::Vec2(x, 900));
    }
    clickHud("n17");
    EXPECT_EQ(board()->playStatus, PLAY_BUSY);
    clickHud("n17");  // inert while the hammer runs
    seconds(3);
    EXPECT_EQ(UserData::getInstance()->getGold(), 0);
    EXPECT_EQ(events.back(), (Event{"use_props", "hammer_use"}));
    EXPECT_EQ(countEvent("use_props"), 1);
    EXPECT_EQ(board()->playStatus, PLAY_READY);
}

// With no window open.
TEST_F(WindowStackTest, TheBackKeyQuitsOnlyWithHomeBack) {
    for (bool homeBack : {true, false}) {
        SDKConfig::getInstance()->playerType.homeBack = homeBack;
        startGame();
        events.clear();
        for (auto key :
             {engine::EventKeyboard::KeyCode::KEY_BACK, engine::EventKeyboard::KeyCode::KEY_HOME,
              engine::EventKeyboard::KeyCode::KEY_ENTER})
            scene->onKeyReleased(key);
        EXPECT_EQ(countEvent("quit_click"), homeBack ? 2 : 0) << homeBack;
        restartDirector();
    }
}

// The back key over each kind of window, with `homeBack` on: it never quits from under a
// window. A window with a way out is left by it (paying, cancelling and closing as its own
// button does); the banner, the coin award and the target-up close by themselves and the key
// waits. A window still opening takes no key either.
TEST_F(WindowStackTest, TheBackKeyLeavesEachWindowByItsOwnWayOut) {
    using Key = engine::EventKeyboard::KeyCode;
    const struct {
        int kind;
        int value;
        bool closes;  // the window is closing right after the key
        int gold;     // coins gained once everything has settled
        int rounds;
        std::vector<std::string> events;  // reported from the key on
    } cases[] = {
        {WINDOW_PASSED_LEVEL, 0, true, 100, 0, {}},
        {WINDOW_SETTING, 0, true, 0, 0, {}},
        {WINDOW_SHOP, 0, true, 0, 0, {}},
        {WINDOW_FREE_COINS, 0, true, 0, 0, {}},
        {WINDOW_GAME_END,
         0,
         true,
         0,
         1,
         {"giveup_click", "round_end_all_over_day", "round_up", "round_start_all_over_day",
          "round_up"}},
        {WINDOW_ADD_GOLD, 100, false, 100, 0, {}},
        {WINDOW_TARGET_UP, 0, false, 0, 0, {}},
        {WINDOW_GAMEOVER, 0, false, 0, 0, {"revive_show"}},
        {WINDOW_STAR, 0, true, 0, 0, {}},
    };
    SDKConfig::getInstance()->playerType.homeBack = true;
    for (const auto& c : cases) {
        resetPlayer(0);
        startGame();
        const int rounds = UserData::getInstance()->getRound();
        if (c.kind == WINDOW_TARGET_UP) {
            // A merge that reaches the target: the board's animation runs under the window.
            Bullet* ball = addBall(9, engine::Vec2(360, 700));
            board()->postMerge(9, ball);
        } else if (c.kind == WINDOW_GAMEOVER) {
            board()->setGameEnd();
        } else {
            scene->addWindowStack(c.kind, false, c.value);
        }
        frame();
        ASSERT_EQ(scene->openWindowKind(), c.kind) << c.kind;
        ui::Window* window = topWindow();
        scene->onKeyReleased(Key::KEY_BACK);  // still opening: nothing
        EXPECT_FALSE(window->isHiding()) << c.kind;
        frames(15);
        ASSERT_EQ(topWindow(), window) << c.kind;
        ASSERT_TRUE(window->isInteractive() || c.kind == WINDOW_GAMEOVER) << c.kind;
        events.clear();
        scene->onKeyReleased(Key::KEY_BACK);
        EXPECT_EQ(window->isHiding(), c.closes) << c.kind;
        EXPECT_EQ(topWindow(), window) << c.kind;
        // Until no window is left, the offer that follows the banner included.
        for (int i = 0;
             i < 600 && (topWindow() || !scene->windowStack.empty()) && shownWindow() != "revive";
             ++i)
            frame();
        frames(30);
        EXPECT_EQ(UserData::getInstance()->getGold(), c.gold) << c.kind;
        EXPECT_EQ(UserData::getInstance()->getRound(), rounds + c.rounds) << c.kind;
        EXPECT_EQ(eventNames(), c.events) << c.kind;
        EXPECT_EQ(countEvent("quit_click"), 0) << c.kind;
        if (shownWindow() != "revive") {
            EXPECT_EQ(board()->playStatus, PLAY_READY) << c.kind;
        }
        restartDirector();
    }
}

TEST_F(WindowStackTest, QuitKeepsTheGameBeforeItAsksThePlatform) {
    startGame();
    Bullet* ball = Bullet::create();
    ball->initWidthIndex(4, engine::Size(120, 120));
    ball->setPosition(200, 800);
    board()->addChild(ball);
    ball->addPhysics(board()->world, engine::Vec2(200, 800));
    frame();
    UserData::getInstance()->setBackup("");
    scene->addWindowStack(WINDOW_SETTING, false, 0);
    frame();
    clickWindow("n6");
    EXPECT_NE(UserData::getInstance()->getBackup(), "");
    EXPECT_EQ(eventNames().back(), "quit_click");
}
