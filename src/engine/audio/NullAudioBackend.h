#pragma once
// Plays nothing and remembers the most recent plays, in order, so that a
// game left open for days does not grow.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/audio/AudioBackend.h"

namespace anvil {

class NullAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kKeptPlays = 1024;

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlaySong(const AudioClip& clip, float volume) override;
    void SetClock(double seconds) override { clock_ = seconds; }
    void SetSource(const GameObject* source) override { source_ = source; }
    bool HasOutput() const override { return false; }

    // The last kKeptPlays plays, oldest first.
    const std::deque<AudioPlay>& Plays() const { return plays_; }
    // Every play since the start or the last ClearPlays, kept or not.
    uint64_t PlayCount() const { return playCount_; }
    void ClearPlays() {
        plays_.clear();
        playCount_ = 0;
    }

private:
    void Record(const AudioClip& clip, PlayKind kind, float volume);

    std::deque<AudioPlay> plays_;
    uint64_t playCount_ = 0;
    double clock_ = 0.0;
    const GameObject* source_ = nullptr;
};

}  // namespace anvil
