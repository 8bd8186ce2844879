// AudioHelper's "ui://" sounds looked up in real UI packages: a small package written for the
// test next to its sound files, and the game's own Package1 from the built resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/audio/AudioHelper.h"
#include "tests/game/audio/AudioTestSupport.h"
#include "ui/package/Package.h"

namespace {

using audio_test::AudioFixture;

const char* const kTestPackage = R"({
  "format": "zorvane-ui-package", "version": 1, "name": "SoundTest",
  "items": {
    "sfx_click": {"kind": "sound", "file": "sound/click.wav"},
    "bg_music": {"kind": "sound", "file": "sound/music.wav"},
    "sfx_gone": {"kind": "sound", "file": "sound/not_there.wav"},
    "logo": {"kind": "image", "file": "sound/click.wav"}
  },
  "components": {"box": {"size": [10, 10]}}
})";

class AudioHelperPackageTest : public AudioFixture {
  protected:
    ~AudioHelperPackageTest() override {
        for (const std::string& name : added) ui::Package::removePackage(name);
    }

    // Loads a package through the search paths; it is removed again after the test unless it
    // was loaded before.
    ui::Package* add(const std::string& name) {
        bool loadedBefore = ui::Package::getByName(name) != nullptr;
        ui::Package* package = ui::Package::addPackage(name);
        if (package && !loadedBefore) added.push_back(name);
        return package;
    }

    // The test package in the fixture's folder, with its click and music files.
    void writeTestPackage() {
        ASSERT_TRUE(engine::FileUtils::createDirectories(dir.file("ui")));
        ASSERT_TRUE(engine::FileUtils::createDirectories(dir.file("sound")));
        dir.write("ui/SoundTest.json", kTestPackage);
        dir.write("sound/click.wav", testing_support::wavFile(0.02));
        dir.write("sound/music.wav", testing_support::wavFile(0.02));
        ASSERT_NE(add("SoundTest"), nullptr);
    }

    std::string fullPath(const std::string& file) const {
        return engine::FileUtils::getInstance()->fullPathForFilename(file);
    }

    AudioHelper helper;
    std::vector<std::string> added;
};

TEST_F(AudioHelperPackageTest, SoundItemsPlayTheirFilesThroughTheSearchPaths) {
    writeTestPackage();
    helper.playUISound("ui://SoundTest/sfx_click");
    ASSERT_EQ(audio->getPlayingAudioCount(), 1u);
    EXPECT_TRUE(playing(1));
    EXPECT_FALSE(audio->isLoop(1));
    EXPECT_EQ(loads, std::vector<std::string>{dir.file("sound/click.wav")});

    helper.playUIMusic("ui://SoundTest/bg_music");
    EXPECT_TRUE(playing(2));
    EXPECT_TRUE(audio->isLoop(2));
    EXPECT_EQ(loads.back(), dir.file("sound/music.wav"));
}

TEST_F(AudioHelperPackageTest, UrlsThatNameNoSoundPlayNothing) {
    writeTestPackage();
    for (const char* url : {
             "ui://SoundTest/sfx_none",   // no such item
             "ui://SoundTest/logo",       // an image
             "ui://SoundTest/box",        // a component
             "ui://SoundTest/sfx_gone",   // a sound item whose file is not there
             "ui://NoPackage/sfx_click",  // a package that is not loaded
             "ui://SoundTest",            // no item
             "sound/click.wav",           // a path, not a URL
             "",
         }) {
        SCOPED_TRACE(url);
        helper.playUISound(url);
        helper.playUIMusic(url);
        EXPECT_EQ(audio->getPlayingAudioCount(), 0u);
    }
    EXPECT_TRUE(loads.empty());
}

TEST_F(AudioHelperPackageTest, ARemovedPackageNoLongerResolves) {
    writeTestPackage();
    ui::Package::removePackage("SoundTest");
    helper.playUISound("ui://SoundTest/sfx_click");
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);
}

TEST_F(AudioHelperPackageTest, EverySoundTheGamePlaysIsInPackage1) {
    ASSERT_NE(add("Package1"), nullptr) << "Package1 is read from the built resources";
    for (const char* item : {"sfx_click", "sfx_voice1", "sfx_voice2", "sfx_voice3", "sfx_voice4",
                             "sfx_hammer", "sfx_wild", "sfx_merge"}) {
        SCOPED_TRACE(item);
        const ui::PackageItem* sound =
            ui::Package::getItemByURL(std::string("ui://Package1/") + item);
        ASSERT_NE(sound, nullptr);
        size_t before = audio->getPlayingAudioCount();
        helper.playUISound(std::string("ui://Package1/") + item);
        EXPECT_EQ(audio->getPlayingAudioCount(), before + 1);
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.back(), fullPath(sound->file));
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(sound->file));
    }
    helper.playUIMusic("ui://Package1/bg_music");
    EXPECT_EQ(loads.back(), fullPath("sound/bg_music.wav"));
}

TEST_F(AudioHelperPackageTest, AResolverSetByHandReplacesThePackages) {
    writeTestPackage();
    helper.setUrlResolver(nullptr);
    helper.playUISound("ui://SoundTest/sfx_click");
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);

    helper.setUrlResolver([this](const std::string&) { return dir.file("hit.wav"); });
    helper.playUISound("ui://Anything/at_all");
    EXPECT_EQ(loads, std::vector<std::string>{dir.file("hit.wav")});

    // A helper made afterwards looks in the packages again.
    AudioHelper fresh;
    fresh.playUISound("ui://SoundTest/sfx_click");
    EXPECT_EQ(loads.back(), dir.file("sound/click.wav"));
}

}  // namespace
