/*
 * Stands in for the sound device until Open makes it, then passes calls straight on; what was kept
 * is replayed once, after the clock is set.
 */
#include "app/window/LateAudio.h"

namespace anvil::app {

void LateAudio::Open(anvil::Log& log) {
    if (real_) return;
    real_ = open_(log);
    real_->SetClock(clock_);
    if (song_) real_->PlaySong(*song_->clip, song_->volume);
    for (const Kept& play : oneShots_) real_->PlayOneShot(*play.clip, play.volume);
    song_.reset();
    oneShots_.clear();
}

void LateAudio::PlayOneShot(const anvil::AudioClip& clip, float volume) {
    // Only the clip's address is kept, so the clip must live until Open.
    if (real_) real_->PlayOneShot(clip, volume);
    else oneShots_.push_back({&clip, volume});
}

void LateAudio::PlaySong(const anvil::AudioClip& clip, float volume) {
    if (real_) real_->PlaySong(clip, volume);
    else song_ = Kept{&clip, volume};
}

void LateAudio::SetClock(double seconds) {
    clock_ = seconds;
    if (real_) real_->SetClock(seconds);
}

}  // namespace anvil::app
