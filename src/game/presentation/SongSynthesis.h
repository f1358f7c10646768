#pragma once
// The background songs: a melody over chords, bass and a beat, composed from a
// seed within a style's key, tempo and chord progressions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace anvil::game {

enum class LeadVoice { Pluck, Bell, Reed };
enum class Groove { Steady, HalfTime, Skipping };

struct SongStyle {
    std::string name;
    int tonicMidi = 60;  // the key's tonic, in the melody's octave
    bool minor = false;
    float beatsPerMinute = 100.0f;
    std::array<int, 4> verseChords{};   // chord roots as scale degrees, 0 = tonic
    std::array<int, 4> bridgeChords{};
    LeadVoice lead = LeadVoice::Pluck;
    Groove groove = Groove::Steady;
};

std::vector<SongStyle> BackgroundSongStyles();

AudioClip SynthesiseSong(const SongStyle& style, uint32_t seed);
// The song's name, rate and exact length, composed but not played.
AudioClip MeasureSong(const SongStyle& style, uint32_t seed);

}  // namespace anvil::game
