/*
 * Drives an AudioHelper through its switches, volumes, loops, music and UI calls, then asks the
 * engine what became of each instance: its state, its volume and whether it loops. AudioFixture
 * builds a new engine for each test, so ids count up from 1. That matters because playMusic and
 * the UI calls hand back no id, and the tests follow them by literal numbers that depend on the
 * order of the successful plays before them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/audio/AudioHelper.h"
#include "tests/game/audio/AudioTestSupport.h"

namespace {

using audio_test::AudioFixture;

// The base fixture is built before helper and torn down after it, so the engine exists for as long
// as the helper does.
class AudioHelperTest : public AudioFixture {
  protected:
    AudioHelper helper;
};

TEST_F(AudioHelperTest, EffectsOffStartsOnlyLoopsAndHoldsThemSilentUntilOn) {
    // The volume has to be set before the switch goes off, because setSoundVolume is ignored while
    // effects are off.
    helper.setSoundVolume(0.5f);
    helper.setSoundCanPlay(false);

    // A refused one-shot returns -1 and leaves no instance behind, so it cannot turn up later when
    // effects come back on.
    EXPECT_EQ(helper.playSound(file("hit.wav"), false, 1.0f, nullptr), -1);
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);

    // A loop still gets a real id while effects are off. It waits paused at volume 0, which lets
    // the switch bring it in later.
    int loop = helper.playSound(file("loop.wav"), true, 0.8f, nullptr);
    ASSERT_GT(loop, 0);
    EXPECT_TRUE(paused(loop));
    EXPECT_FLOAT_EQ(audio->getVolume(loop), 0.0f);
    EXPECT_TRUE(audio->isLoop(loop));

    // On again: the loop resumes at the effect volume (the per-play factor is not kept).
    helper.setSoundCanPlay(true);
    EXPECT_TRUE(playing(loop));
    // The result is 0.5 and not 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(audio->getVolume(loop), 0.5f);
}

TEST_F(AudioHelperTest, EffectsSwitchTouchesLoopsOnlyAndOnlyWhenItChanges) {
    // The effect volume is still at its default of 1 here, so this one-shot plays at 1 * 0.5 = 0.5
    // and must stay there when effects go off.
    int once = helper.playSound(file("hit.wav"), false, 0.5f, nullptr);
    int loop = helper.playSound(file("loop.wav"), true, 1.0f, nullptr);
    ASSERT_GT(once, 0);
    ASSERT_GT(loop, 0);

    helper.setSoundCanPlay(false);
    EXPECT_TRUE(playing(once));
    EXPECT_FLOAT_EQ(audio->getVolume(once), 0.5f);
    EXPECT_TRUE(paused(loop));
    EXPECT_FLOAT_EQ(audio->getVolume(loop), 0.0f);

    // The same value again does nothing, even to a loop resumed behind the facade's back.
    audio->resume(loop);
    helper.setSoundCanPlay(false);
    EXPECT_TRUE(playing(loop));
    EXPECT_FALSE(helper.isSoundCanPlay());
}

TEST_F(AudioHelperTest, SecondLoopOfAPathStopsTheFirst) {
    int first = helper.playSound(file("loop.wav"), true, 1.0f, nullptr);
    int other = helper.playSound(file("hit.wav"), true, 1.0f, nullptr);
    int second = helper.playSound(file("loop.wav"), true, 1.0f, nullptr);
    // The helper remembers one loop per path. The second loop.wav takes over that entry and ends
    // the first instance, while hit.wav has its own entry and plays on.
    EXPECT_TRUE(gone(first));
    EXPECT_TRUE(playing(second));
    EXPECT_TRUE(playing(other));
    EXPECT_NE(first, second);

    helper.setLoopSoundStop(file("loop.wav"));
    EXPECT_TRUE(gone(second));
    EXPECT_TRUE(playing(other));
    helper.setLoopSoundStop(file("never_played.wav"));  // nothing remembered: nothing stops
    EXPECT_TRUE(playing(other));

    // A non-looping play of the same path is not a loop and stops nothing.
    int third = helper.playSound(file("loop.wav"), true, 1.0f, nullptr);
    // The engine now holds two instances of one file, and only the looping one belongs to the loop
    // memory.
    int once = helper.playSound(file("loop.wav"), false, 1.0f, nullptr);
    EXPECT_TRUE(playing(third));
    EXPECT_TRUE(playing(once));
}

TEST_F(AudioHelperTest, NothingStartsForEmptyOrMissingPaths) {
    // Both values are tried because a looping play also passes through the per-path loop memory,
    // and a failed start must give -1 there too.
    for (bool loop : {false, true}) {
        EXPECT_EQ(helper.playSound("", loop, 1.0f, nullptr), -1) << loop;
        EXPECT_EQ(helper.playSound(file("missing.wav"), loop, 1.0f, nullptr), -1) << loop;
    }
    // Even with force set, an empty path starts no music.
    helper.playMusic("", true, 1.0f, nullptr, true);
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);
}

TEST_F(AudioHelperTest, EffectVolumeIsSwitchVolumeTimesPlayVolume) {
    struct Case {
        float setWhileOn;
        float setWhileOff;
        float play;
        float expected;
    };
    // The second row sets 0.5, tries 0.9 while off, then plays at 0.5, giving 0.5 * 0.5 = 0.25.
    // Had the 0.9 been taken, the result would be 0.45.
    for (Case c : {Case{1.0f, 0.1f, 1.0f, 1.0f}, Case{0.5f, 0.9f, 0.5f, 0.25f},
                   Case{0.0f, 1.0f, 1.0f, 0.0f}}) {
        // A new helper for each row keeps one row's volume out of the next. The engine is shared
        // by the rows, so ids keep rising and are taken from the return values.
        AudioHelper fresh;
        fresh.setSoundVolume(c.setWhileOn);
        // This play must not loop: the switch would silence a loop and bring it back at the effect
        // volume, which would spoil the last check.
        int before = fresh.playSound(file("hit.wav"), false, 1.0f, nullptr);
        fresh.setSoundCanPlay(false);
        fresh.setSoundVolume(c.setWhileOff);  // ignored while effects are off
        fresh.setSoundCanPlay(true);
        int id = fresh.playSound(file("hit.wav"), false, c.play, nullptr);
        EXPECT_FLOAT_EQ(audio->getVolume(id), c.expected) << c.setWhileOn << " " << c.play;
        // An instance already playing keeps the volume it started with.
        EXPECT_FLOAT_EQ(audio->getVolume(before), c.setWhileOn);
    }
}

TEST_F(AudioHelperTest, ForceDecidesWhetherTheSameTrackRestarts) {
    helper.playMusic(file("music.wav"), true, 1.0f, nullptr, false);
    ASSERT_EQ(audio->getPlayingAudioCount(), 1u);
    int first = 1;  // ids start at 1 on a fresh engine
    ASSERT_TRUE(playing(first));

    // Without force, asking for the track already playing leaves its instance alone and uses up no
    // id, which is why the forced restart below gets id 2.
    helper.playMusic(file("music.wav"), true, 1.0f, nullptr, false);
    EXPECT_TRUE(playing(first));
    EXPECT_EQ(audio->getPlayingAudioCount(), 1u);

    helper.playMusic(file("music.wav"), true, 1.0f, nullptr, true);
    EXPECT_TRUE(gone(first));
    EXPECT_EQ(audio->getPlayingAudioCount(), 1u);
    EXPECT_TRUE(playing(2));

    // Another track replaces the current one even without force.
    helper.playMusic(file("other_music.wav"), false, 1.0f, nullptr, false);
    EXPECT_TRUE(gone(2));
    EXPECT_TRUE(playing(3));
    EXPECT_FALSE(audio->isLoop(3));
}

TEST_F(AudioHelperTest, MusicSwitchWhilePlaying) {
    helper.setMusicVolume(0.6f);
    helper.playMusic(file("music.wav"), true, 0.5f, nullptr, false);
    const int music = 1;
    // The volume is 0.6 * 0.5 = 0.3 at the start. After the switch goes off and on it is 0.6,
    // since the per-play factor is not kept for music either.
    EXPECT_FLOAT_EQ(audio->getVolume(music), 0.3f);

    helper.setMusicCanPlay(false);
    EXPECT_TRUE(paused(music));
    EXPECT_FLOAT_EQ(audio->getVolume(music), 0.0f);

    // While off: volume changes, pause and resume are ignored.
    helper.setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(helper.getMusicVolume(), 0.6f);
    helper.setMusicResume();
    EXPECT_TRUE(paused(music));

    helper.setMusicCanPlay(true);
    EXPECT_TRUE(playing(music));
    EXPECT_FLOAT_EQ(audio->getVolume(music), 0.6f);

    helper.setMusicVolume(0.2f);
    EXPECT_FLOAT_EQ(helper.getMusicVolume(), 0.2f);
    // While music is on, a new volume reaches the running instance at once.
    EXPECT_FLOAT_EQ(audio->getVolume(music), 0.2f);

    helper.setMusicPause();
    EXPECT_TRUE(paused(music));
    // Pausing also drops the volume to 0, so resuming has to restore both the state and the 0.2.
    EXPECT_FLOAT_EQ(audio->getVolume(music), 0.0f);
    helper.setMusicResume();
    EXPECT_TRUE(playing(music));
    EXPECT_FLOAT_EQ(audio->getVolume(music), 0.2f);

    helper.setMusicStop();
    EXPECT_TRUE(gone(music));
}

TEST_F(AudioHelperTest, MusicStartedWhileOffRunsSilently) {
    helper.setMusicCanPlay(false);
    helper.playMusic(file("music.wav"), true, 1.0f, nullptr, true);
    const int music = 1;
    // Music started while off differs from a loop started while off: it runs at volume 0 instead
    // of waiting paused.
    EXPECT_TRUE(playing(music));
    EXPECT_FLOAT_EQ(audio->getVolume(music), 0.0f);
    helper.setMusicPause();  // ignored while off
    EXPECT_TRUE(playing(music));

    helper.setMusicCanPlay(true);
    EXPECT_TRUE(playing(music));
    EXPECT_FLOAT_EQ(audio->getVolume(music), 1.0f);
}

TEST_F(AudioHelperTest, StopPauseAndResumeEverything) {
    helper.playMusic(file("music.wav"), true, 1.0f, nullptr, true);
    int loop = helper.playSound(file("loop.wav"), true, 1.0f, nullptr);
    int once = helper.playSound(file("hit.wav"), false, 1.0f, nullptr);

    helper.pauseAll();
    for (int id : {1, loop, once}) EXPECT_TRUE(paused(id)) << id;
    helper.resumeAll();
    for (int id : {1, loop, once}) EXPECT_TRUE(playing(id)) << id;

    helper.setSoundStop(once);
    EXPECT_TRUE(gone(once));
    // A refused playSound returns -1, so that value can end up here.
    helper.setSoundStop(-1);  // ignored by the engine
    helper.setAllSoundStop();
    // A count of 0 shows that the music stopped as well, not just the effects.
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);
}

TEST_F(AudioHelperTest, UiUrlsPlayThroughTheResolver) {
    std::map<std::string, std::string> items = {{"ui://Package1/sfx_hammer", file("hit.wav")},
                                                {"ui://Package1/bg_music", file("music.wav")}};
    // No resolver yet: no URL names an item.
    helper.playUISound("ui://Package1/sfx_hammer");
    helper.playUIMusic("ui://Package1/bg_music");
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);

    // The resolver holds items by reference, and helper outlives this test body, so no UI call may
    // come after items is gone. An unknown URL yields an empty string, which starts nothing.
    helper.setUrlResolver([&](const std::string& url) {
        auto found = items.find(url);
        return found == items.end() ? std::string() : found->second;
    });
    helper.playUISound("ui://Package1/sfx_nothing");
    helper.playUIMusic("ui://Package1/no_music");
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);

    helper.playUISound("ui://Package1/sfx_hammer");
    // The failed lookups used up no ids, so the first sound that really starts is 1.
    EXPECT_TRUE(playing(1));
    EXPECT_FALSE(audio->isLoop(1));

    // The UI music always restarts, looping.
    helper.playUIMusic("ui://Package1/bg_music");
    helper.playUIMusic("ui://Package1/bg_music");
    EXPECT_TRUE(gone(2));
    EXPECT_TRUE(playing(3));
    EXPECT_TRUE(audio->isLoop(3));
}

TEST_F(AudioHelperTest, PerFrameCounterAllowsFivePlaysOfAPath) {
    std::string a = file("hit.wav"), b = file("loop.wav");
    // The second round repeats the same expectations, which hold only if update cleared the counts
    // of both paths.
    for (int frame = 0; frame < 2; ++frame) {
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(helper.isConformToAudioCountPerFrame(a)) << i;
        // The refused calls are not counted, and the limit is per path.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(helper.isConformToAudioCountPerFrame(a));
        EXPECT_TRUE(helper.isConformToAudioCountPerFrame(b));
        helper.update(1.0f / 60);
    }
}

}  // namespace
