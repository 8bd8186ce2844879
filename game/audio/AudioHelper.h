// The game's sound facade: one background music track, any number of effects, sounds named by
// UI-package URLs ("ui://Package1/...") and the player's two switches, music and effects.
// Looping effects are remembered per path so that the effects switch can pause and resume them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "game/audio/SoundFacade.h"

class AudioHelper : public SoundFacade {
  public:
    // Turns a UI-package URL into the file path of its sound item, or "" when there is no such
    // item. The default is packageSoundFile; tests may put their own in its place.
    using UrlResolver = std::function<std::string(const std::string& url)>;

    // The file of the sound item at `url` in the loaded UI packages (a path below the engine's
    // search paths, e.g. "sound/bg_music.wav"), or "" (logged) when the URL names no item or
    // an item that is not a sound.
    static std::string packageSoundFile(const std::string& url);

    // The process-wide instance, made on first use and never destroyed.
    static AudioHelper* getInstance();

    // Both switches on, full volumes, no music, URLs looked up in the UI packages. The game uses
    // getInstance(); tests make their own.
    AudioHelper();

    // Replaces the URL look-up; an empty resolver resolves nothing, so the UI sounds play nothing.
    void setUrlResolver(UrlResolver resolver) { urlResolver = std::move(resolver); }

    // Plays the sound item behind `url` once at full volume; an unknown URL plays nothing.
    void playUISound(std::string url);
    // Restarts the music with the sound item behind `url`, looping; an unknown URL does nothing.
    void playUIMusic(std::string url);

    // Starts an effect at soundVolume x volume and returns its id, or -1 when nothing started.
    // With effects off only looping effects start, paused at volume 0. A looping effect
    // replaces (stops) the earlier loop of the same path.
    int playSound(const std::string& path, bool loop, float volume, const AudioOptions* profile);
    // Starts `path` as the music track. Without `force` the same track keeps playing.
    void playMusic(const std::string& path, bool loop, float volume, const AudioOptions* profile,
                   bool force);

    // Stops the remembered looping instance of `path`, if any; the path stays remembered.
    void setLoopSoundStop(const std::string& path);
    // Off: every remembered loop goes to volume 0 and pauses. On: soundVolume, resumed.
    void setSoundCanPlay(bool on);

  private:
    std::string resolveUrl(const std::string& url) const;

    std::map<std::string, int> loopSounds;
    UrlResolver urlResolver;
};
