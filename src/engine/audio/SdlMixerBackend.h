#pragma once
// Sound through SDL2_mixer. Each clip is converted once to the device's format
// and kept; one-shots share a pool of channels, songs have a channel reserved.
// A play of a clip whose samples are still being made waits for them, checked
// at every clock tick: a song however long it takes, a one-shot for
// kOneShotPatience seconds of the clock (later than that it would not match
// what caused it) before it is let go.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace anvil {

struct MixerLibrary;

class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int kOneShotChannels = 32;
    static constexpr int kDeviceFrequency = 44100;
    static constexpr double kOneShotPatience = 0.25;

    // Real output when there is a device to play on; the log must outlive it. Otherwise writes one line
    // to the log saying sound is off and why, and returns a NullAudioBackend so
    // the game carries on silently.
    static std::unique_ptr<AudioBackend> Create(Log& log);

    // Opens the mixer on whichever driver SDL picks, the silent "dummy" one
    // included. Throws std::runtime_error carrying SDL's reason when it cannot.
    static std::unique_ptr<SdlMixerBackend> Open();

    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // When all pool channels are busy the one that started longest ago is cut.
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlaySong(const AudioClip& clip, float volume) override;
    // Starts the waiting plays whose samples have come.
    void SetClock(double seconds) override;
    // False on SDL's dummy driver, which opens but reaches no speaker.
    bool HasOutput() const override { return hasOutput_; }

    const std::string& DriverName() const { return driverName_; }
    int OneShotsPlaying() const;
    bool SongPlaying() const;
    size_t ConvertedClips() const { return chunks_.size(); }
    size_t WaitingPlays() const { return waiting_.size(); }

protected:
    void OnMixChanged() override;

private:
    struct ChunkDeleter {
        void (*free)(Mix_Chunk*);  // the mixer's own, from the loaded library
        void operator()(Mix_Chunk* chunk) const;
    };
    struct ConvertedClip {
        const float* source = nullptr;  // to notice a clip whose samples were replaced
        size_t sourceCount = 0;
        int sourceRate = 0;
        std::vector<uint8_t> bytes;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };

    struct Waiting {
        const AudioClip* clip;
        float volume;
        PlayKind kind;
        double askedAt;
    };

    SdlMixerBackend(const MixerLibrary& mixer, int frequency, uint16_t format, int channels, std::string driverName);
    void StartOneShot(const AudioClip& clip, float volume);
    void StartSong(const AudioClip& clip, float volume);
    void DropWaitingSong();
    // Null for an empty clip.
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void HaltChannelsPlaying(const Mix_Chunk* chunk);
    int FreeOrOldestOneShotChannel() const;

    std::unique_ptr<const MixerLibrary> mixer_;
    int frequency_;
    uint16_t format_;
    int channels_;
    std::string driverName_;
    bool hasOutput_;
    std::unordered_map<const AudioClip*, ConvertedClip> chunks_;
    const AudioClip* song_ = nullptr;  // the song last started
    float songVolume_ = 1.0f;          // its own volume, before the mix
    std::unordered_set<const AudioClip*> unreadable_;
    Log* log_ = nullptr;
    std::vector<Waiting> waiting_;  // at most one song
    double clock_ = 0.0;
};

}  // namespace anvil
