#pragma once
// Plays clips through the engine's audio back end: one-shots overlap; a
// music source plays its clips on the song channel.
#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

namespace anvil {

class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    float volume = 1;
    bool music = false;
    int playCount = 0;     // clips played so far, and the last one's name
    std::string lastClip;

    void PlayOneShot(const AudioClip& clip);
    static void Bind(Binder<AudioSource> b) {
        b.Field("volume", &AudioSource::volume);
        b.Field("music", &AudioSource::music);
        b.Field("playCount", &AudioSource::playCount);
        b.Field("lastClip", &AudioSource::lastClip);
    }
};

}  // namespace anvil
