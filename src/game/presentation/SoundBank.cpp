/*
 * Builds the game's sounds by layering tones, noise, pulses and struck partials into a buffer and
 * wrapping it as a named clip. A SoundKey, a group and an index, picks the sound: Recipe turns one
 * key into one clip, SoundKeys lists the keys, and MakeBank runs Recipe over that list and files
 * each clip under its group. The recipes are templates over the buffer type, so the measuring
 * functions run the same steps as the synthesising ones. Songs are handed on to the song
 * synthesiser.
 */
#include "game/presentation/SoundBank.h"

#include <array>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/audio/Synth.h"
#include "game/presentation/SongSynthesis.h"

namespace anvil::game {
namespace {

using namespace anvil::synth;

constexpr int kRate = 44100;

// A small bright bell, for chimes and sparkles.
constexpr std::array<Partial, 4> kChimePartials{{
    {1.0f, 1.0f, 0.30f}, {2.0f, 0.35f, 0.18f}, {3.01f, 0.15f, 0.10f}, {4.17f, 0.08f, 0.06f}}};

// A coin: a few close inharmonic partials that die quickly.
constexpr std::array<Partial, 4> kCoinPartials{{
    {1.0f, 0.6f, 0.08f}, {1.52f, 0.4f, 0.05f}, {2.37f, 0.3f, 0.04f}, {3.11f, 0.2f, 0.03f}}};

// --- interface ---

template <class Samples>
AudioClip Click(Noise& noise) {
    Samples s;
    AddTone(s, kRate, 0.0f, {.wave = Wave::Sine, .hz = 2600, .endHz = 1700, .amplitude = 0.7f, .held = 0.03f,
                             .envelope = Strike(0.006f, 0.005f)});
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.6f, .held = 0.012f, .envelope = Strike(0.003f, 0.004f),
                              .mode = FilterMode::HighPass, .fromHz = 4000, .toHz = 4000}, noise);
    // Both fades are only a few milliseconds at most, because the tone is held for just 30; longer
    // ones would eat into its attack.
    return MakeClip("click", kRate, std::move(s), {.peak = 0.55f, .fadeInSeconds = 0.0005f, .fadeOutSeconds = 0.004f});
}

// Two square notes, 83 then 88, a fourth higher and held longer. The sine at 100 doubles the
// second an octave up for sparkle. Nothing here is random, so no Noise is taken.
template <class Samples>
AudioClip Buy() {
    Samples s;
    const Adsr quick{0.002f, 0.2f, 0.8f, 0.01f};
    AddTone(s, kRate, 0.0f, {.wave = Wave::Square, .hz = NoteHz(83), .amplitude = 0.3f, .held = 0.07f,
                             .envelope = quick, .lowPassHz = 5000});
    AddTone(s, kRate, 0.07f, {.wave = Wave::Square, .hz = NoteHz(88), .amplitude = 0.3f, .held = 0.28f,
                              .envelope = Strike(0.1f, 0.04f), .lowPassHz = 6000});
    AddTone(s, kRate, 0.07f, {.wave = Wave::Sine, .hz = NoteHz(100), .amplitude = 0.15f, .held = 0.2f,
                              .envelope = Strike(0.06f, 0.04f)});
    return MakeClip("buy", kRate, std::move(s));
}

// Two chimes, the second `gap` seconds after the first and doubled softly an octave above. Both
// callers pass notes seven semitones apart, so the variant is the same rising fifth, a tone higher
// and slightly slower.
template <class Samples>
AudioClip Made(std::string name, float firstNote, float secondNote, float gap) {
    Samples s;
    AddStruck(s, kRate, 0.0f, NoteHz(firstNote), kChimePartials, 0.5f, 0.9f);
    AddStruck(s, kRate, gap, NoteHz(secondNote), kChimePartials, 0.6f, 1.1f);
    AddStruck(s, kRate, gap, NoteHz(secondNote + 12), kChimePartials, 0.15f, 0.6f);
    return MakeClip(std::move(name), kRate, std::move(s), {.fadeOutSeconds = 0.1f});
}

