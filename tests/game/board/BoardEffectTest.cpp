// The board's effects through the real particle runtime: a merge on the board adds the burst of
// the shared effect file (the smoke puff, or in a chain the burst of the ball's colour) to the
// surviving ball, and the one-shot group takes itself away when it has played.
#include "tests/game/board/BoardFixture.h"

#include "game/app/Global.h"
#include "game/particle/ParticleGroup.h"

using namespace boardtest;
using engine::Vec2;

namespace {

ParticleGroup* effectOn(Bullet* ball) {
    for (engine::Node* child : ball->getChildren())
        if (auto* group = dynamic_cast<ParticleGroup*>(child)) return group;
    return nullptr;
}

TEST_F(BoardTest, AMergeAddsTheRealBurstOfItsNameToTheSurvivor) {
    ASSERT_NE(board::sharedParticleData(), nullptr) << "ParticleEx/particle.bin did not load";
    const struct {
        int index;
        int comboBefore;  // merges already in the chain
        std::string burst;
    } cases[] = {
        {3, 0, "boom_yanwu"},  // the first merges of a chain puff smoke
        {3, 2, Global::getParticleTitle(3)},
        {5, 2, "boom_red"},  // picture 5
        {14, 4, Global::getParticleTitle(14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + ", combo " +
                     std::to_string(c.comboBefore));
        SetUp();                           // a fresh director and board for each case
        board::setEffectFactory(nullptr);  // the particle runtime, as the game has it
        makeBoard();
        layer->comboCount = c.comboBefore;
        const float d = ballDiameter(c.index, layer->minIndex, layer->baseDiameter);
        const float y = kHeight - d * 0.5f - 1;
        Bullet* a = addBall(c.index, Vec2(360 - d * 0.5f, y));
        Bullet* b = addBall(c.index, Vec2(360 + d * 0.5f, y));
        frame();
        Bullet* survivor = b->state == BALL_GROWING ? b : a;
        ASSERT_EQ(survivor->state, BALL_GROWING);

        // The burst comes after the survivor's 0.2 s bounce.
        ParticleGroup* group = nullptr;
        for (int i = 0; i < 30 && !group; ++i) {
            frame();
            group = effectOn(survivor);
        }
        ASSERT_NE(group, nullptr) << "no effect group on the survivor";
        EXPECT_EQ(group->getName(), c.burst);
        EXPECT_TRUE(group->isRunning());

        // A one-shot effect removes itself once it has played (at most about 2 s).
        int frames = 0;
        while (effectOn(survivor) && frames < 240) {
            frame();
            ++frames;
        }
        EXPECT_EQ(effectOn(survivor), nullptr) << "the burst stayed " << frames << " frames";
    }
}

}  // namespace
