/*
 * Covers SoundManager, which plays through the same engine as AudioHelper but keeps its own
 * switches and volume, lets loops of one path overlap, and adds a list of editor sounds read from
 * a binary file. A manager also schedules its own update with the director, and that update clears
 * the per-frame play counter. The director is therefore reset around each test, and some tests run
 * whole frames through mainLoop while others call update directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"
#include "game/audio/AudioHelper.h"
#include "game/audio/SoundManager.h"
#include "tests/game/audio/AudioTestSupport.h"

namespace {

using audio_test::AudioFixture;

// An editor sound list as written by the editor: a big-endian int16 count, then each name as a
// big-endian int16 length and its bytes.
std::string be16(int value) {
    // Only the low 16 bits are kept, so -1 becomes FF FF and 0x8000 becomes 80 00. Both read back
    // as negative int16 values.
    return {char((value >> 8) & 0xff), char(value & 0xff)};
}
// The count is written as given and need not match the number of names, which lets a test build a
// list that promises more than it holds.
std::string soundList(int count, const std::vector<std::string>& names) {
    std::string out = be16(count);
    for (const std::string& name : names) out += be16(int(name.size())) + name;
    return out;
}

// Gives the director a clean slate before the manager under test registers with its scheduler.
struct FreshDirector {
    FreshDirector() { engine::Director::getInstance()->reset(); }
    ~FreshDirector() { engine::Director::getInstance()->reset(); }
};

class SoundManagerTest : public AudioFixture {
  protected:
    SoundManagerTest() {
        // Editor entries are "sounds/<name>", found through the search paths.
        std::string made = "mkdir -p '" + dir.file("sounds") + "'";
        // The folder has to exist before the two sound files are written into it.
        EXPECT_EQ(std::system(made.c_str()), 0);
        dir.write("sounds/boom.wav", testing_support::wavFile(0.02));
        dir.write("sounds/fizz.wav", testing_support::wavFile(0.02));
        dir.write("two.bin", soundList(2, {"boom.wav", "fizz.wav"}));
    }
    // This must stay declared before manager. Members are built in order and destroyed in reverse,
    // so the first reset comes before the manager schedules its update and the second comes after
    // the manager is gone.
    FreshDirector director;
    SoundManager manager;
};

TEST_F(SoundManagerTest, ParticleSoundsPlayAtItsOwnVolumeWhateverThePlayerChose) {
    // The switches belong to each object, so turning everything off on this helper must not reach
    // the manager.
    AudioHelper player;
    player.setSoundCanPlay(false);
    player.setMusicCanPlay(false);

    int id = manager.playSound(file("hit.wav"), false, 1.0f, nullptr);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(playing(id));
    EXPECT_FLOAT_EQ(audio->getVolume(id), 0.3f);
    int half = manager.playSound(file("hit.wav"), false, 0.5f, nullptr);
    // The manager's own volume is 0.3, and the per-play factor multiplies it: 0.3 * 0.5 = 0.15.
    EXPECT_FLOAT_EQ(audio->getVolume(half), 0.15f);

    manager.playMusic(file("music.wav"), true, 1.0f, nullptr);
    // playMusic returns no id. Two sounds have started before it, so the music is instance 3.
    EXPECT_FLOAT_EQ(audio->getVolume(3), 0.3f);
}

TEST_F(SoundManagerTest, EffectsSwitchOnlyGatesNewPlays) {
    int loop = manager.playSound(file("loop.wav"), true, 1.0f, nullptr);
    ASSERT_GT(loop, 0);
    manager.setSoundCanPlay(false);
    EXPECT_TRUE(playing(loop));  // nothing playing is touched
    EXPECT_FLOAT_EQ(audio->getVolume(loop), 0.3f);

    // With effects off not even a loop starts, and there is no loop table to replace through.
    EXPECT_EQ(manager.playSound(file("loop.wav"), true, 1.0f, nullptr), -1);
    EXPECT_EQ(manager.playSound(file("hit.wav"), false, 1.0f, nullptr), -1);
    EXPECT_EQ(audio->getPlayingAudioCount(), 1u);

    manager.setSoundCanPlay(true);
    // Starting the same path again leaves the earlier loop running, where AudioHelper would have
    // stopped it.
    int again = manager.playSound(file("loop.wav"), true, 1.0f, nullptr);
    EXPECT_TRUE(playing(loop));
    EXPECT_TRUE(playing(again));
    EXPECT_EQ(manager.playSound("", false, 1.0f, nullptr), -1);
}

TEST_F(SoundManagerTest, MusicAlwaysRestartsAndFollowsItsSwitch) {
    manager.playMusic(file("music.wav"), true, 1.0f, nullptr);
    // There is no force argument here: the same track is always replaced, and the new instance
    // gets id 2.
    manager.playMusic(file("music.wav"), true, 1.0f, nullptr);
    EXPECT_TRUE(gone(1));
    EXPECT_TRUE(playing(2));
    // An empty path is dropped before the current music is touched, so it does not act as a stop.
    manager.playMusic("", true, 1.0f, nullptr);
    EXPECT_TRUE(playing(2));

    manager.setMusicCanPlay(false);
    EXPECT_TRUE(paused(2));
    EXPECT_FLOAT_EQ(audio->getVolume(2), 0.0f);
    manager.setMusicCanPlay(true);
    EXPECT_TRUE(playing(2));
    EXPECT_FLOAT_EQ(audio->getVolume(2), 0.3f);
}

TEST_F(SoundManagerTest, UiUrlsAndLoopStopsWorkAsInTheGamesFacade) {
    manager.setUrlResolver([&](const std::string& url) {
        if (url == "ui://Package1/sfx_hammer") return file("hit.wav");
        if (url == "ui://Package1/bg_music") return file("music.wav");
        return std::string();
    });
    manager.playUISound("ui://Package1/sfx_nothing");
    manager.playUIMusic("ui://Package1/no_music");
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);

    // At the manager's own volume, not looping.
    manager.playUISound("ui://Package1/sfx_hammer");
    EXPECT_TRUE(playing(1));
    EXPECT_FALSE(audio->isLoop(1));
    EXPECT_FLOAT_EQ(audio->getVolume(1), 0.3f);
    // The music restarts on every call, looping.
    manager.playUIMusic("ui://Package1/bg_music");
    manager.playUIMusic("ui://Package1/bg_music");
    EXPECT_TRUE(gone(2));
    EXPECT_TRUE(playing(3));
    EXPECT_TRUE(audio->isLoop(3));

    // The latest loop of a path is the one stopped; the earlier one plays on, others too.
    int first = manager.playSound(file("loop.wav"), true, 1.0f, nullptr);
    int second = manager.playSound(file("loop.wav"), true, 1.0f, nullptr);
    int other = manager.playSound(file("hit.wav"), true, 1.0f, nullptr);
    // Only the newest id of a path is remembered. Once second has taken that place, first can no
    // longer be reached through its path.
    manager.setLoopSoundStop(file("loop.wav"));
    EXPECT_TRUE(gone(second));
    EXPECT_TRUE(playing(first));
    EXPECT_TRUE(playing(other));
    manager.setLoopSoundStop(file("never_played.wav"));
    EXPECT_TRUE(playing(other));
    EXPECT_TRUE(playing(3));
}

TEST_F(SoundManagerTest, EditorSoundListFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> before = {"sounds/boom.wav", "sounds/fizz.wav"};
    // A list is taken whole or not at all: a bad count or a missing name leaves the earlier
    // entries as they were. In the cut-short row the 6 bytes are the count, the length 9 and just
    // two letters of the name. A count of 0 is valid and clears the list.
    const std::vector<Case> cases = {
        {"three names in file order",
         soundList(3, {"b", "a", ""}),
         {"sounds/b", "sounds/a", "sounds/"}},
        {"count 0 empties the list", soundList(0, {}), {}},
        {"negative count", soundList(-1, {"x"}), before},
        {"count 0x8000 reads as negative", soundList(0x8000, {"x"}), before},
        {"fewer names than the count", soundList(3, {"x", "y"}), before},
        {"the largest count and no names", soundList(0x7FFF, {}), before},
        {"name cut short", soundList(1, {"long_name"}).substr(0, 6), before},
        {"half a count", std::string(1, '\0'), before},
        {"empty file", "", before},
    };
    // Each row first loads a good list into a new manager, so a refused file can be told apart
    // from one that emptied the list.
    for (const Case& c : cases) {
        SoundManager fresh;
        fresh.initWithFile(file("two.bin"));
        ASSERT_EQ(fresh.getEditorSounds(), before);
        dir.write("list.bin", c.bytes);
        fresh.initWithFile(file("list.bin"));
        EXPECT_EQ(fresh.getEditorSounds(), c.expected) << c.what;
    }
    SoundManager fresh;
    fresh.initWithFile(file("two.bin"));
    // A file that cannot be found also leaves the loaded list in place.
    fresh.initWithFile(file("no_such_list.bin"));
    EXPECT_EQ(fresh.getEditorSounds(), before);
}

TEST_F(SoundManagerTest, EditorEntriesPlayByIndex) {
    manager.initWithFile(file("two.bin"));
    // With two entries the valid indices are 0 and 1, so 2 is the first one past the end.
    for (int index : {-1, 2, 100}) manager.playSound(index, false);
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);

    // Index 1 is fizz.wav, and the second argument asks for a loop.
    manager.playSound(1, true);
    EXPECT_TRUE(playing(1));
    EXPECT_TRUE(audio->isLoop(1));
    EXPECT_FLOAT_EQ(audio->getVolume(1), 0.3f);

    manager.setSoundCanPlay(false);
    // Index 0 is valid, so it is the switch that stops this play. The loop started earlier is the
    // one instance still counted.
    manager.playSound(0, false);
    EXPECT_EQ(audio->getPlayingAudioCount(), 1u);
}

TEST_F(SoundManagerTest, EditorSoundsPreloadAndUnloadTogether) {
    manager.initWithFile(file("two.bin"));
    manager.preloadAllEditorSound();
    const std::vector<std::string> editorFiles = {file("sounds/boom.wav"), file("sounds/fizz.wav")};
    // The log is compared before anything else plays. It shows full paths in list order, found
    // through the search paths.
    EXPECT_EQ(loads, editorFiles);

    int other = manager.playSound(file("hit.wav"), false, 1.0f, nullptr);
    manager.playSound(0, true);
    manager.unloadAllEffectFromEditor();
    EXPECT_TRUE(gone(other));  // everything stops, not only the editor sounds
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);
    // Stopping reaches every instance, but unloading is limited to the files of the list: hit.wav
    // is not in the log.
    EXPECT_EQ(unloads, editorFiles);
}

TEST_F(SoundManagerTest, CounterClearsEveryFrameAtPriorityZero) {
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // Updates on either side of the manager's. The late one fills the counter for a.wav; the
    // early one of the next frame must still see it full, and the late one must find it empty.
    std::vector<bool> early, late;
    // These two serve only as distinct addresses, by which the scheduler tells its targets apart.
    int earlyTarget = 0, lateTarget = 0;
    scheduler->scheduleUpdate(&earlyTarget, -1, false, [&](float) {
        early.push_back(manager.isConformToAudioCountPerFrame("a.wav"));
    });
    scheduler->scheduleUpdate(&lateTarget, 1, false, [&](float) {
        late.push_back(manager.isConformToAudioCountPerFrame("a.wav"));
        for (int i = 0; i < 4; ++i) manager.isConformToAudioCountPerFrame("a.wav");
    });
    // In each frame the order is early (-1), manager (0), late (1). The late update makes 1 + 4 =
    // 5 calls and so fills the counter. Early passes in the first frame, when nothing is counted
    // yet, and is refused in the next two.
    for (int frame = 0; frame < 3; ++frame) engine::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(early, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(late, (std::vector<bool>{true, true, true}));
    // Both callbacks hold locals of this test by reference, so they must be unscheduled before it
    // returns.
    scheduler->unscheduleAllForTarget(&earlyTarget);
    scheduler->unscheduleAllForTarget(&lateTarget);

    EXPECT_TRUE(scheduler->isUpdateScheduled(&manager));
    const void* gone = nullptr;
    {
        SoundManager other;
        // Only the address is kept. It is compared after the manager's death, never followed.
        gone = &other;
        EXPECT_TRUE(scheduler->isUpdateScheduled(gone));
    }
    EXPECT_FALSE(scheduler->isUpdateScheduled(gone));  // a dead manager is never called
    EXPECT_TRUE(scheduler->isUpdateScheduled(&manager));
}

TEST_F(SoundManagerTest, TheProcessWideManagerClearsItsCounterEveryFrame) {
    SoundManager* shared = SingletonT<SoundManager>::getInstance();
    EXPECT_EQ(shared, SingletonT<SoundManager>::getInstance());
    for (int i = 0; i < 5; ++i) shared->isConformToAudioCountPerFrame("a.wav");
    EXPECT_FALSE(shared->isConformToAudioCountPerFrame("a.wav"));
    // The counter is cleared by the frame itself here, with no direct call to update, so the
    // shared manager must be registered with the scheduler.
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_TRUE(shared->isConformToAudioCountPerFrame("a.wav"));
}

TEST_F(SoundManagerTest, PerFrameCounterAllowsFivePlaysOfAPath) {
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(manager.isConformToAudioCountPerFrame("a.wav"));
    EXPECT_FALSE(manager.isConformToAudioCountPerFrame("a.wav"));
    EXPECT_TRUE(manager.isConformToAudioCountPerFrame("b.wav"));
    // Calling update directly clears the counts without running a frame.
    manager.update(1.0f / 60);
    EXPECT_TRUE(manager.isConformToAudioCountPerFrame("a.wav"));
}

}  // namespace