template <class Samples>
AudioClip Sell(Noise& noise) {
    Samples s;
    // The gaps are 45, 50, 55 and 40 milliseconds; their unevenness makes the tinks sound like
    // spilled coins and not a steady roll.
    const std::array<float, 5> tinkTimes{0.0f, 0.045f, 0.095f, 0.15f, 0.19f};
    for (float at : tinkTimes) {
        AddStruck(s, kRate, at, noise.Uniform(2100, 3300), kCoinPartials, noise.Uniform(0.35f, 0.55f), 0.3f);
    }
    // The closing note starts 50 milliseconds after the last coin, with a chime a fourth above it
    // at the same moment.
    AddTone(s, kRate, 0.24f, {.wave = Wave::Square, .hz = NoteHz(91), .amplitude = 0.25f, .held = 0.3f,
                              .envelope = Strike(0.12f, 0.05f), .lowPassHz = 7000});
    AddStruck(s, kRate, 0.24f, NoteHz(96), kChimePartials, 0.25f, 0.45f);
    return MakeClip("sell", kRate, std::move(s), {.fadeOutSeconds = 0.05f});
}

// A low thump and a puff of noise whose filter opens from 400 to 2500 Hz, with a C major chord
// swelling up behind them.
template <class Samples>
AudioClip EnvironmentSet(Noise& noise) {
    Samples s;
    AddTone(s, kRate, 0.0f, {.wave = Wave::Sine, .hz = 150, .endHz = 65, .amplitude = 0.6f, .held = 0.25f,
                             .envelope = Strike(0.07f, 0.03f)});
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.35f, .held = 0.35f, .envelope = {0.06f, 0.15f, 0.2f, 0.2f},
                              .mode = FilterMode::LowPass, .fromHz = 400, .toHz = 2500}, noise);
    for (float note : {60.0f, 64.0f, 67.0f, 72.0f}) {
        // The chord starts 40 milliseconds late and takes 80 more to rise, so the thump is heard
        // first.
        AddTone(s, kRate, 0.04f, {.wave = Wave::Triangle, .hz = NoteHz(note), .amplitude = 0.12f, .held = 0.3f,
                                  .envelope = {0.08f, 0.2f, 0.6f, 0.35f}, .detuneCents = 6});
    }
    return MakeClip("environment_set", kRate, std::move(s), {.fadeOutSeconds = 0.05f});
}

template <class Samples>
AudioClip SpareTick(Noise& noise) {
    Samples s;
    AddTone(s, kRate, 0.0f, {.wave = Wave::Sine, .hz = 1500, .amplitude = 0.5f, .held = 0.02f,
                             .envelope = Strike(0.004f, 0.004f)});
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.2f, .held = 0.006f, .envelope = Strike(0.002f, 0.003f),
                              .mode = FilterMode::BandPass, .fromHz = 3000, .toHz = 3000}, noise);
    // Peaks at 0.3 against the click's 0.55, so it sits well below it.
    return MakeClip("spare_tick", kRate, std::move(s),
                    {.peak = 0.3f, .fadeInSeconds = 0.0005f, .fadeOutSeconds = 0.004f});
}

template <class Samples>
AudioClip WindowAppear(Noise& noise) {
    Samples s;
    const Adsr pop{0.004f, 0.05f, 0.5f, 0.05f};
    AddTone(s, kRate, 0.0f, {.wave = Wave::Sine, .hz = 480, .endHz = 1100, .amplitude = 0.6f, .held = 0.09f,
                             .envelope = pop});
    // Runs at exactly twice the sine's frequency from start to end, so the two are heard as one
    // rising pop with an overtone. Changing one glide means changing the other.
    AddTone(s, kRate, 0.0f, {.wave = Wave::Triangle, .hz = 960, .endHz = 2200, .amplitude = 0.12f, .held = 0.09f,
                             .envelope = pop});
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.12f, .held = 0.03f, .envelope = Strike(0.01f, 0.01f),
                              .mode = FilterMode::BandPass, .fromHz = 1500, .toHz = 4000}, noise);
    return MakeClip("window_appear", kRate, std::move(s));
}

