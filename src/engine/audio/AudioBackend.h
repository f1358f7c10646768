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

// The player's volumes, 0..1, applied over each play's own volume.
struct AudioMix {
    float effects = 1.0f;
    float music = 1.0f;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Applies at once, to the song playing as well.
    void SetMix(AudioMix mix) {
        mix_ = mix;
        OnMixChanged();
    }
    const AudioMix& Mix() const { return mix_; }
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

protected:
    virtual void OnMixChanged() {}

private:
    AudioMix mix_;
};

}  // namespace anvil
