// Shared set-up of the sound facade tests: a fresh audio engine on the silent back end (which
// records what it loads and unloads), and a temp folder of short WAV files put first in the
// engine's search paths.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/SoundFiles.h"
#include "tests/support/TempFolder.h"

namespace audio_test {

// The silent back end, with a log of the files loaded into and dropped from its cache.
class RecordingBackend : public engine::SilentAudioBackend {
  public:
    explicit RecordingBackend(std::vector<std::string>* loads, std::vector<std::string>* unloads)
        : _loads(loads), _unloads(unloads) {}
    bool load(const std::string& fullPath) override {
        _loads->push_back(fullPath);
        return SilentAudioBackend::load(fullPath);
    }
    void unload(const std::string& fullPath) override {
        _unloads->push_back(fullPath);
        SilentAudioBackend::unload(fullPath);
    }

  private:
    std::vector<std::string>* _loads;
    std::vector<std::string>* _unloads;
};

class AudioFixture : public ::testing::Test {
  protected:
    AudioFixture() {
        engine::AudioEngine::useBackend(std::make_unique<RecordingBackend>(&loads, &unloads));
        audio = engine::AudioEngine::getInstance();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(dir.path(), /*front=*/true);
        // Long enough that nothing ends while a test looks at it (the clock moves only in
        // AudioEngine::update, which these tests do not call).
        for (const char* name : {"music.wav", "other_music.wav", "loop.wav", "hit.wav"})
            dir.write(name, testing_support::wavFile(0.02));
    }
    ~AudioFixture() override {
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        engine::AudioEngine::end();
    }

    std::string file(const char* name) const { return dir.file(name); }
    bool playing(int id) const { return audio->getState(id) == engine::AudioState::PLAYING; }
    bool paused(int id) const { return audio->getState(id) == engine::AudioState::PAUSED; }
    bool gone(int id) const { return audio->getState(id) == engine::AudioState::ERROR; }

    testing_support::TempFolder dir;
    std::vector<std::string> loads, unloads;
    engine::AudioEngine* audio = nullptr;
    std::vector<std::string> savedSearchPaths;
};

}  // namespace audio_test
