#include "engine/audio/NullAudioBackend.h"

#include "engine/scene/GameObject.h"

namespace anvil {

// What is recorded is the volume that would reach the speaker.
void NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    Record(clip, PlayKind::OneShot, volume * Mix().effects);
}

void NullAudioBackend::PlaySong(const AudioClip& clip, float volume) { Record(clip, PlayKind::Song, volume * Mix().music); }

void NullAudioBackend::Record(const AudioClip& clip, PlayKind kind, float volume) {
    if (plays_.size() == kKeptPlays) plays_.pop_front();
    plays_.push_back({clip.name, kind, volume, clock_, source_ ? source_->Path() : std::string()});
    source_ = nullptr;
    ++playCount_;
}

}  // namespace anvil
