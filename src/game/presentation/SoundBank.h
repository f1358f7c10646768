#pragma once
// Every sound the game makes, synthesised at start-up from a seed.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace anvil::game {

// Index order of the interface sounds.
enum InterfaceSound : int {
    kClickSound = 0,
    kBuySound = 1,
    kMadeSound = 2,
    kMadeVariantSound = 3,
    kSellSound = 4,
    kEnvironmentSetSound = 5,
    kSpareTickSound = 6,
    kWindowAppearSound = 7,
    kBoostActivateSound = 8,
    kQuestCompleteSound = 9,
    kChestOpenSound = 10,
    kInterfaceSoundCount = 11,
};

enum FighterSound : int { kSwingSound = 0, kSwingVariantSound = 1, kHitTakenSound = 2, kFighterSoundCount = 3 };
enum EnemySound : int { kEnemyAttackSound = 0, kEnemyHitSound = 1, kEnemyDeathSound = 2, kEnemySoundCount = 3 };

struct SoundBank {
    std::vector<AudioClip> interfaceSounds;  // InterfaceSound order
    std::vector<AudioClip> anvilHits;        // three different rings
    std::vector<AudioClip> songs;            // three, each in its own key and tempo
    std::vector<AudioClip> fighterSounds;    // FighterSound order
    std::vector<AudioClip> enemySounds;      // EnemySound order
};

// The same seed always gives the same samples.
SoundBank SynthesiseSoundBank(uint32_t seed = 7);

}  // namespace anvil::game
