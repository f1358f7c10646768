/*
 * Plays randomly drawn clips on the audio source of the same object: one anvil hit per call, and
 * songs back to back from a routine begun on the first frame.
 */
#include "game/presentation/QuietSFX.h"

#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/presentation/SFX.h"

namespace anvil::game {

void QuietSFX::OnCreate() {
    source = Object().GetComponent<AudioSource>();
}

void QuietSFX::PlayAnvilHit() { PlayClip(source, soundsList, GetScene().GetRandom().RandInt(0, 3)); }

void QuietSFX::Bind(Binder<QuietSFX> b) {
    b.Field("source", &QuietSFX::source);
    b.Op("PlayAnvilHit", &QuietSFX::PlayAnvilHit);
}

void MusicHandler::OnCreate() { source = Object().GetComponent<AudioSource>(); }

void MusicHandler::OnFirstFrame() { StartRoutine(PlaySongs()); }

Routine MusicHandler::PlaySongs() {
    for (;;) {
        int index = GetScene().GetRandom().RandInt(0, 3);
        // An index past the list or an empty slot ends the routine for good, so with no songs the
        // first draw stops it.
        if (index >= static_cast<int>(songs.size()) || !songs[static_cast<size_t>(index)]) co_return;
        const AudioClip& song = *songs[static_cast<size_t>(index)];
        if (source) source->PlayOneShot(song);
        ++songsPlayed;
        // Waiting out the song's length keeps the next one from starting over it.
        co_await WaitSeconds{song.Length()};
    }
}

void MusicHandler::Bind(Binder<MusicHandler> b) {
    b.Field("source", &MusicHandler::source);
    b.ReadOnly("songsPlayed", &MusicHandler::songsPlayed);
}

}  // namespace anvil::game
