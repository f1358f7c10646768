#pragma once
// Sound whose device is opened after the first frame is on screen, so that
// opening it does not hold the window up. Plays asked for before then are
// kept and made once it is open: the last song, and the one-shots.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioBackend.h"

namespace anvil::app {

class LateAudio : public anvil::AudioBackend {
public:
    // `open` makes the real back end; called once, from Open.
    using Opener = std::unique_ptr<anvil::AudioBackend> (*)(anvil::Log&);
    explicit LateAudio(Opener open) : open_(open) {}

    // Opens the device (logging why when there is none) and makes the plays kept.
    void Open(anvil::Log& log);
    bool IsOpen() const { return real_ != nullptr; }

    void PlayOneShot(const anvil::AudioClip& clip, float volume) override;
    void PlaySong(const anvil::AudioClip& clip, float volume) override;
    void SetClock(double seconds) override;
    // Until it is open, output is expected.
    bool HasOutput() const override { return !real_ || real_->HasOutput(); }

private:
    struct Kept {
        const anvil::AudioClip* clip;
        float volume;
    };
    Opener open_;
    std::unique_ptr<anvil::AudioBackend> real_;
    std::vector<Kept> oneShots_;
    std::optional<Kept> song_;
    double clock_ = 0;
};

}  // namespace anvil::app
