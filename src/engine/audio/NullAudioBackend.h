#pragma once
// Plays nothing and remembers every play, in order.
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace anvil {

class NullAudioBackend : public AudioBackend {
public:
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlaySong(const AudioClip& clip, float volume) override;
    void SetClock(double seconds) override { clock_ = seconds; }
    void SetSource(const GameObject* source) override { source_ = source; }
    bool HasOutput() const override { return false; }

    const std::vector<AudioPlay>& Plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }

private:
    std::vector<AudioPlay> plays_;
    double clock_ = 0.0;
    const GameObject* source_ = nullptr;
};

}  // namespace anvil