// A saw climbs two octaves, from 220 to 880 Hz, while the noise brightens alongside it. The sweep
// arrives on note 81, the root of the A major chimes that follow at 0.36 seconds.
template <class Samples>
AudioClip BoostActivate(Noise& noise) {
    Samples s;
    AddTone(s, kRate, 0.0f, {.wave = Wave::Saw, .hz = 220, .endHz = 880, .amplitude = 0.35f, .held = 0.35f,
                             .envelope = {0.03f, 0.3f, 0.8f, 0.06f}, .vibratoHz = 9, .vibratoSemitones = 0.3f,
                             .detuneCents = 12, .lowPassHz = 2800});
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.15f, .held = 0.35f, .envelope = {0.2f, 0.1f, 0.8f, 0.05f},
                              .mode = FilterMode::HighPass, .fromHz = 1500, .toHz = 7000}, noise);
    for (float note : {81.0f, 85.0f, 88.0f}) AddStruck(s, kRate, 0.36f, NoteHz(note), kChimePartials, 0.3f, 0.6f);
    return MakeClip("boost_activate", kRate, std::move(s), {.fadeOutSeconds = 0.08f});
}

template <class Samples>
AudioClip QuestComplete() {
    Samples s;
    const Adsr brass{0.012f, 0.15f, 0.65f, 0.08f};
    auto horn = [&](float at, float note, float held, float amplitude) {
        AddTone(s, kRate, at, {.wave = Wave::Saw, .hz = NoteHz(note), .amplitude = amplitude, .held = held,
                               .envelope = brass, .vibratoHz = 5.5f, .vibratoSemitones = held > 0.3f ? 0.12f : 0.0f,
                               .detuneCents = 5, .lowPassHz = 2600});
    };
    const std::array<float, 4> rising{72, 76, 79, 84};  // C E G C
    // Notes start every 0.1 seconds and are held 0.09, which leaves a small break between them;
    // the last begins at 0.3, just before the chord at 0.4.
    for (size_t i = 0; i < rising.size(); ++i) horn(0.1f * static_cast<float>(i), rising[i], 0.09f, 0.3f);
    // The top note of the final chord is louder than the two below it, so the tune stays on top.
    horn(0.4f, 84, 0.55f, 0.3f);
    horn(0.4f, 79, 0.55f, 0.18f);
    horn(0.4f, 76, 0.55f, 0.18f);
    AddStruck(s, kRate, 0.4f, NoteHz(96), kChimePartials, 0.2f, 0.8f);
    return MakeClip("quest_complete", kRate, std::move(s), {.fadeOutSeconds = 0.08f});
}

template <class Samples>
AudioClip ChestOpen(Noise& noise) {
    Samples s;
    // The hinge: stick-slip clicks that speed up as the lid swings.
    const Adsr hinge{0.04f, 0.5f, 0.8f, 0.08f};
    // The two pulse trains share timing figures but ring at 430 and 1150 Hz, giving the creak a
    // body and a squeak. Each draws its own jitter.
    AddPulses(s, kRate, 0.0f, {.amplitude = 0.5f, .held = 0.45f, .envelope = hinge, .fromHz = 35, .toHz = 110,
                               .jitter = 0.5f, .toneHz = 430, .resonance = 5}, noise);
    AddPulses(s, kRate, 0.0f, {.amplitude = 0.25f, .held = 0.45f, .envelope = hinge, .fromHz = 35, .toHz = 110,
                               .jitter = 0.5f, .toneHz = 1150, .resonance = 7}, noise);
    // Filters what is in the buffer so far, which is only the hinge. It has to come before the lid
    // and the glitter are added, or their high end would be dulled as well.
    ApplyFilter(s, Filter(FilterMode::LowPass, 3000, 0.707f, kRate));
    // The lid coming to rest.
    AddTone(s, kRate, 0.5f, {.wave = Wave::Sine, .hz = 120, .endHz = 60, .amplitude = 0.5f, .held = 0.15f,
                             .envelope = Strike(0.05f, 0.03f)});
    AddNoise(s, kRate, 0.5f, {.amplitude = 0.3f, .held = 0.06f, .envelope = Strike(0.02f, 0.02f),
                              .mode = FilterMode::LowPass, .fromHz = 900, .toHz = 300}, noise);
    // Treasure glitter: rising pentatonic tinks over a fizz of air.
    const std::array<float, 5> pentatonic{0, 2, 4, 7, 9};
    for (int i = 0; i < 10; ++i) {
        // Goes through the five steps twice, the second time an octave up: i = 7 gives 81 + 12 + 4
        // = 97, and the last, i = 9, gives 102.
        const float note = 81.0f + static_cast<float>(12 * (i / 5) + pentatonic[static_cast<size_t>(i % 5)]);
        // The random delay is at most 20 milliseconds against a spacing of 55, so the notes stay
        // in rising order.
        const float at = 0.58f + 0.055f * static_cast<float>(i) + noise.Uniform(0.0f, 0.02f);
        AddStruck(s, kRate, at, NoteHz(note), kChimePartials, noise.Uniform(0.12f, 0.2f), 0.5f);
    }
    AddNoise(s, kRate, 0.55f, {.amplitude = 0.08f, .held = 0.6f, .envelope = {0.1f, 0.3f, 0.3f, 0.3f},
                               .mode = FilterMode::HighPass, .fromHz = 6000, .toHz = 9000}, noise);
    return MakeClip("chest_open", kRate, std::move(s), {.fadeOutSeconds = 0.15f});
}

