// The hammer, the revive, a new round, the overflow detector and the lightning bolts' aim.
#include "tests/game/board/BoardFixture.h"

#include <cmath>

#include "game/board/LightningAngle.h"
#include "skeleton/SkeletonAnimation.h"

using namespace boardtest;
using engine::Vec2;

namespace {

// Drives a real board layer with balls placed by hand and steps it by counted frames, 60 to a
// second, to check the state on both sides of a deadline. spread returns the balls in the order
// given, so a test can name a victim by its place in that list.
class PowerUpTest : public BoardTest {
  public:
    // Balls of these indices spread over the board, at rest; the board frozen as a window would.
    std::vector<Bullet*> spread(const std::vector<int>& indices) {
        // Four balls fit in a row, at x 70, 230, 390 and 550. The next x would be 710, past 650,
        // so the fifth ball starts a new row at y 730.
        std::vector<Bullet*> balls;
        float x = 70, y = 900;
        for (int index : indices) {
            balls.push_back(addBall(index, Vec2(x, y)));
            x += 160;
            if (x > 650) {
                x = 70;
                y -= 170;
            }
        }
        return balls;
    }
    std::vector<int> indicesOf(const std::vector<Bullet*>& balls) {
        std::vector<int> out;
        for (Bullet* b : balls) out.push_back(b->index);
        return out;
    }
};

// A tie goes to the lower index, and a board without a pair still yields its lowest single ball,
// so a caller that needs a pair has to check the size of the answer.
TEST_F(PowerUpTest, LargestGroupChoiceOnTheBoard) {
    const struct {
        std::vector<int> board;
        std::vector<int> chosen;
    } cases[] = {{{1, 1, 2, 2, 3}, {1, 1}},
                 {{1, 2, 2, 2, 3, 3}, {2, 2, 2}},
                 {{1, 2, 3}, {1}},
                 {{5, 5, 5, 4, 4, 4, 4}, {4, 4, 4, 4}}};
    for (const auto& c : cases) {
        // The framework has already run SetUp once, so each case first takes that board down and
        // builds a fresh one. Balls left from the case before would join the count.
        TearDown();
        SetUp();
        makeBoard();
        spread(c.board);
        std::vector<Bullet*> out;
        layer->getReviveData(out);
        EXPECT_EQ(indicesOf(out), c.chosen);
        for (Bullet* b : out) EXPECT_NE(b, waiting());
    }
}

TEST_F(PowerUpTest, TheHammerIsRefusedWithFewerThanTwoEqualBalls) {
    makeBoard();
    std::vector<Bullet*> balls = spread({1, 2, 3});
    int answers = 0;
    bool used = true;
    layer->onHammer(Vec2(100, 100), [&](bool ok) {
        ++answers;
        used = ok;
    });
    // No frame has run since the call, so the refusal is answered inside onHammer itself.
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(used);
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    EXPECT_EQ(layer->getChildByTag(TAG_HAMMER), nullptr);
    for (Bullet* b : balls) EXPECT_TRUE(bodyOf(b)->IsEnabled());
    // Not ready: refused at once.
    layer->setPlayStatus(PLAY_STOPPED);
    // Together with the 2 already there this makes a pair, so only the stopped state now stands in
    // the way of the hammer, and the refusal must leave that state as it is.
    spread({2});
    layer->onHammer(Vec2(100, 100), [&](bool ok) { used = ok; });
    EXPECT_FALSE(used);
    EXPECT_EQ(layer->playStatus, PLAY_STOPPED);
}

TEST_F(PowerUpTest, TheHammerStrikesTheLargestGroupAndReleasesTheBoardAfter2Point2Seconds) {
    makeBoard();
    std::vector<Bullet*> balls = spread({1, 2, 2, 2, 3, 3});
    std::vector<bool> answers;
    layer->onHammer(Vec2(600, 50), [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(layer->playStatus, PLAY_BUSY);
    for (Bullet* b : balls) EXPECT_FALSE(bodyOf(b)->IsEnabled());
    ASSERT_NE(layer->getChildByTag(TAG_HAMMER), nullptr);

    frames(43);  // 0.7 s flight: the bolts appear
    EXPECT_EQ(sounds, std::vector<std::string>{"ui://Package1/sfx_hammer"});
    EXPECT_NE(layer->getChildByTag(999), nullptr);
    EXPECT_NE(layer->getChildByTag(998), nullptr);
    EXPECT_NE(layer->getChildByTag(997), nullptr);
    EXPECT_EQ(layer->getChildByTag(996), nullptr);
    frames(85);  // 2.13 s: still busy
    EXPECT_EQ(layer->playStatus, PLAY_BUSY);
    EXPECT_TRUE(answers.empty());
    // 43 + 85 + 6 frames are 134, about 2.23 s, so the release and its single answer must fall
    // after frame 128 and by frame 134.
    frames(6);  // past 2.2 s
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    EXPECT_EQ(layer->getChildByTag(TAG_HAMMER), nullptr);
    EXPECT_EQ(layer->getChildByTag(999), nullptr);
    EXPECT_FALSE(layer->touchLock);
    frames(10);
    EXPECT_EQ(indicesOf(layer->boardBalls()).size(), 3u);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(onBoard(balls[i]));
}

TEST_F(PowerUpTest, BoltsPointAtTheirVictimsInEveryDirection) {
    makeBoard();
    const Vec2 origin(360, 500);
    // Rotation is in degrees clockwise from straight up, so a victim to the right needs 90 and one
    // to the left 270. For the entries with -1 no angle is listed, and the position checks below
    // decide.
    const struct {
        float dx, dy, rotation;
    } cases[] = {{0, 300, 0},    {300, 300, 45},    {300, 0, 90},   {300, -300, 135},
                 {0, -300, 180}, {-300, -300, 225}, {-300, 0, 270}, {-300, 300, 315},
                 {120, 250, -1}, {-50, -400, -1}};
    for (const auto& c : cases) {
        Bullet* victim = addBall(3, origin + Vec2(c.dx, c.dy));
        std::vector<int> tags;
        layer->onHammerAim({victim}, origin, 0, 0, [&](std::vector<int> t) { tags = t; });
        ASSERT_EQ(tags, std::vector<int>{999});
        engine::Node* bolt = layer->getChildByTag(999);
        ASSERT_NE(bolt, nullptr);
        if (c.rotation >= 0) {
            EXPECT_NEAR(bolt->getRotation(), c.rotation, 1e-3f);
        }
        const float dist = std::sqrt(c.dx * c.dx + c.dy * c.dy);
        // The distance is cut to whole pixels before it is scaled. A victim at (300, 300) is
        // 424.26 away, so 424 is used, and the tolerances below take in the lost fraction.
        EXPECT_NEAR(bolt->getScaleY(), std::floor(dist) / kBoltHeight + 0.15f, 1e-4f);
        // The tip of the stretched bolt lies beyond the victim on the line through it, by the
        // 0.15 overshoot; the point of the bolt at the victim's distance is the victim.
        const Vec2 tip = layer->convertToNodeSpace(bolt->convertToWorldSpace(Vec2(0, kBoltHeight)));
        // The stretched bolt is floor(dist) + 0.15 * kBoltHeight long, so this is the share of it
        // that ends at the victim. At distance 300, a height of 100 would give 300 / 315, about
        // 0.952.
        const float reach = std::floor(dist) / (std::floor(dist) + 0.15f * kBoltHeight);
        const Vec2 atVictim =
            layer->convertToNodeSpace(bolt->convertToWorldSpace(Vec2(0, kBoltHeight * reach)));
        EXPECT_NEAR(atVictim.x, victim->getPositionX(), 1.0f) << c.dx << "," << c.dy;
        EXPECT_NEAR(atVictim.y, victim->getPositionY(), 1.0f) << c.dx << "," << c.dy;
        EXPECT_NEAR((tip - origin).length(), std::floor(dist) + 0.15f * kBoltHeight, 0.5f);
        // Each case expects tag 999 again, so the old bolt must go before the next lookup. The
        // body is found through the ball, so it is destroyed while the ball is still there.
        layer->removeChildByTag(999, true);
        layer->world->DestroyBody(bodyOf(victim));
        layer->removeChild(victim, true);
    }
    EXPECT_FLOAT_EQ(boltScale(300, 100), 3.15f);
    EXPECT_FLOAT_EQ(boltRotation(0, 0), 0.0f);
}

TEST_F(PowerUpTest, SkeletonBoltsStretchFromTheHammerToTheirVictims) {
    board::setLightningBoltFactory(nullptr);  // the real skeleton runtime
    makeBoard();
    const Vec2 origin(360, 300);
    Bullet* victim = addBall(2, Vec2(600, 850));
    std::vector<int> tags;
    layer->onHammerAim({victim}, origin, 0, 0, [&](std::vector<int> t) { tags = t; });
    ASSERT_EQ(tags, std::vector<int>{999});
    auto* bolt = dynamic_cast<skeleton::SkeletonAnimation*>(layer->getChildByTag(999));
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->getAnimationName(0), "shandian");
    const engine::Rect bounds = bolt->getSkeletonBounds();
    ASSERT_GT(bounds.size.height, 0);
    const float dist = (victim->getPosition() - origin).length();
    // From (360, 300) to (600, 850) is 600.08, cut to 600. Dividing by the vertical scale turns it
    // into the skeleton's own units. Its lower edge need not sit at the node's origin, so
    // bounds.origin.y is added below.
    const float reach = std::floor(dist) / bolt->getScaleY();  // skeleton height at the victim
    const Vec2 atVictim = bolt->convertToWorldSpace(Vec2(0, bounds.origin.y + reach));
    EXPECT_NEAR(atVictim.x, victim->getPositionX(), 2.0f);
    EXPECT_NEAR(atVictim.y, victim->getPositionY(), 2.0f);
}

// A tag comes from the victim's place in the list, not from the number of bolts made: place 0
// gives 999, place 2 gives 997, and the skipped place 1 leaves 998 unused.
TEST_F(PowerUpTest, BoltTagsCountDownAndSkipVictimsThatAreNotIdle) {
    makeBoard();
    std::vector<Bullet*> balls = spread({2, 2, 2});
    balls[1]->state = BALL_VANISHING;
    std::vector<int> tags;
    int calls = 0;
    layer->onHammerAim(balls, Vec2(360, 200), 0, 30, [&](std::vector<int> t) {
        tags = t;
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tags, (std::vector<int>{999, 997}));
    EXPECT_EQ(layer->getChildByTag(998), nullptr);
    EXPECT_EQ(layer->getChildByTag(997)->getLocalZOrder(), 997);
    EXPECT_FLOAT_EQ(layer->getChildByTag(999)->getPositionY(), 230.0f);
    // The last victim skipped: the bolts are still reported, so the caller can finish.
    balls[2]->state = BALL_CONSUMED;
    calls = 0;
    layer->onHammerAim(balls, Vec2(360, 200), 0, 30, [&](std::vector<int> t) {
        tags = t;
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tags, std::vector<int>{999});
}

TEST_F(PowerUpTest, ReviveRemovesTheLargestGroupAfter3Point2Seconds) {
    makeBoard();
    std::vector<Bullet*> balls = spread({5, 5, 5, 2, 3, 3});
    layer->setGameEnd();
    layer->revive();
    EXPECT_EQ(layer->playStatus, PLAY_BUSY);
    frames(191);  // 3.18 s
    EXPECT_EQ(layer->playStatus, PLAY_BUSY);
    // The victims stay idle through the wait; the three frames below bring the time to 3.23 s.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(balls[i]->state, BALL_IDLE);
    frames(3);
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    EXPECT_EQ(layer->getChildByTag(TAG_HAMMER), nullptr);
    frames(10);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(onBoard(balls[i]));
    // The newest ball is listed first, as Box2D puts a new body at the head of its list, so the
    // survivors made as 2, 3, 3 come back as 3, 3, 2.
    EXPECT_EQ(indicesOf(layer->boardBalls()), (std::vector<int>{3, 3, 2}));
}

TEST_F(PowerUpTest, ReviveWithoutAPairReleasesTheBoardAtOnce) {
    makeBoard();
    spread({1, 2, 3});
    layer->setGameEnd();
    layer->revive();
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    EXPECT_EQ(layer->getChildByTag(TAG_HAMMER), nullptr);
}

TEST_F(PowerUpTest, ResetStartsANewRound) {
    makeBoard();
    UserData* data = UserData::getInstance();
    // Adding the difference brings the saved round to 4 whatever it was before.
    data->addRound(4 - data->getRound());
    layer->levelAim = 12;
    layer->levelAimIndex = 4;
    data->setLevelAim(12);
    std::vector<bool> changes;
    layer->targetChangedCallback = [&](bool reached) { changes.push_back(reached); };
    std::vector<Bullet*> balls = spread({4, 5, 6, 7});
    // A ball caught while growing has to be cleared by the reset too, not only idle ones.
    balls[1]->state = BALL_GROWING;
    Bullet* oldWaiting = waiting();
    layer->setPlayStatus(PLAY_STOPPED);
    events.clear();
    layer->reset(true);
    EXPECT_EQ(data->getRound(), 5);
    EXPECT_EQ(countEvents("round_up", "round_5"), 1);
    EXPECT_EQ(countEvents("round_start_all_over_day", "default,default"), 1);
    EXPECT_EQ(layer->levelAim, 9);
    EXPECT_EQ(layer->levelAimIndex, 1);
    EXPECT_EQ(layer->minIndex, 1);
    EXPECT_EQ(data->getLevelAim(), 9);
    EXPECT_EQ(data->getLevelAimIndex(), 1);
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    ASSERT_NE(waiting(), nullptr);
    EXPECT_NE(waiting(), oldWaiting);
    EXPECT_GE(waiting()->index, 1);
    EXPECT_LE(waiting()->index, 4);
    frames(9);  // 0.1 s of shrinking, then removed
    EXPECT_TRUE(layer->boardBalls().empty());
}

// A static block right above the ray start stands for a pile that reached the launch line.
b2Body* blockTheLaunchLine(GameLayer* layer, float gap) {
    Bullet* w = dynamic_cast<Bullet*>(layer->getChildByTag(TAG_WAITING_BALL));
    b2BodyDef def;
    // Box2D works in metres of 32 pixels here. The block is 40 high, so the extra 20 puts its
    // lower edge exactly gap above the ray start. With a ball 90 high at y 95 and a gap of 5, the
    // edge is at 190 and the centre at 210.
    def.position.Set(w->getPositionX() / 32,
                     (w->getPositionY() + w->getContentSize().height + gap + 20) / 32);
    b2Body* block = layer->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(100.0f / 32, 20.0f / 32);
    block->CreateFixture(&box, 0);
    return block;
}

TEST_F(PowerUpTest, SixtyBlockedReportsEndTheRoundAtTheFirstWithTheFingerUp) {
    makeBoard();
    int ends = 0;
    layer->gameEndCallback = [&] { ++ends; };
    const float aimHeight = [&] {
        layer->drawGuideLine();
        return layer->aimSprite->getContentSize().height;
    }();
    blockTheLaunchLine(layer, aimHeight * 0.1f - 2);
    frames(30);
    EXPECT_EQ(layer->blockedFrames, 30);
    // A finger on the board: the count goes on, but the round does not end under it.
    Bullet* ball = waiting();
    const float x = ball->getPositionX();
    touch(engine::TouchPhase::BEGAN, x, 500);
    frames(100);
    EXPECT_EQ(layer->blockedFrames, 60);
    EXPECT_EQ(ends, 0);
    // Released where the ball waits: no shot at a blocked launch line, and the round ends at
    // the next report.
    touch(engine::TouchPhase::ENDED, x, 500);
    EXPECT_EQ(waiting(), ball);
    EXPECT_TRUE(layer->boardBalls().empty());
    EXPECT_FALSE(layer->touchLock);
    frame();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(layer->playStatus, PLAY_STOPPED);
    EXPECT_EQ(layer->blockedFrames, 0);
    frames(120);
    EXPECT_EQ(ends, 1);  // a stopped board reports no second end
}

// Taps as fast as the touch lock allows, released where the ball waits (a shot at once),
// neither shoot into a blocked launch line nor keep the round from ending a second after the
// pile got there.
TEST_F(PowerUpTest, FastTapsAtABlockedLaunchLineShootNothingAndTheRoundEnds) {
    makeBoard();
    int ends = 0, endFrame = -1;
    layer->gameEndCallback = [&] { ++ends; };
    layer->drawGuideLine();
    blockTheLaunchLine(layer, layer->aimSprite->getContentSize().height * 0.1f - 2);
    Bullet* ball = waiting();
    const float x = ball->getPositionX();
    for (int f = 0; f < 120 && !ends; ++f) {
        if (f % 3 == 0) touch(engine::TouchPhase::BEGAN, x, 500);
        if (f % 3 == 1) touch(engine::TouchPhase::ENDED, x, 500);
        frame();
        if (ends) endFrame = f + 1;
    }
    EXPECT_EQ(ends, 1);
    EXPECT_GE(endFrame, 60);
    EXPECT_LE(endFrame, 62);
    EXPECT_EQ(waiting(), ball);
    EXPECT_TRUE(layer->boardBalls().empty());
}

// What blocks the launch line: the pile near or over the ray's start, or on the waiting
// ball's place (beside the ray, which does not see it); a shot still rising through the
// guide line does not. A blocked line refuses the release; a free one shoots.
TEST_F(PowerUpTest, ThePileBlocksTheLaunchLineAShotOnItsWayDoesNot) {
    const struct {
        const char* what;
        float dx, dy;  // the ball's centre from the ray's start, in pixels
        float rising;  // its upward speed, metres per second
        bool blocked;
    } cases[] = {
        {"at rest, 40 px of room", 0, 40, 0, true},
        {"at rest, over the ray's start", 0, -10, 0, true},
        {"at rest, beside the waiting ball", 80, -90, 0, true},
        {"at rest, 200 px of room", 0, 200, 0, false},
        {"rising at shot speed, 40 px of room", 0, 40, 40, false},
        {"settling, 40 px of room", 0, 40, 5, true},
        {"beside the waiting ball, rising from rest", 80, -90, 1, false},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        makeBoard();
        layer->drawGuideLine();
        Bullet* ball = waiting();
        const float x = ball->getPositionX();
        const float startY = ball->getPositionY() + ball->getContentSize().height;
        Bullet* other = addBall(6, Vec2(x, 0));
        const float r = other->getContentSize().width * 0.5f + 1;  // the body's radius
        // dy is to the ball's lowest point when it is straight above, else to its centre.
        const float cy = startY + c.dy + (c.dx == 0 ? r : 0);
        bodyOf(other)->SetTransform(b2Vec2((x + c.dx) / 32, cy / 32), 0);
        bodyOf(other)->SetLinearVelocity(b2Vec2(0, c.rising));
        EXPECT_EQ(layer->launchBlocked(x), c.blocked) << c.what;
        touch(engine::TouchPhase::BEGAN, x, 500);
        touch(engine::TouchPhase::ENDED, x, 500);
        EXPECT_EQ(waiting() == ball, c.blocked) << c.what;
        EXPECT_EQ(layer->boardBalls().size(), c.blocked ? 1u : 2u) << c.what;
    }
}

TEST_F(PowerUpTest, FreeRoomAboveATenthOfTheGuideLineDoesNotEndTheRound) {
    makeBoard();
    int ends = 0;
    layer->gameEndCallback = [&] { ++ends; };
    layer->drawGuideLine();
    blockTheLaunchLine(layer, layer->aimSprite->getContentSize().height * 0.1f + 3);
    frames(200);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(layer->blockedFrames, 0);
}

TEST_F(PowerUpTest, AMissingGuideLinePictureNeverEndsTheRound) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    makeBoard();
    int ends = 0;
    layer->gameEndCallback = [&] { ++ends; };
    // Without a picture there is no height to measure the one free pixel against, so none of the
    // 120 frames may count as blocked.
    blockTheLaunchLine(layer, 1);
    frames(120);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(layer->blockedFrames, 0);
    // The cache is shared by the whole process, so the pictures are loaded again for tests that
    // run later.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("plist/img.plist"));
}

}  // namespace
