/*
 * Drives AudioEngine through playing, pausing, looping, limits and finish callbacks, on
 * SilentAudioBackend and, in desktop builds, on SdlAudioBackend too. On the silent back end time
 * advances only through update(), so those tests step a simulated clock and check the state just
 * before and just after a boundary. The SDL tests cannot do that and poll in real time against a
 * deadline. Sounds are generated into a temporary folder for each test. An id that has finished or
 * been stopped reads as AudioState::ERROR, so ERROR after a successful play means "gone", not
 * "failed".
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "SoundFiles.h"
#include "engine/audio/AudioEngine.h"
#include "tests/support/TempFolder.h"
#if ZV_HAS_DESKTOP
#include "engine/audio/SdlAudioBackend.h"
#endif
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundFileInfo.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;
using testing_support::oggFile;
using testing_support::TempFolder;
using testing_support::wavFile;

class SilentAudio : public ::testing::Test {
  protected:
    // The back end is handed in directly, so these tests do not depend on what defaultBackend()
    // would pick from the environment.
    SilentAudio() : audio(std::make_unique<engine::SilentAudioBackend>()) {
        dir.write("half.wav", wavFile(0.5));
        dir.write("long.ogg", oggFile(110250, 44100));  // 2.5 s
        dir.write("cut.ogg", oggFile(0, 44100, /*cut=*/true));
        dir.write("noise.bin", "this is not a sound file at all");
        dir.write("empty.wav", "");
    }
    std::string file(const char* name) const { return dir.file(name); }
    // Moves the clock forward in frame-sized steps, as the host's frame loop does.
    void run(double seconds) {
        // The 1e-9 absorbs rounding in the summed steps. Nine steps of 0.05 can add up to slightly
        // less than 0.45; without the slack run(0.45) would take a tenth step, reach 0.5 s and end
        // half.wav before a test could see it still playing.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) audio.update(0.05);
    }

    // Declared before the engine, so it is built first and destroyed last: the sound files outlive
    // the engine that plays them.
    TempFolder dir;
    AudioEngine audio;
};