// --- the anvil ---

struct AnvilVoice {
    const char* name;
    float hz;
    std::array<Partial, 7> partials;
    float length;
    float strikeHz;  // colour of the hammer's contact noise
};

// Bar- and plate-like mode ratios; the near-unison pairs beat slowly like real steel.
constexpr std::array<AnvilVoice, 3> kAnvilVoices{{
    {"anvil_hit_1", 920, {{{1.0f, 1.0f, 0.35f}, {1.006f, 0.45f, 0.3f}, {1.58f, 0.3f, 0.22f}, {2.76f, 0.55f, 0.2f},
                           {3.94f, 0.2f, 0.12f}, {5.40f, 0.3f, 0.09f}, {8.93f, 0.15f, 0.05f}}}, 1.4f, 3200},
    {"anvil_hit_2", 1080, {{{1.0f, 1.0f, 0.3f}, {1.59f, 0.55f, 0.25f}, {2.14f, 0.35f, 0.18f}, {2.30f, 0.3f, 0.16f},
                            {2.65f, 0.25f, 0.12f}, {3.16f, 0.2f, 0.08f}, {1.004f, 0.4f, 0.28f}}}, 1.2f, 4200},
    {"anvil_hit_3", 760, {{{1.0f, 1.0f, 0.42f}, {1.41f, 0.3f, 0.3f}, {2.32f, 0.5f, 0.25f}, {2.327f, 0.3f, 0.22f},
                           {4.25f, 0.3f, 0.12f}, {6.63f, 0.2f, 0.07f}, {9.1f, 0.1f, 0.04f}}}, 1.7f, 2600},
}};

// Three layers struck together: the ringing partials, a very short burst of noise around the
// voice's strike frequency for the hammer's contact, and a low tone for weight. Only the first two
// depend on the voice.
template <class Samples>
AudioClip AnvilHit(const AnvilVoice& voice, Noise& noise) {
    Samples s;
    AddStruck(s, kRate, 0.0f, voice.hz, voice.partials, 0.6f, voice.length);
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.7f, .held = 0.02f, .envelope = Strike(0.006f, 0.01f),
                              .mode = FilterMode::BandPass, .fromHz = voice.strikeHz, .toHz = voice.strikeHz,
                              .resonance = 1.2f}, noise);
    AddTone(s, kRate, 0.0f, {.wave = Wave::Sine, .hz = 190, .endHz = 150, .amplitude = 0.25f, .held = 0.08f,
                             .envelope = Strike(0.03f, 0.02f)});
    return MakeClip(voice.name, kRate, std::move(s), {.fadeOutSeconds = 0.15f});
}

// --- fighters and enemies ---

