#include "game/presentation/QuietSFX.h"

#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/presentation/SFX.h"

namespace anvil::game {

void QuietSFX::OnCreate() {
    Instance = this;
    source = Object().GetComponent<AudioSource>();
}

void QuietSFX::OnRemove() {
    if (Instance == this) Instance = nullptr;
}

void QuietSFX::PlayAnvilHit() { PlayClip(source, soundsList, GetScene().GetRandom().RandInt(0, 3)); }

void QuietSFX::Describe(Describer& d) {
    d.Field("source", source);
    d.Op("PlayAnvilHit", [this] { PlayAnvilHit(); });
}

void MusicHandler::OnCreate() { source = Object().GetComponent<AudioSource>(); }

void MusicHandler::OnFirstFrame() { StartRoutine(PlaySongs()); }

Routine MusicHandler::PlaySongs() {
    for (;;) {
        int index = GetScene().GetRandom().RandInt(0, 3);
        if (index >= static_cast<int>(songs.size()) || !songs[static_cast<size_t>(index)]) co_return;
        const AudioClip& song = *songs[static_cast<size_t>(index)];
        if (source) source->PlayOneShot(song);
        ++songsPlayed;
        co_await WaitSeconds{song.Length()};
    }
}

void MusicHandler::Describe(Describer& d) {
    d.Field("source", source);
    d.ReadOnly("songsPlayed", songsPlayed);
}

}  // namespace anvil::game
