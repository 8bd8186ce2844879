// The board demo through the headless host: the board sits in the HUD's "n14", scripted shots
// land on it through the view and repeat exactly for a seed, the HUD follows the board's
// callbacks, a reached target runs its animation, an ended round starts again, and the game in
// progress outlives the app (kept on the way to the background, restored at the next start).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "desktop/demo/BoardDemoScene.h"
#include "desktop/demo/BoardDemoScript.h"
#include "desktop/demo/DemoApp.h"
#include "desktop/host/HeadlessHost.h"
#include "desktop/host/HostSetup.h"
#include "engine/director/Director.h"
#include "game/app/Global.h"
#include "game/board/BallRules.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "tests/support/TempFolder.h"
#include "ui/objects/Component.h"
#include "ui/objects/ProgressBar.h"
#include "ui/objects/TextField.h"

using desktop::BoardDemoScene;
using desktop::BoardDemoScript;
using desktop::HeadlessHost;
using desktop::HostOptions;
using engine::Director;

namespace {

HostOptions boardRun(int shots, uint32_t seed) {
    HostOptions o;
    o.headless = true;
    o.scene = desktop::SceneChoice::BOARD;
    o.shots = shots;
    o.hasSeed = true;
    o.seed = seed;
    return o;
}

BoardDemoScene* runningDemo() {
    return dynamic_cast<BoardDemoScene*>(Director::getInstance()->getRunningScene());
}

std::string hudText(BoardDemoScene* scene, const char* name) {
    ui::Object* child = scene->getHud()->getChild(name);
    ui::TextField* text = child ? child->asTextField() : nullptr;
    return text ? text->getText() : "<no text " + std::string(name) + ">";
}

// What a scripted run leaves on the board.
struct Outcome {
    int shots = 0;
    size_t balls = 0;
    std::string backup;
};

class BoardDemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One data folder of its own for this test process, before anything opens the store.
        static const std::string dataDir = testing_support::makeTempFolder("zv-data");
        setenv("ZORVANE_DATA_DIR", dataDir.c_str(), 0);
        Director::getInstance()->reset();
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // A headless board demo of `shots` scripted shots run to its end; the backup is the one
    // written on the way to the background.
    Outcome play(int shots, uint32_t seed) {
        const HostOptions o = boardRun(shots, seed);
        desktop::DemoApp app(desktop::boardDemoSetup(o));
        HeadlessHost host(o, &app);
        Outcome out;
        EXPECT_TRUE(host.start());
        for (int i = desktop::headlessFrames(o); i > 0; --i) host.step();
        BoardDemoScene* scene = runningDemo();
        EXPECT_NE(scene, nullptr);
        if (!scene) return out;
        out.shots = scene->getScriptedShots();
        out.balls = scene->getBoard()->boardBalls().size();
        host.finish();
        out.backup = UserData::getInstance()->getBackup();
        return out;
    }
};

// A shot ball placed directly, at rest, as the board would have it after a shot.
Bullet* placeBall(GameLayer* board, int index, engine::Vec2 at) {
    Bullet* ball = Bullet::create();
    const float d = ::ballDiameter(index, board->minIndex, board->baseDiameter);
    ball->initWidthIndex(index, engine::Size(d, d));
    ball->setPosition(at);
    board->addChild(ball);
    ball->addPhysics(board->world, at);
    return ball;
}

}  // namespace

TEST_F(BoardDemoTest, TheBoardFillsTheHudsBoardArea) {
    const HostOptions o = boardRun(0, 1);
    desktop::DemoApp app(desktop::boardDemoSetup(o));
    HeadlessHost host(o, &app);
    ASSERT_TRUE(host.start());
    host.step();
    BoardDemoScene* scene = runningDemo();
    ASSERT_NE(scene, nullptr);
    ui::Object* area = scene->getHud()->getChild("n14");
    ASSERT_NE(area, nullptr);
    GameLayer* board = scene->getBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getParent(), area->getDisplayObject());
    EXPECT_EQ(board->getContentSize(), area->getSize());
    // The board's touch rectangle is the area on the screen.
    const engine::Vec2 origin = area->localToWorld(engine::Vec2(0, 0));
    EXPECT_NEAR(board->boardRect.origin.x, origin.x, 0.01);
    EXPECT_NEAR(board->boardRect.origin.y, origin.y, 0.01);
    EXPECT_EQ(board->boardRect.size, area->getSize());
    EXPECT_NE(board->getChildByTag(TAG_WAITING_BALL), nullptr);
    // A new round: the HUD shows the target 9 ("512") and the stored level and progress.
    EXPECT_EQ(hudText(scene, "n21"), "512");
    EXPECT_EQ(hudText(scene, "n7"), std::to_string(UserData::getInstance()->getLevelId()));
    EXPECT_EQ(board->boardBalls().size(), 0u);
}

TEST_F(BoardDemoTest, ScriptedShotsLandOnTheBoardAndRepeatForASeed) {
    const Outcome first = play(16, 5);
    const Outcome again = play(16, 5);
    const Outcome other = play(16, 6);
    EXPECT_EQ(first.shots, 16);
    EXPECT_GT(first.balls, 0u);
    EXPECT_FALSE(first.backup.empty());
    EXPECT_EQ(again.shots, first.shots);
    EXPECT_EQ(again.balls, first.balls);
    EXPECT_EQ(again.backup, first.backup);
    // Another seed aims elsewhere.
    EXPECT_NE(other.backup, first.backup);
}