template <class Samples>
AudioClip Swing(std::string name, float fromHz, float toHz, float held, Noise& noise) {
    Samples s;
    // The attack takes 55 percent of the held time and the sustain is zero, so the sound swells
    // and dies like something passing by: held for 0.16 seconds, it peaks at about 0.09.
    const Adsr sweep{held * 0.55f, 0.06f, 0.0f, 0.05f};
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.8f, .held = held, .envelope = sweep, .mode = FilterMode::BandPass,
                              .fromHz = fromHz, .toHz = toHz, .resonance = 1.6f}, noise);
    // The same sweep an octave lower and half as loud, to give the swing some body.
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.4f, .held = held, .envelope = sweep, .mode = FilterMode::BandPass,
                              .fromHz = fromHz * 0.5f, .toHz = toHz * 0.5f, .resonance = 1.0f}, noise);
    return MakeClip(std::move(name), kRate, std::move(s), {.peak = 0.55f, .fadeInSeconds = 0.005f});
}

template <class Samples>
AudioClip HitTaken(Noise& noise) {
    Samples s;
    AddTone(s, kRate, 0.0f, {.wave = Wave::Sine, .hz = 130, .endHz = 45, .amplitude = 0.8f, .held = 0.25f,
                             .envelope = Strike(0.07f, 0.04f)});
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.5f, .held = 0.08f, .envelope = Strike(0.025f, 0.02f),
                              .mode = FilterMode::LowPass, .fromHz = 700, .toHz = 200}, noise);
    // Applied once both layers are in, so the thump and the noise are driven together as one blow.
    Saturate(s, 1.5f);
    return MakeClip("hit_taken", kRate, std::move(s), {.fadeOutSeconds = 0.03f});
}

// The pulse trains and the saw all glide from 65 to 92 Hz under one envelope, so they fuse into a
// single throat; the 520 and 1150 Hz tones colour it like a voice.
template <class Samples>
AudioClip EnemyAttack(Noise& noise) {
    Samples s;
    const Adsr snarl{0.04f, 0.3f, 0.7f, 0.12f};
    AddPulses(s, kRate, 0.0f, {.amplitude = 0.6f, .held = 0.4f, .envelope = snarl, .fromHz = 65, .toHz = 92,
                               .jitter = 0.35f, .toneHz = 520, .resonance = 2}, noise);
    AddPulses(s, kRate, 0.0f, {.amplitude = 0.3f, .held = 0.4f, .envelope = snarl, .fromHz = 65, .toHz = 92,
                               .jitter = 0.35f, .toneHz = 1150, .resonance = 3}, noise);
    AddTone(s, kRate, 0.0f, {.wave = Wave::Saw, .hz = 65, .endHz = 92, .amplitude = 0.35f, .held = 0.4f,
                             .envelope = snarl, .vibratoHz = 11, .vibratoSemitones = 0.6f, .lowPassHz = 700});
    Saturate(s, 2.0f);
    // Comes after the saturation because distortion creates new high overtones; filtering first
    // would leave them in.
    ApplyFilter(s, Filter(FilterMode::LowPass, 2800, 0.707f, kRate));
    return MakeClip("enemy_attack", kRate, std::move(s), {.fadeOutSeconds = 0.04f});
}

template <class Samples>
AudioClip EnemyHit(Noise& noise) {
    Samples s;
    // The pitch falls from 140 to 95, where the attack's growl rises, which makes this a short
    // yelp.
    AddPulses(s, kRate, 0.0f, {.amplitude = 0.5f, .held = 0.12f, .envelope = {0.01f, 0.06f, 0.4f, 0.06f},
                               .fromHz = 140, .toHz = 95, .jitter = 0.3f, .toneHz = 700, .resonance = 2}, noise);
    AddTone(s, kRate, 0.0f, {.wave = Wave::Sine, .hz = 180, .endHz = 80, .amplitude = 0.6f, .held = 0.14f,
                             .envelope = Strike(0.05f, 0.03f)});
    AddNoise(s, kRate, 0.0f, {.amplitude = 0.5f, .held = 0.03f, .envelope = Strike(0.012f, 0.01f),
                              .mode = FilterMode::BandPass, .fromHz = 2500, .toHz = 1800}, noise);
    Saturate(s, 1.2f);
    ApplyFilter(s, Filter(FilterMode::LowPass, 2800, 0.707f, kRate));
    return MakeClip("enemy_hit", kRate, std::move(s), {.fadeOutSeconds = 0.03f});
}

