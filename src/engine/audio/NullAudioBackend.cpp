#include "engine/audio/NullAudioBackend.h"

#include "engine/scene/GameObject.h"

namespace anvil {

void NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) { Record(clip, PlayKind::OneShot, volume); }

void NullAudioBackend::PlaySong(const AudioClip& clip, float volume) { Record(clip, PlayKind::Song, volume); }

void NullAudioBackend::Record(const AudioClip& clip, PlayKind kind, float volume) {
    if (plays_.size() == kKeptPlays) plays_.pop_front();
    plays_.push_back({clip.name, kind, volume, clock_, source_ ? source_->Path() : std::string()});
    source_ = nullptr;
    ++playCount_;
}

}  // namespace anvil