TEST_F(SilentAudio, PauseResumeStopStateMachine) {
    int id = audio.play2d(file("long.ogg"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(audio.getState(id), AudioState::PLAYING);
    audio.pause(id);
    // The repeated pause is deliberate: pauses are not counted, so the single resume below is
    // enough to play again.
    audio.pause(id);
    EXPECT_EQ(audio.getState(id), AudioState::PAUSED);
    audio.resume(id);
    EXPECT_EQ(audio.getState(id), AudioState::PLAYING);
    audio.stop(id);
    EXPECT_EQ(audio.getState(id), AudioState::ERROR);
    // A stopped id stays gone whatever is asked of it.
    audio.resume(id);
    audio.setVolume(id, 0.5f);
    EXPECT_EQ(audio.getState(id), AudioState::ERROR);
    EXPECT_EQ(audio.getDuration(id), AudioEngine::TIME_UNKNOWN);
    EXPECT_EQ(audio.getPlayingAudioCount(), 0u);
}

TEST_F(SilentAudio, NothingStartsForMissingOrUnplayableFiles) {
    const char* names[] = {"missing.wav", "noise.bin", "empty.wav"};
    for (const char* name : names) {
        ::testing::internal::CaptureStderr();
        // A refused play has to do two things: return the invalid id and log a line that names the
        // file, which the captured stderr is searched for.
        EXPECT_EQ(audio.play2d(file(name)), AudioEngine::INVALID_AUDIO_ID) << name;
        std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(name), std::string::npos) << logged;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio.play2d("sounds/not-in-any-search-path.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(audio.preload(file("noise.bin")));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(audio.getPlayingAudioCount(), 0u);
}

TEST_F(SilentAudio, PlayLengthComesFromTheHeader) {
    struct Case {
        const char* name;
        double seconds;
    } cases[] = {
        {"half.wav", 0.5},
        {"long.ogg", 2.5},
        {"cut.ogg", engine::SilentAudioBackend::kDefaultDuration},
    };
    // The first two lengths are read from the files. cut.ogg gives no usable length, so the silent
    // back end falls back to its default duration.
    for (const auto& c : cases) {
        int id = audio.play2d(file(c.name));
        ASSERT_GT(id, 0) << c.name;
        EXPECT_NEAR(audio.getDuration(id), c.seconds, 1e-3) << c.name;
    }
}

TEST_F(SilentAudio, FinishesAfterItsPlayLengthAndCallsBackOnce) {
    int id = audio.play2d(file("half.wav"));
    std::vector<std::pair<int, std::string>> calls;
    audio.setFinishCallback(
        id, [&](int done, const std::string& path) { calls.emplace_back(done, path); });
    // Nine steps leave half.wav 0.05 s short of its end; the two steps of run(0.1) then carry it
    // past 0.5 s.
    run(0.45);
    EXPECT_EQ(audio.getState(id), AudioState::PLAYING);
    EXPECT_TRUE(calls.empty());
    run(0.1);
    EXPECT_EQ(audio.getState(id), AudioState::ERROR);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, id);
    // The callback receives the path as it was given to play2d, here the full path in the
    // temporary folder.
    EXPECT_EQ(calls[0].second, file("half.wav"));
    // Further frames after the end must not report the same instance again.
    run(1.0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SilentAudio, PausedTimeDoesNotCount) {
    int id = audio.play2d(file("half.wav"));
    run(0.3);
    audio.pause(id);
    // Ten times the file's length passes while paused. Only 0.3 + 0.15 = 0.45 s counts by the next
    // PLAYING check, and 0.55 s by the last one.
    run(5.0);
    EXPECT_EQ(audio.getState(id), AudioState::PAUSED);
    audio.resume(id);
    run(0.15);
    EXPECT_EQ(audio.getState(id), AudioState::PLAYING);
    run(0.1);
    EXPECT_EQ(audio.getState(id), AudioState::ERROR);
}

TEST_F(SilentAudio, LoopKeepsPlayingUntilToldToPlayOnce) {
    bool finished = false;
    int id = audio.play2d(file("half.wav"), /*loop=*/true);
    audio.setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // Twenty passes of a 0.5 s file: the end of a pass is not a finish, so the callback stays
    // silent.
    run(10.0);
    EXPECT_EQ(audio.getState(id), AudioState::PLAYING);
    EXPECT_FALSE(finished);
    audio.setLoop(id, false);
    EXPECT_FALSE(audio.isLoop(id));
    // Clearing the loop lets the current pass run out instead of cutting it. Wherever that pass
    // stands, 0.55 s is longer than a whole one.
    run(0.55);
    EXPECT_EQ(audio.getState(id), AudioState::ERROR);
    EXPECT_TRUE(finished);
}

TEST_F(SilentAudio, AllAtOnceOperationsCoverEveryInstance) {
    int a = audio.play2d(file("long.ogg"));
    int b = audio.play2d(file("long.ogg"), true);
    int c = audio.play2d(file("half.wav"));
    // Pausing b on its own first shows that pauseAll accepts an instance already paused, and that
    // resumeAll wakes it too rather than remembering the separate pause.
    audio.pause(b);
    audio.pauseAll();
    for (int id : {a, b, c}) EXPECT_EQ(audio.getState(id), AudioState::PAUSED) << id;
    // 3 s is longer than either file, so a and c, which do not loop, would be gone by now if
    // paused time counted.
    run(3.0);  // nothing moves while paused
    audio.resumeAll();
    for (int id : {a, b, c}) EXPECT_EQ(audio.getState(id), AudioState::PLAYING) << id;

    bool called = false;
    audio.setFinishCallback(c, [&](int, const std::string&) { called = true; });
    audio.stopAll();
    for (int id : {a, b, c}) EXPECT_EQ(audio.getState(id), AudioState::ERROR) << id;
    run(1.0);
    EXPECT_FALSE(called) << "a stopped instance does not report finishing";
}

TEST_F(SilentAudio, IdsAreDistinctPositiveAndNotReused) {
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(audio.play2d(file("half.wav")));
        // Each instance is stopped before the next play, which is when an engine that recycled ids
        // would hand the same one out again.
        audio.stop(ids.back());
    }
    ids.push_back(audio.play2d(file("half.wav")));
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_GT(ids[i], 0);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }
    // Id 0 (what a caller holds before it ever played) and -1 never name an instance.
    audio.stop(0);
    audio.stop(-1);
    // The stops on 0 and -1 must leave the one live instance alone.
    EXPECT_EQ(audio.getState(ids.back()), AudioState::PLAYING);
}

TEST_F(SilentAudio, VolumeIsKeptPerInstanceAndClamped) {
    int a = audio.play2d(file("long.ogg"), false, 0.3f);
    // Volumes are held to 0..1: 7.0 becomes 1.0 here, and -1.0 becomes 0.0 through setVolume
    // below.
    int b = audio.play2d(file("long.ogg"), false, 7.0f);
    EXPECT_FLOAT_EQ(audio.getVolume(a), 0.3f);
    EXPECT_FLOAT_EQ(audio.getVolume(b), 1.0f);
    audio.setVolume(a, -1.0f);
    EXPECT_FLOAT_EQ(audio.getVolume(a), 0.0f);
    EXPECT_FLOAT_EQ(audio.getVolume(b), 1.0f);
}

TEST_F(SilentAudio, UncacheStopsOnlyThatFilesInstances) {
    audio.preload(file("half.wav"));
    int a = audio.play2d(file("half.wav"), true);
    int b = audio.play2d(file("long.ogg"), true);
    // Uncaching ends even a looping instance of that file, while the loop on the other file goes
    // on.
    audio.uncache(file("half.wav"));
    EXPECT_EQ(audio.getState(a), AudioState::ERROR);
    EXPECT_EQ(audio.getState(b), AudioState::PLAYING);
    // The file loads again on the next play.
    EXPECT_GT(audio.play2d(file("half.wav")), 0);
    audio.uncacheAll();
    EXPECT_EQ(audio.getPlayingAudioCount(), 0u);
}

TEST_F(SilentAudio, FinishCallbackMayStartTheNextSound) {
    int second = -1;
    int first = audio.play2d(file("half.wav"));
    // The callback runs from within update(), so the engine has to cope with a new instance being
    // added while it is dealing with a finished one. The second sound gets no callback, so the
    // chain stops there.
    audio.setFinishCallback(
        first, [&](int, const std::string&) { second = audio.play2d(file("half.wav")); });
    run(0.55);
    ASSERT_GT(second, 0);
    EXPECT_EQ(audio.getState(second), AudioState::PLAYING);
    run(0.55);
    EXPECT_EQ(audio.getState(second), AudioState::ERROR);
}

TEST_F(SilentAudio, OptionsLimitInstancesAndStartRate) {
    engine::AudioOptions two;
    two.maxInstances = 2;
    EXPECT_GT(audio.play2d(file("long.ogg"), false, 1, &two), 0);
    EXPECT_GT(audio.play2d(file("long.ogg"), false, 1, &two), 0);
    // Two instances are still alive, so a third under the limit of 2 is refused. The limit belongs
    // to the options passed with a call, as the next play without options shows.
    EXPECT_EQ(audio.play2d(file("long.ogg"), false, 1, &two), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_GT(audio.play2d(file("long.ogg")), 0) << "no options, no limit";

    engine::AudioOptions spaced;
    spaced.minDelay = 0.2;
    EXPECT_GT(audio.play2d(file("half.wav"), false, 1, &spaced), 0);
    run(0.1);
    EXPECT_EQ(audio.play2d(file("half.wav"), false, 1, &spaced), AudioEngine::INVALID_AUDIO_ID);
    // This brings the time since the first start to 0.2 s, which is enough. The refused attempt at
    // 0.1 s must not restart the delay, or only 0.1 s would have passed.
    run(0.1);
    EXPECT_GT(audio.play2d(file("half.wav"), false, 1, &spaced), 0);
}

TEST_F(SilentAudio, RelativePathsGoThroughTheSearchPaths) {
    auto* files = engine::FileUtils::getInstance();
    auto saved = files->getSearchPaths();
    files->setSearchPaths({dir.path()});
    int id = audio.play2d("half.wav");
    // FileUtils is shared by the whole process, so the paths go back as soon as the play has
    // resolved its file; otherwise later tests would search this folder.
    files->setSearchPaths(saved);
    EXPECT_GT(id, 0);
    EXPECT_NEAR(audio.getDuration(id), 0.5, 1e-3);
}

// A sound named by its ".wav" plays from the ".ogg" of the same name when only that is
// packed (the browser build ships its sounds compressed); a present ".wav" wins.
TEST_F(SilentAudio, AMissingWavIsFoundAsTheOggOfItsName) {
    // The two files differ in length, 0.5 s against 2.5 s, so the duration tells which one was
    // opened.
    dir.write("both.wav", wavFile(0.5));
    dir.write("both.ogg", oggFile(110250, 44100));
    const struct {
        const char* name;
        double seconds;  // < 0: nothing plays
    } cases[] = {
        {"long.wav", 2.5},  // only long.ogg is there
        {"both.wav", 0.5},
        {"half.ogg", -1},  // no fallback the other way
        {"nothing.wav", -1},
    };
    for (const auto& c : cases) {
        const int id = audio.play2d(file(c.name));
        if (c.seconds < 0) {
            EXPECT_EQ(id, AudioEngine::INVALID_AUDIO_ID) << c.name;
            continue;
        }
        ASSERT_GT(id, 0) << c.name;
        EXPECT_NEAR(audio.getDuration(id), c.seconds, 1e-3) << c.name;
    }
}

TEST(SoundFileInfo, ReadsOnlyWhatIsThere) {
    std::string wav = wavFile(0.25, 8000);
    // Cut anywhere, a header never makes the reader step past the end.
    for (size_t size = 0; size < 60; ++size) {
        auto info = engine::probeSoundFile(reinterpret_cast<const uint8_t*>(wav.data()), size);
        // A negative duration means the length is unknown. A cut file may yield that or a shorter
        // length, but never more than the full 0.25 s.
        if (info.format == engine::SoundFormat::Wav && info.duration >= 0) {
            EXPECT_LE(info.duration, 0.25);
        }
    }
    auto full = engine::probeSoundFile(reinterpret_cast<const uint8_t*>(wav.data()), wav.size());
    EXPECT_EQ(full.sampleRate, 8000);
    EXPECT_NEAR(full.duration, 0.25, 1e-6);
}

TEST(AudioSelection, SilentWhenAskedFor) {
    const char* old = std::getenv("ZORVANE_AUDIO");
    // Copied before setenv, which may invalidate the pointer getenv returned. Whether the variable
    // was set at all is kept in old, so an unset one is unset again rather than left empty.
    std::string saved = old ? old : "";
    ::setenv("ZORVANE_AUDIO", "silent", 1);
    auto backend = AudioEngine::defaultBackend();
    if (old)
        ::setenv("ZORVANE_AUDIO", saved.c_str(), 1);
    else
        ::unsetenv("ZORVANE_AUDIO");
    EXPECT_STREQ(backend->name(), "silent");
}

#if ZV_HAS_DESKTOP
// The SDL2_mixer back end on SDL's dummy driver: real decoding and mixing in real time, no
// speaker needed.
class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto backend = engine::SdlAudioBackend::create();
        // The skip returns from SetUp and keeps the test body from running, so nothing touches the
        // audio pointer while it is null.
        if (!backend) GTEST_SKIP() << "SDL audio does not open here, even on the dummy driver";
        audio = std::make_unique<AudioEngine>(std::move(backend));
        dir.write("blip.wav", wavFile(0.2));
    }
    // Runs frames in real time until `done` or `seconds` pass.
    template <typename Done>
    bool waitFor(Done done, double seconds) {
        // A steady clock keeps the deadline right if the system time changes. The result is false
        // on timeout, so callers expecting an event assert true.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            audio->update(0.01);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    TempFolder dir;
    std::unique_ptr<AudioEngine> audio;
};

TEST_F(SdlAudio, PlaysToTheEndAndCallsBack) {
    bool finished = false;
    int id = audio->play2d(dir.file("blip.wav"));
    ASSERT_GT(id, 0);
    EXPECT_NEAR(audio->getDuration(id), 0.2, 0.01);
    audio->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    EXPECT_EQ(audio->getState(id), AudioState::PLAYING);
    EXPECT_TRUE(waitFor([&] { return finished; }, 5.0));
    EXPECT_EQ(audio->getState(id), AudioState::ERROR);
}

TEST_F(SdlAudio, SeveralInstancesOfOneFileAndALoopThatIsToldToEnd) {
    std::vector<int> ids;
    // Twenty sounds at once exceed SDL_mixer's default of eight channels, yet each play must
    // succeed. Only the first one loops.
    for (int i = 0; i < 20; ++i) ids.push_back(audio->play2d(dir.file("blip.wav"), i == 0));
    for (int id : ids) ASSERT_GT(id, 0);
    int looping = ids[0];
    // The count falls to one when the 19 single plays have ended and just the loop remains.
    EXPECT_TRUE(waitFor([&] { return audio->getPlayingAudioCount() == 1; }, 5.0));
    EXPECT_EQ(audio->getState(looping), AudioState::PLAYING);
    audio->pause(looping);
    EXPECT_EQ(audio->getState(looping), AudioState::PAUSED);
    audio->resume(looping);
    audio->setLoop(looping, false);
    EXPECT_TRUE(waitFor([&] { return audio->getState(looping) == AudioState::ERROR; }, 5.0));
}

TEST_F(SdlAudio, StoppedInstanceDoesNotCallBack) {
    bool called = false;
    int id = audio->play2d(dir.file("blip.wav"));
    audio->setFinishCallback(id, [&](int, const std::string&) { called = true; });
    audio->stop(id);
    int next = audio->play2d(dir.file("blip.wav"));  // may take the same mixer channel
    EXPECT_EQ(audio->getState(next), AudioState::PLAYING);
    // The condition is never met, so this simply runs frames for 0.4 s, twice the length of the
    // blip. The next sound ends in that time, and its finish must not reach the callback of the
    // stopped one.
    waitFor([] { return false; }, 0.4);
    EXPECT_FALSE(called);
    EXPECT_EQ(audio->getState(next), AudioState::ERROR);
}

#endif  // ZV_HAS_DESKTOP

}  // namespace
