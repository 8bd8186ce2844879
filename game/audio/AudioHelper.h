// The game's sound facade: one background music track, any number of effects, sounds named by
// UI-package URLs ("ui://Package1/...") and the player's two switches, music and effects.
// Looping effects are remembered per path so that the effects switch can pause and resume them,
// and a new loop of a path replaces the earlier one.
#pragma once

#include <string>

#include "game/audio/SoundFacade.h"

class AudioHelper final : public SoundFacade {
  public:
    // The process-wide instance, made on first use and never destroyed.
    static AudioHelper* getInstance();

    // Both switches on, full volumes, no music, URLs looked up in the UI packages. The game uses
    // getInstance(); tests make their own.
    AudioHelper();

    // Starts an effect at soundVolume x volume and returns its id, or -1 when nothing started.
    // With effects off only looping effects start, paused at volume 0. A looping effect
    // replaces (stops) the earlier loop of the same path.
    int playSound(const std::string& path, bool loop, float volume, const AudioOptions* profile);
    // Starts `path` as the music track. Without `force` the same track keeps playing.
    void playMusic(const std::string& path, bool loop, float volume, const AudioOptions* profile,
                   bool force);

    // Off: every remembered loop goes to volume 0 and pauses. On: soundVolume, resumed.
    void setSoundCanPlay(bool on);

  private:
    void playResolvedSound(const std::string& path) override;
    void playResolvedMusic(const std::string& path) override;
};