TEST_F(BoardDemoTest, TheHudFollowsTheBoardsProgress) {
    const HostOptions o = boardRun(24, 2);
    desktop::DemoApp app(desktop::boardDemoSetup(o));
    HeadlessHost host(o, &app);
    ASSERT_TRUE(host.start());
    UserData* data = UserData::getInstance();
    const int levelBefore = data->getLevelId();
    data->addLevelProgress(99.5f, true);  // the next merge passes a level
    for (int i = desktop::headlessFrames(o); i > 0; --i) host.step();
    BoardDemoScene* scene = runningDemo();
    ASSERT_NE(scene, nullptr);
    ASSERT_GT(scene->getBestCombo(), 0) << "the run made no merge";
    ui::ProgressBar* bar = scene->getHud()->getChild("n3")->asProgress();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getValue(), data->getLevelProgress());
    EXPECT_LT(data->getLevelProgress(), 100);
    EXPECT_EQ(data->getLevelId(), levelBefore + 1);
    EXPECT_EQ(hudText(scene, "n7"), std::to_string(levelBefore + 1));
}

TEST_F(BoardDemoTest, AReachedTargetRunsItsAnimationAndRaisesTheHudsTarget) {
    const HostOptions o = boardRun(0, 1);
    desktop::DemoApp app(desktop::boardDemoSetup(o));
    HeadlessHost host(o, &app);
    ASSERT_TRUE(host.start());
    host.step();
    BoardDemoScene* scene = runningDemo();
    ASSERT_NE(scene, nullptr);
    GameLayer* board = scene->getBoard();
    // Two 256s against the top wall, touching: they merge into the target 512.
    const float top = board->getContentSize().height;
    const float d = ::ballDiameter(8, board->minIndex, board->baseDiameter);
    placeBall(board, 8, engine::Vec2(300, top - d / 2));
    placeBall(board, 8, engine::Vec2(300 + d * 0.98f, top - d / 2));
    bool stopped = false;
    int frames = 0;
    for (; frames < 600 && !(stopped && board->playStatus == PLAY_READY); ++frames) {
        host.step();
        stopped = stopped || board->playStatus == PLAY_STOPPED;
    }
    EXPECT_TRUE(stopped) << "the board never stopped for the target animation";
    EXPECT_EQ(board->playStatus, PLAY_READY);
    EXPECT_EQ(UserData::getInstance()->getLevelAim(), 10);
    EXPECT_EQ(hudText(scene, "n21"), Global::getLabel(10));
    EXPECT_EQ(board->getChildByTag(TAG_TARGET_BALL), nullptr);
}

TEST_F(BoardDemoTest, AnEndedRoundStartsAgainAfterTheDelay) {
    const HostOptions o = boardRun(6, 3);
    desktop::DemoApp app(desktop::boardDemoSetup(o));
    HeadlessHost host(o, &app);
    ASSERT_TRUE(host.start());
    for (int i = desktop::headlessFrames(o); i > 0; --i) host.step();
    BoardDemoScene* scene = runningDemo();
    ASSERT_NE(scene, nullptr);
    GameLayer* board = scene->getBoard();
    ASSERT_GT(board->boardBalls().size(), 0u);

    board->setGameEnd();
    EXPECT_EQ(scene->getRoundsEnded(), 1);
    const int delayFrames = static_cast<int>(BoardDemoScene::kRestartDelay * 60);
    for (int i = 0; i < delayFrames - 2; ++i) host.step();
    EXPECT_EQ(board->playStatus, PLAY_STOPPED);
    for (int i = 0; i < 30; ++i) host.step();
    EXPECT_EQ(board->playStatus, PLAY_READY);
    EXPECT_EQ(board->boardBalls().size(), 0u) << "the new round starts on an empty board";
    EXPECT_NE(board->getChildByTag(TAG_WAITING_BALL), nullptr);
}

TEST_F(BoardDemoTest, TheGameInProgressIsKeptForTheNextStart) {
    const Outcome played = play(10, 4);
    ASSERT_GT(played.balls, 0u);
    // The window's board demo goes on with the saved game.
    HostOptions o;
    o.headless = true;
    desktop::BoardDemoSetup setup = desktop::boardDemoSetup(o);
    setup.freshRound = false;
    setup.scriptedShots = 0;
    desktop::DemoApp app(setup);
    HeadlessHost host(o, &app);
    ASSERT_TRUE(host.start());
    host.step();
    BoardDemoScene* scene = runningDemo();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getBoard()->boardBalls().size(), played.balls);
}

TEST(BoardDemoSetup, HeadlessPlaysANewScriptedRoundTheWindowTheSavedGame) {
    HostOptions headless;
    headless.headless = true;
    desktop::BoardDemoSetup h = desktop::boardDemoSetup(headless);
    EXPECT_TRUE(h.freshRound);
    EXPECT_EQ(h.scriptedShots, BoardDemoScript::kUnlimited);
    EXPECT_EQ(h.scriptSeed, 1u);
    headless.shots = 3;
    EXPECT_EQ(desktop::boardDemoSetup(headless).scriptedShots, 3);

    HostOptions window;
    desktop::BoardDemoSetup w = desktop::boardDemoSetup(window);
    EXPECT_FALSE(w.freshRound);
    EXPECT_EQ(w.scriptedShots, 0);
    window.shots = 5;
    EXPECT_EQ(desktop::boardDemoSetup(window).scriptedShots, 5);
}