// A long groan sinking from 110 Hz, then a thud. The fall starts at 0.85 seconds, after the
// groan's 0.75 of held sound.
template <class Samples>
AudioClip EnemyDeath(Noise& noise) {
    Samples s;
    const Adsr groan{0.05f, 0.5f, 0.7f, 0.15f};
    AddPulses(s, kRate, 0.0f, {.amplitude = 0.55f, .held = 0.75f, .envelope = groan, .fromHz = 110, .toHz = 38,
                               .jitter = 0.4f, .toneHz = 600, .resonance = 2.5f}, noise);
    AddTone(s, kRate, 0.0f, {.wave = Wave::Saw, .hz = 110, .endHz = 40, .amplitude = 0.35f, .held = 0.75f,
                             .envelope = groan, .vibratoHz = 5, .vibratoSemitones = 0.8f, .lowPassHz = 900});
    // The body hitting the ground.
    AddTone(s, kRate, 0.85f, {.wave = Wave::Sine, .hz = 95, .endHz = 40, .amplitude = 0.7f, .held = 0.3f,
                              .envelope = Strike(0.1f, 0.05f)});
    AddNoise(s, kRate, 0.85f, {.amplitude = 0.4f, .held = 0.1f, .envelope = Strike(0.03f, 0.03f),
                               .mode = FilterMode::LowPass, .fromHz = 600, .toHz = 200}, noise);
    // The thud is already in the buffer here, so it is saturated and filtered along with the
    // groan.
    Saturate(s, 1.5f);
    ApplyFilter(s, Filter(FilterMode::LowPass, 2800, 0.707f, kRate));
    return MakeClip("enemy_death", kRate, std::move(s), {.fadeOutSeconds = 0.06f});
}

// Each sound draws its own noise, so any one can be made alone, in any order.
Noise SoundNoise(uint32_t seed, SoundKey key) {
    // Each group shifts the seed by 40503 and each index by 977, so a bank this small gets no two
    // equal offsets; group value 0 with index 3 adds 40503 + 2931 = 43434. The unsigned sum may
    // wrap without harm.
    return Noise(seed * 2654435761u + (static_cast<uint32_t>(key.group) + 1u) * 40503u +
                 static_cast<uint32_t>(key.index) * 977u);
}

// The last parameter is never read; its type alone chooses between playing and measuring, which is
// why Recipe can pass a null pointer.
AudioClip Song(const SongStyle& style, uint32_t seed, const std::vector<float>*) { return SynthesiseSong(style, seed); }
AudioClip Song(const SongStyle& style, uint32_t seed, const Measure*) { return MeasureSong(style, seed); }

