/*
 * Composes a song from a style and a seed, then renders it. Arrange first writes the bars, drawing
 * rhythms and melody notes; MakeSong then walks them, laying chords, bass and drums into one
 * buffer and the lead into another, which gets an echo before the two are mixed. One Noise is
 * shared by composing, drum making and mixing, so an added or reordered draw changes what follows
 * it. The rendering is a template over the buffer type, so measuring a song takes the same path as
 * playing it.
 */
#include "game/presentation/SongSynthesis.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "engine/audio/Synth.h"

namespace anvil::game {
namespace {

using namespace anvil::synth;

constexpr int kRate = 22050;
constexpr float kBeatsPerBar = 4.0f;

// Semitones above the tonic for each of the seven scale degrees; Pitch adds the octaves.
constexpr std::array<int, 7> kMajorSteps{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinorSteps{0, 2, 3, 5, 7, 8, 10};

constexpr std::array<Partial, 4> kBellPartials{{
    {1.0f, 1.0f, 0.55f}, {2.0f, 0.3f, 0.3f}, {3.0f, 0.12f, 0.18f}, {4.2f, 0.06f, 0.1f}}};

// Rounds down where plain division rounds towards zero: -1 by 7 gives -((1 + 6) / 7) = -1, not 0.
// Pitch needs this for degrees below the tonic. The divisor must be positive.
int FloorDiv(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

// Midi note of a scale degree counted from the tonic (7 = the octave above).
float Pitch(const SongStyle& style, int degree) {
    const auto& steps = style.minor ? kMinorSteps : kMajorSteps;
    const int octave = FloorDiv(degree, 7);
    // The index stays within 0 to 6 for negative degrees too. With a major tonic of 65, degree 9
    // is octave 1, step 2, so 65 + 12 + 4 = 81; degree -1 is octave -1, step 6, so 65 - 12 + 11 =
    // 64.
    return static_cast<float>(style.tonicMidi + 12 * octave + steps[static_cast<size_t>(degree - 7 * octave)]);
}

// Moves a note by octaves into [low, low + 12).
float Fold(float note, float low) {
    while (note < low) note += 12.0f;
    while (note >= low + 12.0f) note -= 12.0f;
    return note;
}

bool IsChordTone(int degree, int chordRoot) {
    // The second modulo lifts negative remainders into 0 to 6, so octaves do not matter: degree 1
    // over root 4 gives -3, then 4, the chord's fifth. Offsets 0, 2 and 4 are root, third and
    // fifth.
    const int offset = ((degree - chordRoot) % 7 + 7) % 7;
    return offset == 0 || offset == 2 || offset == 4;
}

bool IsRoot(int degree, int chordRoot) { return ((degree - chordRoot) % 7 + 7) % 7 == 0; }

// One sounding note, timed in beats; rests are simply left out. The accent scales the lead's
// loudness.
struct MelodyNote {
    float beat;   // from the start of the bar
    float beats;
    int degree;
    float accent;
};
using MelodyBar = std::vector<MelodyNote>;

// Scale degrees the melody may use, both ends included.
struct Range {
    int low;
    int high;
};

// Rhythms of one bar, in eighth notes.
const std::array<std::vector<int>, 6> kRhythms{{
    {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 2, 2}, {4, 2, 2}, {1, 1, 2, 1, 1, 2}, {2, 2, 3, 1}}};
// Here, as in each row above, the lengths add up to eight eighths, one full bar. ComposeBar relies
// on that without checking.
const std::vector<int> kCadenceRhythm{2, 2, 4};

// Returns the accepted degree closest to the cursor. If nothing in the range is accepted, the
// cursor comes back unchanged.
template <typename Accept>
int NearestDegree(int cursor, Range range, Accept accept, Noise& noise) {
    int best = cursor;
    int bestDistance = 1000;
    for (int d = range.low; d <= range.high; ++d) {
        if (!accept(d)) continue;
        // Doubling leaves room for the random 0 or 1: one step away scores 2 or 3, two steps 4 or
        // 5. A nearer degree thus always wins, and chance only decides between equal distances.
        const int distance = std::abs(d - cursor) * 2 + noise.Below(2);  // random tie-break
        if (distance < bestDistance) {
            bestDistance = distance;
            best = d;
        }
    }
    return best;
}

// Strong beats land on chord tones, the notes between move by step; a cadence
// bar comes to rest on the chord's root.
MelodyBar ComposeBar(int chordRoot, bool cadence, Range range, int& cursor, Noise& noise) {
    const std::vector<int>& rhythm = cadence ? kCadenceRhythm : kRhythms[static_cast<size_t>(noise.Below(6))];
    MelodyBar bar;
    int eighth = 0;
    for (size_t i = 0; i < rhythm.size(); ++i) {
        const bool last = i + 1 == rhythm.size();
        // Strong positions are eighths 0 and 4. In the rhythm 3, 1, 2, 2 the notes start at 0, 3,
        // 4 and 6, so the first and third are strong.
        const bool strong = eighth % 4 == 0;
        // Tested before the strong case because the last cadence note starts at eighth 4 and is
        // strong too; it would otherwise settle on any chord tone.
        if (cadence && last) {
            cursor = NearestDegree(cursor, range, [&](int d) { return IsRoot(d, chordRoot); }, noise);
        } else if (strong) {
            // Mostly move to another chord tone; now and then hold the note.
            const int from = cursor;
            // Drawn once before the search, so one answer holds for every candidate degree.
            const bool mayRepeat = noise.Below(4) == 0;
            cursor = NearestDegree(cursor + noise.Below(3) - 1, range,
                                   [&](int d) { return IsChordTone(d, chordRoot) && (mayRepeat || d != from); },
                                   noise);
        } else {
            static constexpr std::array<int, 6> kSteps{-2, -1, -1, 1, 1, 2};
            int step = kSteps[static_cast<size_t>(noise.Below(6))];
            // A step that would leave the range is turned round: from 9 in the verse, +2 becomes
            // -2 and lands on 7.
            if (cursor + step > range.high || cursor + step < range.low) step = -step;
            cursor = std::clamp(cursor + step, range.low, range.high);
        }
        // Strong and final notes are never rested, so a bar always holds at least two notes. A
        // rest still moves the cursor and takes up its time.
        const bool rest = !strong && !last && noise.Below(8) == 0;
        if (!rest) {
            bar.push_back({static_cast<float>(eighth) * 0.5f, static_cast<float>(rhythm[i]) * 0.5f, cursor,
                           strong ? 1.0f : noise.Uniform(0.75f, 0.9f)});
        }
        eighth += rhythm[i];
    }
    return bar;
}

// What MakeSong needs to play one bar. The flags switch drums and bass only; the held chord does
// not depend on them.
struct Bar {
    int chordRoot = 0;
    MelodyBar melody;
    bool beat = true;
    bool bass = true;
};

// Intro, A, A' (ending home), B (higher, new chords), A', and a held close.
std::vector<Bar> Arrange(const SongStyle& style, Noise& noise) {
    const Range verse{0, 9};
    const Range bridge{2, 11};
    int cursor = 4;
    std::array<MelodyBar, 4> a;
    for (size_t i = 0; i < 4; ++i) a[i] = ComposeBar(style.verseChords[i], false, verse, cursor, noise);
    // The answer repeats the first two bars, and the cursor goes back to where the second one
    // ended, so the new third bar carries on smoothly from it.
    std::array<MelodyBar, 4> answer{a[0], a[1], {}, {}};
    cursor = a[1].empty() ? cursor : a[1].back().degree;
    answer[2] = ComposeBar(style.verseChords[2], false, verse, cursor, noise);
    answer[3] = ComposeBar(style.verseChords[3], true, verse, cursor, noise);
    std::array<MelodyBar, 4> b;
    // Lifting the cursor by two moves the verse's 0 to 9 exactly onto the bridge's 2 to 11, so the
    // bridge starts inside its range.
    cursor += 2;
    for (size_t i = 0; i < 4; ++i) b[i] = ComposeBar(style.bridgeChords[i], false, bridge, cursor, noise);

    std::vector<Bar> bars;
    bars.push_back({style.verseChords[0], {}, false, true});
    for (size_t i = 0; i < 4; ++i) bars.push_back({style.verseChords[i], a[i]});
    for (size_t i = 0; i < 4; ++i) bars.push_back({style.verseChords[i], answer[i]});
    for (size_t i = 0; i < 4; ++i) bars.push_back({style.bridgeChords[i], b[i]});
    for (size_t i = 0; i < 4; ++i) bars.push_back({style.verseChords[i], answer[i]});
    const int last = answer[3].empty() ? 7 : answer[3].back().degree;
    // Ends on whichever tonic is nearer the last melody note: 3 is closer to 0, while 4 is closer
    // to 7. No whole degree lies midway, so there is no tie.
    const int home = std::abs(last) < std::abs(last - 7) ? 0 : 7;
    bars.push_back({0, {{0.0f, 4.0f, home, 1.0f}}, false, true});
    // An empty bar for the closing chord to ring into; MakeSong plays no chord, bass, drums or
    // melody of its own there.
    bars.push_back({0, {}, false, false});
    return bars;
}

// --- instruments ---

template <class Samples>
struct Kit {
    Samples kick, snare, hat, rim, shaker;
};

// Renders each drum once, starting at time zero, so that MakeSong can mix the same samples in at
// every hit.
template <class Samples>
Kit<Samples> MakeKit(Noise& noise) {
    Kit<Samples> kit;
    AddTone(kit.kick, kRate, 0.0f, {.wave = Wave::Sine, .hz = 110, .endHz = 45, .amplitude = 1.0f, .held = 0.25f,
                                    .envelope = Strike(0.08f, 0.03f)});
    AddNoise(kit.kick, kRate, 0.0f, {.amplitude = 0.3f, .held = 0.01f, .envelope = Strike(0.004f, 0.005f),
                                     .mode = FilterMode::LowPass, .fromHz = 2500, .toHz = 2500}, noise);
    AddNoise(kit.snare, kRate, 0.0f, {.amplitude = 0.8f, .held = 0.16f, .envelope = Strike(0.05f, 0.03f),
                                      .mode = FilterMode::BandPass, .fromHz = 2200, .toHz = 1600,
                                      .resonance = 0.6f}, noise);
    AddTone(kit.snare, kRate, 0.0f, {.wave = Wave::Sine, .hz = 200, .endHz = 160, .amplitude = 0.4f, .held = 0.08f,
                                     .envelope = Strike(0.03f, 0.02f)});
    AddNoise(kit.hat, kRate, 0.0f, {.amplitude = 0.8f, .held = 0.04f, .envelope = Strike(0.012f, 0.01f),
                                    .mode = FilterMode::HighPass, .fromHz = 7000, .toHz = 7000}, noise);
    AddTone(kit.rim, kRate, 0.0f, {.wave = Wave::Triangle, .hz = 820, .amplitude = 0.6f, .held = 0.04f,
                                   .envelope = Strike(0.01f, 0.01f)});
    AddNoise(kit.rim, kRate, 0.0f, {.amplitude = 0.4f, .held = 0.02f, .envelope = Strike(0.006f, 0.01f),
                                    .mode = FilterMode::BandPass, .fromHz = 2600, .toHz = 2600}, noise);
    AddNoise(kit.shaker, kRate, 0.0f, {.amplitude = 0.8f, .held = 0.05f, .envelope = {0.015f, 0.02f, 0.0f, 0.02f},
                                       .mode = FilterMode::HighPass, .fromHz = 5000, .toHz = 6000}, noise);
    return kit;
}

// Points into the kit rather than copying samples, so the kit must outlive the hits.
template <class Samples>
struct Hit {
    const Samples* sound;
    float beat;
    float gain;
};

template <class Samples>
std::vector<Hit<Samples>> DrumBar(Groove groove, const Kit<Samples>& kit) {
    std::vector<Hit<Samples>> hits;
    auto hit = [&](const Samples& sound, float beat, float gain) { hits.push_back({&sound, beat, gain}); };
    auto eighths = [&](const Samples& sound, float onGain, float offGain) {
        // Even eighths fall on the beat, odd ones between: e = 3 lands at beat 1.5 with the
        // off-beat gain.
        for (int e = 0; e < 8; ++e) hit(sound, 0.5f * static_cast<float>(e), e % 2 ? offGain : onGain);
    };
    switch (groove) {
        case Groove::Steady:
            hit(kit.kick, 0, 0.55f);
            hit(kit.kick, 2, 0.5f);
            hit(kit.snare, 1, 0.22f);
            hit(kit.snare, 3, 0.25f);
            eighths(kit.hat, 0.06f, 0.09f);
            break;
        case Groove::HalfTime:
            hit(kit.kick, 0, 0.5f);
            hit(kit.kick, 2.5f, 0.35f);
            hit(kit.rim, 2, 0.2f);
            eighths(kit.shaker, 0.05f, 0.08f);
            break;
        case Groove::Skipping:
            hit(kit.kick, 0, 0.55f);
            hit(kit.kick, 1.5f, 0.4f);
            hit(kit.kick, 2, 0.5f);
            hit(kit.snare, 1, 0.22f);
            hit(kit.snare, 3, 0.25f);
            eighths(kit.hat, 0.05f, 0.1f);
            break;
    }
    return hits;
}

// The pitch is counted in scale degrees from the chord's root: 4 is the fifth, 7 the octave.
struct BassNote {
    float beat;
    float beats;
    int degreeAboveRoot;
};

std::vector<BassNote> BassBar(Groove groove) {
    switch (groove) {
        case Groove::Steady: return {{0, 2, 0}, {2, 1.5f, 0}, {3.5f, 0.5f, 4}};
        case Groove::HalfTime: return {{0, 3, 0}, {3, 1, 4}};
        case Groove::Skipping: return {{0, 1, 0}, {1.5f, 0.5f, 0}, {2, 1, 4}, {3, 1, 7}};
    }
    return {};
}

// Pluck and reed notes are held a little short of their written length, so repeated notes stay
// apart; the bell is given 0.8 seconds more to ring over the next ones.
template <class Samples>
void PlayLead(Samples& lead, const SongStyle& style, float at, float seconds, float note, float accent) {
    const float hz = NoteHz(note);
    switch (style.lead) {
        case LeadVoice::Pluck:
            AddTone(lead, kRate, at, {.wave = Wave::Triangle, .hz = hz, .amplitude = 0.32f * accent,
                                      .held = seconds * 0.9f, .envelope = {0.005f, 0.3f, 0.3f, 0.15f}});
            AddTone(lead, kRate, at, {.wave = Wave::Sine, .hz = hz * 2, .amplitude = 0.06f * accent,
                                      .held = seconds * 0.5f, .envelope = Strike(0.12f, 0.1f)});
            break;
        case LeadVoice::Bell:
            AddStruck(lead, kRate, at, hz, kBellPartials, 0.3f * accent, seconds + 0.8f);
            break;
        case LeadVoice::Reed:
            // Only notes over half a second get vibrato. At 112 beats a minute a beat lasts 0.54
            // seconds, so a one-beat note has it and an eighth does not.
            AddTone(lead, kRate, at, {.wave = Wave::Square, .hz = hz, .amplitude = 0.2f * accent,
                                      .held = seconds * 0.85f, .envelope = {0.02f, 0.2f, 0.7f, 0.08f},
                                      .vibratoHz = 5, .vibratoSemitones = seconds > 0.5f ? 0.12f : 0.0f,
                                      .lowPassHz = 1800});
            break;
    }
}

}  // namespace

// The order matters: the sound bank finds a song by its position in this list. Names matter too,
// since they feed the seed.
std::vector<SongStyle> BackgroundSongStyles() {
    return {
        {"song_morning_forge", 65, false, 96, {0, 4, 5, 3}, {3, 4, 2, 5}, LeadVoice::Pluck, Groove::Steady},
        {"song_ember_night", 69, true, 80, {0, 5, 2, 6}, {3, 0, 5, 4}, LeadVoice::Bell, Groove::HalfTime},
        {"song_market_day", 62, false, 112, {0, 3, 1, 4}, {5, 3, 0, 4}, LeadVoice::Reed, Groove::Skipping},
    };
}

namespace {

template <class Samples>
AudioClip MakeSong(const SongStyle& style, uint32_t seed) {
    // Checked first because the tempo divides just below.
    if (style.beatsPerMinute <= 0.0f) throw std::invalid_argument("song '" + style.name + "' needs a positive tempo");
    // The name is mixed into the seed so that styles sharing one seed still compose differently.
    // The unsigned products wrap by design of the type, and the uint8_t cast gives the same result
    // whether char is signed or not.
    uint32_t mixed = seed * 2654435761u;
    for (char c : style.name) mixed = (mixed ^ static_cast<uint8_t>(c)) * 16777619u;
    Noise noise(mixed);

    const float beat = 60.0f / style.beatsPerMinute;
    const float barSeconds = kBeatsPerBar * beat;
    const std::vector<Bar> bars = Arrange(style, noise);
    const Kit<Samples> kit = MakeKit<Samples>(noise);
    const float padLow = static_cast<float>(style.tonicMidi) - 10.0f;
    const float bassLow = static_cast<float>(style.tonicMidi) - 26.0f;

    Samples song, lead;
    for (size_t index = 0; index < bars.size(); ++index) {
        const Bar& bar = bars[index];
        const float start = static_cast<float>(index) * barSeconds;
        // True for the last two bars, but the very last has neither chord nor bass, so in effect
        // this picks out the held close.
        const bool closing = index + 2 >= bars.size();
        if (index + 1 < bars.size()) {
            const float held = closing ? barSeconds * 1.5f : barSeconds - 0.05f;
            for (int tone = 0; tone < 3; ++tone) {
                // Folding puts the three tones within one octave whatever the chord. For tonic 65
                // the floor is 55, so the home chord's 53, 57, 60 becomes 65, 57, 60.
                const float note = Fold(Pitch(style, bar.chordRoot + 2 * tone) - 12.0f, padLow);
                AddTone(song, kRate, start, {.wave = Wave::Triangle, .hz = NoteHz(note), .amplitude = 0.07f,
                                             .held = held, .envelope = {0.25f, 0.8f, 0.7f, 0.6f},
                                             .detuneCents = 7});
            }
        }
        if (bar.bass) {
            const float root = Fold(Pitch(style, bar.chordRoot) - 24.0f, bassLow);
            for (const BassNote& note : BassBar(closing ? Groove::HalfTime : style.groove)) {
                // The interval is added after the root is folded, so the line keeps its shape;
                // folding each note alone would drop the octave back onto the root.
                const float interval = Pitch(style, bar.chordRoot + note.degreeAboveRoot) - Pitch(style, bar.chordRoot);
                const float pitch = root + interval;
                AddTone(song, kRate, start + note.beat * beat,
                        {.wave = Wave::Triangle, .hz = NoteHz(pitch), .amplitude = 0.3f,
                         .held = note.beats * beat * 0.9f, .envelope = {0.01f, 0.3f, 0.6f, 0.08f}, .lowPassHz = 600});
                // The close keeps only the first bass note, three beats long.
                if (closing) break;
            }
        }
        if (bar.beat) {
            for (const Hit<Samples>& hit : DrumBar(style.groove, kit)) {
                MixInto(song, *hit.sound, start + hit.beat * beat, kRate, hit.gain * noise.Uniform(0.85f, 1.0f));
            }
        } else if (index == 0) {
            // The opening bar has no drum pattern, only quiet hats on the eighths to set the
            // tempo.
            for (int e = 0; e < 8; ++e) {
                MixInto(song, kit.hat, start + 0.5f * static_cast<float>(e) * beat, kRate, 0.05f);
            }
        }
        for (const MelodyNote& note : bar.melody) {
            PlayLead(lead, style, start + note.beat * beat, note.beats * beat, Pitch(style, note.degree), note.accent);
        }
    }
    // The closing chord gets a last low kick under it.
    MixInto(song, kit.kick, static_cast<float>(bars.size() - 2) * barSeconds, kRate, 0.45f);

    // The echo is added while the lead is still on its own, so chords, bass and drums stay dry.
    // The delay of three quarters of a beat keeps repeats in time at any tempo.
    AddEcho(lead, kRate, 0.75f * beat, 0.28f);
    MixInto(song, lead, 0.0f, kRate, 1.0f);
    return MakeClip(style.name, kRate, std::move(song), {.peak = 0.5f, .fadeInSeconds = 0.05f, .fadeOutSeconds = 1.5f});
}

}  // namespace

AudioClip SynthesiseSong(const SongStyle& style, uint32_t seed) { return MakeSong<std::vector<float>>(style, seed); }

AudioClip MeasureSong(const SongStyle& style, uint32_t seed) { return MakeSong<Measure>(style, seed); }

}  // namespace anvil::game
