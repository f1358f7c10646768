#pragma once
// The anvil hits, on an audio source of their own.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace anvil {
class AudioSource;
}

namespace anvil::game {

class QuietSFX : public ComponentOf<QuietSFX> {
public:
    static constexpr std::string_view kTypeName = "QuietSFX";
    static inline QuietSFX* Instance = nullptr;

    std::vector<const AudioClip*> soundsList;
    AudioSource* source = nullptr;

    void PlayAnvilHit();

    void OnCreate() override;
    static void Bind(Binder<QuietSFX> b);
};

// Background songs one after another, chosen at random, for the life of the scene.
class MusicHandler : public ComponentOf<MusicHandler> {
public:
    static constexpr std::string_view kTypeName = "MusicHandler";
    std::vector<const AudioClip*> songs;
    AudioSource* source = nullptr;
    int songsPlayed = 0;

    void OnCreate() override;
    void OnFirstFrame() override;
    static void Bind(Binder<MusicHandler> b);

private:
    Routine PlaySongs();
};

}  // namespace anvil::game
