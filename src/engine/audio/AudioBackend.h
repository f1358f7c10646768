#pragma once
// Where the engine's audio sources send their sounds. One-shots overlap each
// other freely; songs have a channel of their own, and a new song replaces the
// one playing.
#include "engine/audio/AudioClip.h"

namespace anvil {

class GameObject;

enum class PlayKind { OneShot, Song };

// One play as a back end received it; the null back end keeps these for tests.
struct AudioPlay {
    std::string clip;
    PlayKind kind = PlayKind::OneShot;
    float volume = 1.0f;
    double atSeconds = 0.0;
    std::string source;  // path of the scene object that played it; empty when none said
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // volume 0..1; the clip must outlive its plays.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    virtual void PlaySong(const AudioClip& clip, float volume) = 0;
    // The engine's time, stamped into any record of a play.
    virtual void SetClock(double /*seconds*/) {}
    // The scene object whose source plays next, stamped into any record of a
    // play; it only has to live until that play.
    virtual void SetSource(const GameObject* /*source*/) {}
    // False when nothing reaches a speaker.
    virtual bool HasOutput() const = 0;
};

}  // namespace anvil
