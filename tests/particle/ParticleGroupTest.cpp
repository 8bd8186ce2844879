// Effect groups: the node tree built from the editor records, the finished and removed counts,
// the self-removal one main-thread tick after the last emitter left, and the editing operations.
#include "EmitterFixtures.h"

namespace fxtest {
namespace {

class Groups : public ParticleTest {};

// An emitter that plays one short cycle and then removes itself.
ExtendParticleData& shortLived(Effects& fx, const std::string& group, const std::string& name) {
    // The returned reference is the manager's own record, so a test can still adjust it, as long
    // as it does so before the group is created.
    ExtendParticleData& d = fx.emitter(group, name, 3);
    d.duration = 0.2f;
    d.loopForever = false;
    d.removeWhenFinished = true;
    // Emission lasts 0.2 s and a particle lives 0.1 s, so the emitter is done after about 0.3 s.
    // At 60 frames a second that is some 18 frames, well inside the 200-frame limits used below.
    constant(d, TL::Life, 0.1f);
    return d;
}

TEST_F(Groups, TheTreeFollowsTheEditorRecords) {
    Effects fx;
    fx.emitter("g", "b", 2);
    fx.emitter("g", "a", 2);
    fx.nested("g\\main\\a", "trail", 1);
    fx.nested("g\\main\\a\\trail", "spark", 1);
    fx.m.groups["g"].position = {10, 20};
    fx.m.groups["g"].zOrder = 3;
    // Position and z order are set on the editor record before this call, because the new node is
    // expected to take them from there.
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(group->getLocalZOrder(), 3);
    // The group is its own owner, and its layer and first-level emitters point to that same group.
    EXPECT_EQ(group->owner, group);
    ASSERT_EQ(group->layersByName.size(), 1u);
    ParticleLayer* layer = group->layersByName["main"];
    EXPECT_EQ(layer->fullPath, "g\\main");
    EXPECT_EQ(layer->owner, group);
    ASSERT_EQ(layer->emittersByName.size(), 2u);
    ParticleSystemExtend* a = layer->emittersByName["a"];
    EXPECT_EQ(a->owner, group);
    EXPECT_EQ(a->editorPath, "g\\main\\a");
    // One child emitter per particle slot, nested to any depth; children have no owner.
    ASSERT_EQ(a->childEmitters["trail"].size(), 2u);
    ParticleSystemExtend* trail = a->childEmitters["trail"][1];
    EXPECT_EQ(trail->owner, nullptr);
    EXPECT_TRUE(trail->isPaused());
    // The trail has a single particle slot, so it gets one spark child, whereas "a" with two slots
    // got two trails.
    EXPECT_EQ(trail->childEmitters["spark"].size(), 1u);
    EXPECT_TRUE(layer->emittersByName["b"]->childEmitters.empty());
    // An unknown group name and a null manager both give null instead of an empty group.
    EXPECT_EQ(ParticleGroup::create(&fx.m, "nope"), nullptr);
    EXPECT_EQ(ParticleGroup::create(nullptr, "g"), nullptr);
}

TEST_F(Groups, RemovesItselfOneTickAfterItsLastEmitter) {
    Effects fx;
    shortLived(fx, "g", "a");
    // The longer duration lets "b" outlive "a" by about 0.2 s. That leaves frames with exactly one
    // living emitter, in which the loop below can check that the entry for "a" is gone.
    shortLived(fx, "g", "b").duration = 0.4f;
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    scene->addChild(group);
    bool destroyedSeen = false;
    int removedCalls = 0, finishedCalls = 0;
    group->onAllRemoved = [&](ParticleGroup*) { ++removedCalls; };
    group->onAllFinished = [&](ParticleGroup*) { ++finishedCalls; };
    // The weak pointer shows the destruction without going through group, which dangles once the
    // removal has run.
    std::weak_ptr<NullClass> alive = group->lifeToken;
    ParticleLayer* layer = group->layersByName["main"];
    int frame = 0;
    // The frame limit turns a callback that never comes into a failed assertion instead of an
    // endless loop. Reading layer after frames(1) is valid because the group outlives the frame in
    // which it reports the removal.
    while (removedCalls == 0 && frame < 200) {
        frames(1);
        ++frame;
        if (layer->aliveEmitters == 1) {
            EXPECT_EQ(layer->emittersByName.count("a"), 0u);
        }
    }
    ASSERT_EQ(removedCalls, 1);
    // Two emitters finish at different times, yet the group reports once, after the last of them.
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_FALSE(group->isVisible());
    // Still there in the frame in which the last emitter left ...
    EXPECT_EQ(group->getParent(), scene);
    frames(1);
    // ... and gone one tick later.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    destroyedSeen = alive.expired();
    EXPECT_TRUE(destroyedSeen);
}

TEST_F(Groups, RemovedByItsOwnerBeforeTheQueuedRemovalIsHarmless) {
    Effects fx;
    shortLived(fx, "g", "a");
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    scene->addChild(group);
    std::weak_ptr<NullClass> alive = group->lifeToken;
    bool queued = false;
    group->onAllRemoved = [&](ParticleGroup*) { queued = true; };
    for (int f = 0; f < 200 && !queued; ++f) frames(1);
    ASSERT_TRUE(queued);
    // From here on group must not be used; what follows asks the weak pointer instead.
    group->removeFromParent();  // destroyed now; the queued removal finds no group
    frames(1);
    EXPECT_TRUE(alive.expired());
    frames(1);
}

TEST_F(Groups, EmittersThatStayReportFinishedButTheGroupStays) {
    Effects fx;
    ExtendParticleData& d = shortLived(fx, "g", "a");
    // With this flag off the emitter stays in its layer after its last particle, so the group can
    // finish without ever counting a removal.
    d.removeWhenFinished = false;
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    scene->addChild(group);
    int finished = 0;
    group->onAllFinished = [&](ParticleGroup*) { ++finished; };
    EXPECT_TRUE(group->isRunning());
    // This is 2 s for a run of about 0.3 s, so a callback repeated in each idle frame would push
    // the count above 1.
    frames(120);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(group->isRunning());
    EXPECT_EQ(group->getParent(), scene);
    // A reset starts the finished emitters again.
    group->reset();
    EXPECT_TRUE(group->isRunning());
    frames(5);
    EXPECT_GT(group->layersByName["main"]->emittersByName["a"]->particleCount, 0);
    frames(120);
    // The second report shows that reset also restores the finished count, not just the emission.
    EXPECT_EQ(finished, 2);
}

TEST_F(Groups, LoopingEmitterKeepsTheGroup) {
    Effects fx;
    shortLived(fx, "g", "a");
    // The flag alone does not end this emitter, since nothing here stops its looping. After 5 s
    // only the short one has gone, so one emitter and one layer remain alive.
    fx.emitter("g", "forever", 2).removeWhenFinished = true;
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    scene->addChild(group);
    frames(300);
    EXPECT_EQ(group->getParent(), scene);
    EXPECT_EQ(group->aliveLayers, 1);
    EXPECT_EQ(group->layersByName["main"]->aliveEmitters, 1);
}

TEST_F(Groups, PlacedGroupCountsOnlyRemovals) {
    Effects fx;
    shortLived(fx, "g", "a");
    // Unlike ParticleGroup::create, this leaves layersByName empty and isRunning false, and the
    // position comes from the argument.
    ParticleGroup* group = fx.m.createParticleGroupByName("g", {50, 60});
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getPosition(), engine::Vec2(50, 60));
    EXPECT_FALSE(group->isRunning());
    EXPECT_TRUE(group->layersByName.empty());
    scene->addChild(group);
    // The loop watches the scene's child count, because group may be destroyed in any of these
    // frames.
    for (int f = 0; f < 200 && scene->getChildrenCount(); ++f) frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Groups, VisibilityChangeRestartsTheEmitters) {
    Effects fx;
    fx.emitter("g", "a", 5);
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    scene->addChild(group);
    frames(3);
    ParticleSystemExtend* a = group->layersByName["main"]->emittersByName["a"];
    ASSERT_GT(a->particleCount, 0);
    group->setVisible(true);  // no change: nothing happens
    EXPECT_GT(a->particleCount, 0);
    // No frame runs between this call and the check, so the particles have to be cleared within
    // setVisible itself.
    group->setVisible(false);
    EXPECT_EQ(a->particleCount, 0);
}

TEST_F(Groups, GroupOpacityNeverFadesParticlesAndItsColourTintsOnlyTheUnmodified) {
    Effects fx;
    fx.emitter("g", "a", 1);
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    scene->addChild(group);
    frames(1);
    // The layer stores emitters by their base type, and the cast gives access to the quads whose
    // vertex colours are checked.
    auto* a =
        dynamic_cast<ParticleSystemQuadExtend*>(group->layersByName["main"]->emittersByName["a"]);
    // With the flag off the quad takes the group's green, but its alpha stays 255 although the
    // group's opacity is 40. With the flag on, the particle keeps its own white.
    a->setOpacityModifyRGB(false);
    group->setOpacity(40);
    group->setColor(engine::Color3B(0, 255, 0));
    frames(1);
    EXPECT_EQ(a->quads[0].tl.colors, engine::Color4B(0, 255, 0, 255));
    a->setOpacityModifyRGB(true);
    frames(1);
    EXPECT_EQ(a->quads[0].tl.colors, engine::Color4B(255, 255, 255, 255));
}

TEST_F(Groups, EditingAddsEmittersToALiveGroupOnce) {
    Effects fx;
    fx.emitter("g", "a", 2);
    // The record has to exist before the emitter is added, since the new emitter is expected to
    // carry extendData at once.
    fx.record("g\\main\\extra", 2);
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    scene->addChild(group);
    ParticleLayer* layer = group->layersByName["main"];
    group->addParticleSystem("extra", "g\\main");
    ASSERT_EQ(layer->emittersByName.count("extra"), 1u);
    EXPECT_TRUE(layer->emittersByName["extra"]->extendData);
    // The baseline is taken after the successful add. Both the repeated name and the path of a
    // different group must leave it unchanged.
    const size_t children = layer->getChildrenCount();
    std::vector<std::string> again = {"extra"};
    layer->addParticleSystem(again, 0);  // already there: logged, nothing changes
    EXPECT_EQ(layer->getChildrenCount(), children);
    group->addParticleSystem("extra", "other\\main");
    EXPECT_EQ(layer->getChildrenCount(), children);
    // The record is edited in the manager first; the refresh then finds the live emitter by its
    // full path and carries the new total over.
    fx.m.emitterData["g\\main\\a"].totalParticles = 7;
    group->refreshParticleSystemBaseOptions("g\\main\\a");
    EXPECT_EQ(layer->emittersByName["a"]->getTotalParticles(), 7);
}

}  // namespace
}  // namespace fxtest
