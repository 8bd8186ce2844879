// What the game's sound facade (AudioHelper) and the particle runtime's (SoundManager) share: one
// music track with its switch and volume, the effect switch and volume, pass-through calls to the
// engine's audio engine, sounds named by UI-package URLs ("ui://Package1/..."), the latest
// instance of each looping effect, and a per-path, per-frame play counter.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace engine {
struct AudioOptions;
}
using AudioOptions = engine::AudioOptions;

class SoundFacade {
  public:
    // Turns a UI-package URL into the file path of its sound item, or "" when there is no such
    // item. The default is packageSoundFile; tests may put their own in its place.
    using UrlResolver = std::function<std::string(const std::string& url)>;

    // The file of the sound item at `url` in the loaded UI packages (a path below the engine's
    // search paths, e.g. "sound/bg_music.wav"), or "" (logged) when the URL names no item or
    // an item that is not a sound.
    static std::string packageSoundFile(const std::string& url);

    // Replaces the URL look-up; an empty resolver resolves nothing, so the UI sounds play nothing.
    void setUrlResolver(UrlResolver resolver) { urlResolver = std::move(resolver); }

    // Plays the sound item behind `url` once at full volume (times the effect volume) through
    // the facade's own playSound; an unknown URL plays nothing.
    void playUISound(std::string url);
    // Restarts the music with the sound item behind `url`, looping; an unknown URL does nothing.
    void playUIMusic(std::string url);

    // Stops the remembered looping instance of `path`, if any; the path stays remembered.
    void setLoopSoundStop(const std::string& path);

    // Ask the audio engine to load the file ahead of play; an empty path does nothing.
    void preloadSound(const std::string& path);
    void preloadMusic(const std::string& path);
    // Drops the file from the audio engine's cache (stopping its instances); empty: nothing.
    void unloadEffect(const std::string& path);

    void setSoundStop(int id);
    // Stops every instance in the audio engine, the music included.
    void setAllSoundStop();
    void setMusicStop();
    // While music is on: silence and pause the music, or bring back its volume and resume it.
    void setMusicPause();
    void setMusicResume();

    bool isMusicCanPlay() const { return musicCanPlay; }
    // The music track's file ("" before any).
    const std::string& getMusicPath() const { return musicPath; }
    bool isSoundCanPlay() const { return soundCanPlay; }
    // The audio-engine id of the music track (0 before any music).
    int getMusicAudioId() const { return musicAudioId; }
    // Off: the music instance goes to volume 0 and pauses. On: musicVolume, resumed.
    void setMusicCanPlay(bool on);
    // Kept only while effects are on; instances already playing keep their volume.
    void setSoundVolume(float v);
    // Kept and applied to the music instance only while music is on.
    void setMusicVolume(float v);
    float getMusicVolume() const { return musicVolume; }

    void pauseAll();
    void resumeAll();

    // Counts one play of `path` in this frame: true for the first maxPerFrame calls, false
    // (and not counted) after that, until update().
    bool isConformToAudioCountPerFrame(const std::string& path);
    // Starts a new frame for the counter.
    void update(float dt);

  protected:
    SoundFacade(float initialMusicVolume, float initialSoundVolume);
    ~SoundFacade() = default;
    SoundFacade(const SoundFacade&) = delete;
    SoundFacade& operator=(const SoundFacade&) = delete;

    // The facade's own effect and music calls, as playUISound and playUIMusic make them.
    virtual void playResolvedSound(const std::string& path) = 0;
    virtual void playResolvedMusic(const std::string& path) = 0;

    // Replaces the music track unless `force` is false and `path` is already the track. While
    // music is off the new track runs at volume 0.
    void playMusicTrack(const std::string& path, bool loop, float volume,
                        const AudioOptions* profile, bool force);

    bool soundCanPlay = true;
    bool musicCanPlay = true;
    float musicVolume;
    float soundVolume;
    int musicAudioId = 0;
    std::string musicPath;
    std::map<std::string, int> frameCounts;
    int maxPerFrame = 5;
    std::map<std::string, int> loopSounds;

  private:
    UrlResolver urlResolver = &SoundFacade::packageSoundFile;
};
