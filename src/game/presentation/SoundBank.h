#pragma once
// Every sound the game makes, synthesised from a seed.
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

// The groups in the order a bank and its cache file hold them.
enum class SoundGroup : uint8_t { Interface, Anvil, Song, Fighter, Enemy };
struct SoundKey {
    SoundGroup group;
    int index;  // within the group, in its enum's order
};

// Every sound of a bank, group by group: the short interface and anvil sounds
// the first seconds ask for come first.
std::vector<SoundKey> SoundKeys();
std::vector<AudioClip>& ClipsOf(SoundBank& bank, SoundGroup group);
const std::vector<AudioClip>& ClipsOf(const SoundBank& bank, SoundGroup group);

// The same seed always gives the same samples; throws std::out_of_range for a
// key that names no sound.
AudioClip SynthesiseSound(SoundKey key, uint32_t seed);
// The sound's name, rate and exact length, from its recipe without its samples.
AudioClip MeasureSound(SoundKey key, uint32_t seed);

SoundBank SynthesiseSoundBank(uint32_t seed = 7);
// Every clip known by its length only.
SoundBank MeasureSoundBank(uint32_t seed = 7);

}  // namespace anvil::game