template <class Samples>
AudioClip Recipe(SoundKey key, uint32_t seed) {
    Noise noise = SoundNoise(seed, key);
    // A negative index turns into a huge unsigned value, so it fails the size checks below and
    // ends at the throw.
    const auto index = static_cast<size_t>(key.index);
    // A key with no matching case breaks out of the switch and reaches the throw at the end,
    // whichever group it names.
    switch (key.group) {
        case SoundGroup::Interface:
            switch (key.index) {
                case kClickSound: return Click<Samples>(noise);
                case kBuySound: return Buy<Samples>();
                case kMadeSound: return Made<Samples>("made", 84, 91, 0.08f);
                case kMadeVariantSound: return Made<Samples>("made_variant", 86, 93, 0.1f);
                case kSellSound: return Sell<Samples>(noise);
                case kEnvironmentSetSound: return EnvironmentSet<Samples>(noise);
                case kSpareTickSound: return SpareTick<Samples>(noise);
                case kWindowAppearSound: return WindowAppear<Samples>(noise);
                case kBoostActivateSound: return BoostActivate<Samples>(noise);
                case kQuestCompleteSound: return QuestComplete<Samples>();
                case kChestOpenSound: return ChestOpen<Samples>(noise);
                default: break;
            }
            break;
        case SoundGroup::Anvil:
            if (index < kAnvilVoices.size()) return AnvilHit<Samples>(kAnvilVoices[index], noise);
            break;
        case SoundGroup::Song: {
            const std::vector<SongStyle> styles = BackgroundSongStyles();
            // Songs do not use the Noise made above; they take the plain seed and mix in their own
            // name.
            if (index < styles.size()) return Song(styles[index], seed, static_cast<const Samples*>(nullptr));
            break;
        }
        case SoundGroup::Fighter:
            switch (key.index) {
                // The two swings differ mainly in direction: this one sweeps upwards, the variant
                // downwards and a little faster.
                case kSwingSound: return Swing<Samples>("sword_swing", 380, 1900, 0.16f, noise);
                case kSwingVariantSound: return Swing<Samples>("sword_swing_variant", 2400, 600, 0.13f, noise);
                case kHitTakenSound: return HitTaken<Samples>(noise);
                default: break;
            }
            break;
        case SoundGroup::Enemy:
            switch (key.index) {
                case kEnemyAttackSound: return EnemyAttack<Samples>(noise);
                case kEnemyHitSound: return EnemyHit<Samples>(noise);
                case kEnemyDeathSound: return EnemyDeath<Samples>(noise);
                default: break;
            }
            break;
    }
    throw std::out_of_range("there is no sound " + std::to_string(key.index) + " in group " +
                            std::to_string(static_cast<int>(key.group)));
}

template <class Samples>
SoundBank MakeBank(uint32_t seed) {
    SoundBank bank;
    // Keys arrive in rising index order within each group, so a clip's place in its list equals
    // its key's index.
    for (SoundKey key : SoundKeys()) ClipsOf(bank, key.group).push_back(Recipe<Samples>(key, seed));
    return bank;
}

}  // namespace

// Anvil and song counts come from their tables, so an entry added there is picked up by itself.
// The other groups use constants that must match the cases in Recipe: a count raised without a new
// case makes building a bank throw.
std::vector<SoundKey> SoundKeys() {
    std::vector<SoundKey> keys;
    auto add = [&keys](SoundGroup group, int count) {
        for (int i = 0; i < count; ++i) keys.push_back({group, i});
    };
    add(SoundGroup::Interface, kInterfaceSoundCount);
    add(SoundGroup::Anvil, static_cast<int>(kAnvilVoices.size()));
    add(SoundGroup::Song, static_cast<int>(BackgroundSongStyles().size()));
    add(SoundGroup::Fighter, kFighterSoundCount);
    add(SoundGroup::Enemy, kEnemySoundCount);
    return keys;
}

std::vector<AudioClip>& ClipsOf(SoundBank& bank, SoundGroup group) {
    switch (group) {
        case SoundGroup::Interface: return bank.interfaceSounds;
        case SoundGroup::Anvil: return bank.anvilHits;
        case SoundGroup::Song: return bank.songs;
        case SoundGroup::Fighter: return bank.fighterSounds;
        case SoundGroup::Enemy: return bank.enemySounds;
    }
    // Reached only by a value outside the enum, since each group the switch names returns.
    throw std::out_of_range("no such group of sounds");
}

const std::vector<AudioClip>& ClipsOf(const SoundBank& bank, SoundGroup group) {
    // The cast lets both versions share one switch. The other overload only selects a member and
    // writes nothing, and the result is const again on return.
    return ClipsOf(const_cast<SoundBank&>(bank), group);
}

AudioClip SynthesiseSound(SoundKey key, uint32_t seed) { return Recipe<std::vector<float>>(key, seed); }

// Goes through Recipe like the synthesised version, so the steps that set a clip's length are
// written only once.
AudioClip MeasureSound(SoundKey key, uint32_t seed) { return Recipe<Measure>(key, seed); }

SoundBank SynthesiseSoundBank(uint32_t seed) { return MakeBank<std::vector<float>>(seed); }

SoundBank MeasureSoundBank(uint32_t seed) { return MakeBank<Measure>(seed); }

}  // namespace anvil::game
