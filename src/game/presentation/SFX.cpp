/*
 * Maps named sound events to positions in soundsList, all played through PlayClip on the source
 * that OnCreate finds. The list's order therefore decides which sound each event makes.
 */
#include "game/presentation/SFX.h"

#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace anvil::game {

void PlayClip(AudioSource* source, const std::vector<const AudioClip*>& clips, int index) {
    // A missing source, a bad index or an empty slot means silence, so callers need not check how
    // much is loaded.
    if (!source || index < 0 || static_cast<size_t>(index) >= clips.size() || !clips[static_cast<size_t>(index)]) return;
    source->PlayOneShot(*clips[static_cast<size_t>(index)]);
}

void SFX::OnCreate() {
    source = Object().GetComponent<AudioSource>();
}

void SFX::PlayMade() { Play(GetScene().GetRandom().RandInt(2, 4)); }

void SFX::Bind(Binder<SFX> b) {
    b.Field("source", &SFX::source);
    b.Op("PlayClick", &SFX::PlayClick);
    b.Op("PlayBuy", &SFX::PlayBuy);
    b.Op("PlayMade", &SFX::PlayMade);
    b.Op("PlaySell", &SFX::PlaySell);
    b.Op("PlayEnvironmentSet", &SFX::PlayEnvironmentSet);
    b.Op("PlayWindowAppear", &SFX::PlayWindowAppear);
    b.Op("PlayBoostActivate", &SFX::PlayBoostActivate);
    b.Op("PlayQuestComplete", &SFX::PlayQuestComplete);
    b.Op("PlayChestOpen", &SFX::PlayChestOpen);
}

}  // namespace anvil::game
