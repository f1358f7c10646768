#pragma once
// Interface and event sounds, each a fixed clip of `soundsList`, played as
// overlapping one-shots.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace anvil {
class AudioSource;
}

namespace anvil::game {

// Plays clip `index` of `clips` once on `source`; nothing when it is out of range.
void PlayClip(AudioSource* source, const std::vector<const AudioClip*>& clips, int index);

class SFX : public ComponentOf<SFX> {
public:
    static constexpr std::string_view kTypeName = "SFX";
    static inline SFX* Instance = nullptr;

    std::vector<const AudioClip*> soundsList;
    AudioSource* source = nullptr;

    void PlayClick() { Play(0); }
    void PlayBuy() { Play(1); }
    void PlayMade();
    void PlaySell() { Play(4); }
    void PlayEnvironmentSet() { Play(5); }
    void PlayWindowAppear() { Play(7); }
    void PlayBoostActivate() { Play(8); }
    void PlayQuestComplete() { Play(9); }
    void PlayChestOpen() { Play(10); }

    void OnCreate() override;
    static void Bind(Binder<SFX> b);

private:
    void Play(int index) { PlayClip(source, soundsList, index); }
};

}  // namespace anvil::game
