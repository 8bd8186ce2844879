// The particle runtime's sound facade: plays the sounds that effect events ask for, and the
// entries of an editor sound list. Its switches and volumes are its own (volumes start at 0.3)
// and do not follow the player's sound setting. Its per-frame counter is cleared every frame.
// Unlike AudioHelper a new loop of a path does not stop the earlier one; only the latest is
// remembered, for setLoopSoundStop.
#pragma once

#include <string>
#include <vector>

#include "game/audio/SingletonT.h"
#include "game/audio/SoundFacade.h"

class SoundManager final : public SoundFacade {
  public:
    // The game reaches the process-wide one through SingletonT<SoundManager>::getInstance();
    // tests make their own. Each registers update() with the director's scheduler as a
    // per-frame update of priority 0, for as long as it lives.
    SoundManager();
    ~SoundManager();

    // Loads an editor sound list: a big-endian int16 count, then that many length-prefixed
    // UTF-8 names; entry i becomes "sounds/" + name i. An unreadable or damaged file (a negative
    // count, or names cut short) leaves the list as it was and is logged.
    void initWithFile(const std::string& path);
    const std::vector<std::string>& getEditorSounds() const { return editorSounds; }

    // Plays editor entry `index` at the effect volume; an index outside the list plays nothing.
    void playSound(int index, bool loop);
    // While effects are on, plays `path` at soundVolume x volume and returns its id; else -1.
    // A looping instance becomes the one setLoopSoundStop(path) stops.
    int playSound(const std::string& path, bool loop, float volume, const AudioOptions* profile);
    // Any non-empty path restarts the music track.
    void playMusic(const std::string& path, bool loop, float volume, const AudioOptions* profile);
    // Only stores the switch: nothing playing is touched.
    void setSoundCanPlay(bool on) { soundCanPlay = on; }

    void preloadAllEditorSound();
    // Stops everything in the audio engine, then drops every editor sound from its cache.
    void unloadAllEffectFromEditor();

  private:
    void playResolvedSound(const std::string& path) override;
    void playResolvedMusic(const std::string& path) override;

    std::vector<std::string> editorSounds;
};
