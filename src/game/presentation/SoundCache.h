#pragma once
// The synthesised sounds kept in the user's cache folder, so that they are
// made once and not at every start. A cache file is named by a hash of what
// the sounds are made from (the synthesiser's version, seed, rate and song
// styles); any other file, or one that does not read back whole, is ignored
// and made again.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/presentation/SoundBank.h"
#include "game/presentation/SoundWorker.h"

namespace anvil::game {

struct SoundNeeds {
    bool samples = true;       // false: names and lengths only, nothing is made (nothing plays them)
    std::string cacheFolder;   // "" keeps no cache
    uint32_t seed = 7;
};

struct PreparedSounds {
    SoundBank bank;
    bool synthesised = false;        // not read from the cache
    std::vector<std::string> notes;  // for the log
    // Making the bank's samples while the game runs, when the cache had none;
    // letting it go stops it after the clip it is making.
    std::unique_ptr<SoundWorker> worker;
};

// $XDG_CACHE_HOME/anvilheart, else ~/.cache/anvilheart; "" when neither is set.
std::string DefaultSoundCacheFolder();

// The hash the cache file is named by.
uint64_t SoundRecipeHash(uint32_t seed);
std::string SoundCachePath(const std::string& folder, uint32_t seed);

// Removes the cache files in `folder` other than `keep`: those an earlier
// version of the game made, and parts left by a writer that was killed
// (whose process is gone). A file that cannot be removed is left.
void RemoveStaleSoundCaches(const std::string& folder, const std::string& keep);

// Reads the cache when it is there and sound; else knows every clip's length
// at once from its recipe and, when samples are wanted, gives them a worker
// that makes them once a play first asks for one, writing the cache as it goes. Clips from the cache hold no samples:
// they are read from the file when a back end first plays them, so that only
// what is played takes memory.
PreparedSounds PrepareSounds(const SoundNeeds& needs);

// One clip as the cache file holds it.
struct CachedClip {
    SoundGroup group;
    std::string name;
    int sampleRate;
    std::span<const float> samples;
};

// A cache file written clip by clip as each is made, under a name of its own
// beside the final one, and put in place once every clip is in it. The layout
// (every clip's group, name, rate and length) is known from the start. Throws
// std::runtime_error with the path and the reason.
class SoundCacheWriter {
public:
    struct Entry {
        SoundGroup group;
        std::string name;
        int sampleRate;
        size_t sampleCount;
    };
    SoundCacheWriter(std::vector<Entry> layout, uint64_t hash, std::string path);
    // Removes the file unless it was put in place.
    ~SoundCacheWriter();
    SoundCacheWriter(const SoundCacheWriter&) = delete;
    SoundCacheWriter& operator=(const SoundCacheWriter&) = delete;

    // `samples` must be as long as the layout says.
    void Write(size_t index, std::span<const float> samples);
    // A clip written, from wherever the file is now; empty when it cannot be read.
    std::vector<float> Read(size_t index) const;
    void Finish();

private:
    std::vector<Entry> layout_;
    std::vector<std::streamoff> offsets_;
    std::string path_;
    std::string partial_;
    std::string current_;  // the partial name, then the final one
    std::unique_ptr<std::ofstream> out_;
};

// The two halves, for tests. Write throws std::runtime_error with the path and
// the reason; Read gives nothing for a missing, foreign or cut-short file.
// Without `samples`, each clip reads its own from the file when asked.
void WriteSoundCache(const SoundBank& bank, uint64_t hash, const std::string& path);
void WriteSoundCache(std::span<const CachedClip> clips, uint64_t hash, const std::string& path);
std::optional<SoundBank> ReadSoundCache(uint64_t hash, const std::string& path, bool samples);

}  // namespace anvil::game
