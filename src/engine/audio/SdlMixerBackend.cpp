/*
 * Plays clips through SDL2_mixer: a clip is converted to the device's format, kept under its
 * address and played as a chunk that borrows the converted bytes. A play whose samples are still
 * being made waits in a list that SetClock goes through, so it starts only if the clock keeps
 * being set. Channel 0 carries songs, the channels above it one-shots. Before a converted clip is
 * dropped, the channels playing it are halted, because the mixer reads its bytes while they sound.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/MixerLibrary.h"
#include "engine/audio/NullAudioBackend.h"

namespace anvil {
namespace {

constexpr int kSongChannel = 0;
constexpr int kFirstOneShotChannel = 1;
constexpr int kLastOneShotChannel = SdlMixerBackend::kOneShotChannels;
constexpr int kOneShotGroup = 1;
constexpr int kDeviceChunkSize = 1024;

// Asking also requests that the samples be made next; a clip that holds its samples is ready
// without being asked.
bool StillComing(const AudioClip& clip) { return clip.samples.empty() && clip.awaitSamples && clip.awaitSamples(); }

// Clamps first, then rounds: 0.3 is 38.4 of the mixer's 128 steps and gives 38.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The clip's float samples resampled and reformatted to the device's layout.
std::vector<uint8_t> ConvertToDevice(const AudioClip& clip, const std::vector<float>& samples, int frequency,
                                     uint16_t format, int channels) {
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate, format,
                                                 static_cast<Uint8>(channels), frequency);
    if (!stream) {
        throw std::runtime_error("cannot convert sound '" + clip.name + "' for the audio device: " +
                                 SDL_GetError());
    }
    const int inputBytes = static_cast<int>(samples.size() * sizeof(float));
    std::vector<uint8_t> out;
    // The flush pushes out the tail the resampler holds back; without it the end of the sound
    // would be missing.
    if (SDL_AudioStreamPut(stream, samples.data(), inputBytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        // A failed read returns -1 and so leaves an empty result, which ChunkFor turns into
        // silence.
        out.resize(static_cast<size_t>(std::max(got, 0)));
    } else {
        // Copied before the stream is freed, as later SDL calls may overwrite the message.
        std::string reason = SDL_GetError();
        SDL_FreeAudioStream(stream);
        throw std::runtime_error("cannot convert sound '" + clip.name + "' for the audio device: " + reason);
    }
    SDL_FreeAudioStream(stream);
    return out;
}

}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { free(chunk); }

std::unique_ptr<AudioBackend> SdlMixerBackend::Create(Log& log) {
    try {
        std::unique_ptr<SdlMixerBackend> backend = Open();
        backend->log_ = &log;
        // Without output the back end is destroyed on leaving this block, which closes the device,
        // and the null one takes its place.
        if (backend->HasOutput()) return backend;
        log.Write("Sound is off: the audio driver '" + backend->DriverName() +
                  "' has no output device (check SDL_AUDIODRIVER).");
    } catch (const std::exception& error) {
        log.Write(std::string("Sound is off: ") + error.what());
    }
    return std::make_unique<NullAudioBackend>();
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
    const MixerLibrary mix = LoadMixerLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("SDL could not start its audio system (") + SDL_GetError() + ").");
    }
    if (mix.OpenAudio(kDeviceFrequency, MIX_DEFAULT_FORMAT, 2, kDeviceChunkSize) != 0) {
        std::string reason = Mix_GetError();
        // No back end exists yet whose destructor would do this, so the start above is undone
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no audio device could be opened (" + reason + ").");
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with another rate or channel count than asked for; clips must be
    // converted to what it really has.
    mix.QuerySpec(&frequency, &format, &channels);
    mix.AllocateChannels(kLastOneShotChannel + 1);
    mix.ReserveChannels(kFirstOneShotChannel);  // keeps the song channel out of automatic picks
    mix.GroupChannels(kFirstOneShotChannel, kLastOneShotChannel, kOneShotGroup);
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<SdlMixerBackend>(
        new SdlMixerBackend(mix, frequency, format, channels, driver ? driver : "unknown"));
}

// hasOutput_ is worked out from driverName_, so driverName_ must stay declared before it in the
// class.
SdlMixerBackend::SdlMixerBackend(const MixerLibrary& mixer, int frequency, uint16_t format, int channels,
                                 std::string driverName)
    : mixer_(std::make_unique<MixerLibrary>(mixer)),
      frequency_(frequency),
      format_(format),
      channels_(channels),
      driverName_(std::move(driverName)),
      hasOutput_(driverName_ != "dummy" && driverName_ != "disk") {}

SdlMixerBackend::~SdlMixerBackend() {
    mixer_->HaltChannel(-1);
    mixer_->CloseAudio();
    chunks_.clear();  // only once the mixer can no longer read them
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::PlayOneShot(const AudioClip& clip, float volume) {
    if (StillComing(clip)) waiting_.push_back({&clip, volume, PlayKind::OneShot, clock_});
    else StartOneShot(clip, volume);
}

// A waiting song is dropped even when the new one can start at once; otherwise it would replace
// the newer song as soon as its samples came. The song now playing goes on until StartSong halts
// it.
void SdlMixerBackend::PlaySong(const AudioClip& clip, float volume) {
    DropWaitingSong();
    if (StillComing(clip)) waiting_.push_back({&clip, volume, PlayKind::Song, clock_});
    else StartSong(clip, volume);
}

void SdlMixerBackend::DropWaitingSong() {
    std::erase_if(waiting_, [](const Waiting& w) { return w.kind == PlayKind::Song; });
}

void SdlMixerBackend::SetClock(double seconds) {
    clock_ = seconds;
    if (waiting_.empty()) return;
    std::vector<Waiting> waiting;
    // Emptied first, so that plays still waiting can be put back, in their old order, while the
    // loop walks the copy.
    waiting.swap(waiting_);
    for (const Waiting& play : waiting) {
        if (StillComing(*play.clip)) {
            // A song waits as long as it takes; a one-shot still not ready after kOneShotPatience
            // is dropped unheard.
            if (play.kind == PlayKind::Song || clock_ - play.askedAt <= kOneShotPatience) waiting_.push_back(play);
        } else if (play.kind == PlayKind::Song) {
            StartSong(*play.clip, play.volume);
        } else {
            StartOneShot(*play.clip, play.volume);
        }
    }
}

void SdlMixerBackend::StartOneShot(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int channel = FreeOrOldestOneShotChannel();
    mixer_->HaltChannel(channel);
    // The play's volume times the player's: 0.8 with effects at 0.5 is 0.4, or 51 of 128.
    mixer_->Volume(channel, MixerVolume(volume * Mix().effects));
    mixer_->PlayChannel(channel, chunk, 0);
}

// The chunk is made before anything is halted, so a song that gives no chunk leaves the old one
// sounding. Starting the same clip again reuses its conversion.
void SdlMixerBackend::StartSong(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    mixer_->HaltChannel(kSongChannel);
    // Songs are long: only the one playing is kept converted.
    if (song_ && song_ != &clip) {
        if (auto old = chunks_.find(song_); old != chunks_.end()) {
            // The old song's clip may be sounding as a one-shot too, so this looks at every
            // channel before the bytes go.
            HaltChannelsPlaying(old->second.chunk.get());
            chunks_.erase(old);
        }
    }
    song_ = &clip;
    songVolume_ = volume;
    mixer_->Volume(kSongChannel, MixerVolume(volume * Mix().music));
    // The last argument counts repeats, so the song plays once.
    mixer_->PlayChannel(kSongChannel, chunk, 0);
}

// The song is rescaled from its own volume, kept in songVolume_, so repeated changes do not add
// up. One-shots already sounding keep the level they started with, except that effects at 0 stops
// them.
void SdlMixerBackend::OnMixChanged() {
    mixer_->Volume(kSongChannel, MixerVolume(songVolume_ * Mix().music));
    for (int channel = kFirstOneShotChannel; channel <= kLastOneShotChannel; ++channel)
        if (mixer_->Playing(channel) && Mix().effects == 0.0f) mixer_->HaltChannel(channel);
}

int SdlMixerBackend::OneShotsPlaying() const {
    int playing = 0;
    for (int channel = kFirstOneShotChannel; channel <= kLastOneShotChannel; ++channel) {
        playing += mixer_->Playing(channel) ? 1 : 0;
    }
    return playing;
}

bool SdlMixerBackend::SongPlaying() const { return mixer_->Playing(kSongChannel) != 0; }

// With every one-shot channel busy, the one playing longest is given up for the new sound.
int SdlMixerBackend::FreeOrOldestOneShotChannel() const {
    const int free = mixer_->GroupAvailable(kOneShotGroup);
    if (free >= 0) return free;
    const int oldest = mixer_->GroupOldest(kOneShotGroup);
    return oldest >= 0 ? oldest : kFirstOneShotChannel;
}

// Gives the clip's converted chunk, making it when needed, or null for a clip that has to stay
// silent, such as one known by its length only. The chunk belongs to chunks_ and lasts until its
// entry is erased.
Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    if (clip.sampleRate <= 0 || (clip.samples.empty() && !clip.readSamples)) return nullptr;
    auto found = chunks_.find(&clip);
    if (found != chunks_.end()) {
        const ConvertedClip& known = found->second;
        // The conversion is reused only while the clip has the same sample buffer, count and rate;
        // a clip whose samples were absent and are now held is converted again.
        if (known.source == clip.samples.data() && known.sourceCount == clip.samples.size() &&
            known.sourceRate == clip.sampleRate) {
            return found->second.chunk.get();
        }
        HaltChannelsPlaying(found->second.chunk.get());
        chunks_.erase(found);
    }
    ConvertedClip converted;
    converted.source = clip.samples.data();
    converted.sourceCount = clip.samples.size();
    converted.sourceRate = clip.sampleRate;
    if (clip.samples.empty()) {
        // Read for the conversion only; the device's copy is what is kept.
        if (unreadable_.contains(&clip)) return nullptr;
        const std::vector<float> read = clip.readSamples();
        if (read.empty()) {
            // Remembered so that later plays neither try the read again nor repeat the log line.
            unreadable_.insert(&clip);
            if (log_) log_->Write("Sound '" + clip.name + "' could not be read back from the cache; it stays silent.");
            return nullptr;
        }
        converted.bytes = ConvertToDevice(clip, read, frequency_, format_, channels_);
    } else {
        converted.bytes = ConvertToDevice(clip, clip.samples, frequency_, format_, channels_);
    }
    if (converted.bytes.empty()) return nullptr;
    // The chunk borrows the bytes; Mix_FreeChunk leaves them to the vector.
    converted.chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>(
        mixer_->QuickLoadRaw(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size())),
        ChunkDeleter{mixer_->FreeChunk});
    if (!converted.chunk) {
        throw std::runtime_error("cannot hand sound '" + clip.name + "' to the mixer: " + Mix_GetError());
    }
    // Moving the vector keeps its buffer where it is, so the chunk's pointer into the bytes stays
    // good inside the map.
    return chunks_.emplace(&clip, std::move(converted)).first->second.chunk.get();
}

void SdlMixerBackend::HaltChannelsPlaying(const Mix_Chunk* chunk) {
    for (int channel = kSongChannel; channel <= kLastOneShotChannel; ++channel) {
        // The mixer still names a channel's last chunk after it has ended, so only channels really
        // playing count.
        if (mixer_->Playing(channel) && mixer_->GetChunk(channel) == chunk) mixer_->HaltChannel(channel);
    }
}

}  // namespace anvil
