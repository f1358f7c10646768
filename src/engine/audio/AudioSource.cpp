/*
 * Counts the play and notes the clip even without a back end; the clock and source go first, so
 * the play's record carries them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/scene/Scene.h"

namespace anvil {

void AudioSource::PlayOneShot(const AudioClip& clip) {
    ++playCount;
    lastClip = clip.name;
    AudioBackend* backend = GetScene().GetServices().audio;
    if (!backend) return;
    backend->SetClock(GetScene().GetTime().time);
    backend->SetSource(&Object());
    if (music) backend->PlaySong(clip, volume);
    else backend->PlayOneShot(clip, volume);
}

}  // namespace anvil
