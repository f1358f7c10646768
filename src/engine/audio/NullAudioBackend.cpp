#include "engine/audio/NullAudioBackend.h"

namespace anvil {

void NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    plays_.push_back({clip.name, PlayKind::OneShot, volume, clock_});
}

void NullAudioBackend::PlaySong(const AudioClip& clip, float volume) {
    plays_.push_back({clip.name, PlayKind::Song, volume, clock_});
}

}  // namespace anvil
