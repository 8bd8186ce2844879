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
    // Turns a UI-package URL into the file path of its sound item, or "" when the package has
    // no such item. The app wires it to the UI package once the package is loaded.
    using UrlResolver = std::function<std::string(const std::string& url)>;

    // The process-wide instance, made on first use and never destroyed.
    static AudioHelper* getInstance();

    // Both switches on, full volumes, no music. The game uses getInstance(); tests make their own.
    AudioHelper();

    // Without a resolver no URL resolves and the UI sounds play nothing.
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
