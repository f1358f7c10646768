#include "game/presentation/SFX.h"

#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace anvil::game {

void PlayClip(AudioSource* source, const std::vector<const AudioClip*>& clips, int index) {
    if (!source || index < 0 || static_cast<size_t>(index) >= clips.size() || !clips[static_cast<size_t>(index)]) return;
    source->PlayOneShot(*clips[static_cast<size_t>(index)]);
}

void SFX::OnCreate() {
    Instance = this;
    source = Object().GetComponent<AudioSource>();
}

void SFX::OnRemove() {
    if (Instance == this) Instance = nullptr;
}

void SFX::PlayMade() { Play(GetScene().GetRandom().RandInt(2, 4)); }

void SFX::Describe(Describer& d) {
    d.Field("source", source);
    d.Op("PlayClick", [this] { PlayClick(); });
    d.Op("PlayBuy", [this] { PlayBuy(); });
    d.Op("PlayMade", [this] { PlayMade(); });
    d.Op("PlaySell", [this] { PlaySell(); });
    d.Op("PlayEnvironmentSet", [this] { PlayEnvironmentSet(); });
    d.Op("PlayWindowAppear", [this] { PlayWindowAppear(); });
    d.Op("PlayBoostActivate", [this] { PlayBoostActivate(); });
    d.Op("PlayQuestComplete", [this] { PlayQuestComplete(); });
    d.Op("PlayChestOpen", [this] { PlayChestOpen(); });
}

}  // namespace anvil::game
