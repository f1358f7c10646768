#include "engine/audio/NullAudioBackend.h"

#include "engine/scene/GameObject.h"

namespace anvil {

void NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    plays_.push_back({clip.name, PlayKind::OneShot, volume, clock_, source_ ? source_->Path() : std::string()});
    source_ = nullptr;
}

void NullAudioBackend::PlaySong(const AudioClip& clip, float volume) {
    plays_.push_back({clip.name, PlayKind::Song, volume, clock_, source_ ? source_->Path() : std::string()});
    source_ = nullptr;
}

}  // namespace anvil
