/*
 * Keeps a bank of synthesised clips in one binary file, so a later start can load their names,
 * rates and lengths without making them again. PrepareSounds ties the parts together: it hashes
 * the recipe, clears out stale files, tries ReadSoundCache, and otherwise measures the bank and
 * may hand it to a worker. SoundCacheWriter and ReadSoundCache share one layout with no padding:
 * magic, hash, clip count, one header per clip, then the raw float samples in header order.
 * Neither stores offsets in the file; both work them out from the sample counts, so a change to
 * the layout must be made on both sides.
 */
#include "game/presentation/SoundCache.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/presentation/SongSynthesis.h"

namespace anvil::game {

namespace {

// Raise this whenever any sound's recipe in SoundBank.cpp, SongSynthesis.cpp
// or the synthesiser itself changes, so caches made by older builds are not used.
constexpr uint32_t kRecipeVersion = 2;
// The recipe hash does not cover the file layout, so a layout change needs a new value here for
// old files to be refused.
constexpr std::array<char, 8> kMagic{'A', 'H', 'S', 'O', 'U', 'N', 'D', '1'};

// A running 64-bit hash whose result depends on the order of the calls. Changing its start value
// or multiplier gives every cache file a new name.
class Fnv {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& value) {
        // Hashes the object's own bytes, so it suits only types that hold their data directly and
        // have no padding. A std::string would contribute its pointer, which differs from run to
        // run; Text is for those.
        Bytes(&value, sizeof value);
    }
    void Text(const std::string& text) {
        // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
        // hashes differently from "a" then "bc".
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    uint64_t Hash() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

// The groups of a bank in file order.
template <class Bank>
auto Groups(Bank& bank) {
    // The position here must equal the SoundGroup value, because the writer casts the position to
    // a SoundGroup and the reader uses the stored number as an index. A const bank yields pointers
    // to const vectors, so both directions share this list.
    return std::array{&bank.interfaceSounds, &bank.anvilHits, &bank.songs, &bank.fighterSounds, &bank.enemySounds};
}

template <class T>
void Put(std::ostream& out, const T& value) {
    // Writes the value in the machine's own byte order, so callers cast to a fixed-width type
    // first to pin the size of the field.
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}
template <class T>
bool Take(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

}  // namespace

std::string DefaultSoundCacheFolder() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return std::string(cache) + "/anvilheart";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/anvilheart";
    return "";
}

uint64_t SoundRecipeHash(uint32_t seed) {
    Fnv fnv;
    fnv.Value(kRecipeVersion);
    fnv.Value(seed);
    // Each field that shapes a song has to be fed in here. One left out could change without
    // changing the hash, and the old samples would still be loaded.
    for (const SongStyle& style : BackgroundSongStyles()) {
        fnv.Text(style.name);
        fnv.Value(style.tonicMidi);
        fnv.Value(style.minor);
        fnv.Value(style.beatsPerMinute);
        fnv.Value(style.verseChords);
        fnv.Value(style.bridgeChords);
        fnv.Value(style.lead);
        fnv.Value(style.groove);
    }
    return fnv.Hash();
}

std::string SoundCachePath(const std::string& folder, uint32_t seed) {
    char name[40];
    // Seven characters, sixteen zero-padded hex digits and ".bin" make 27, plus the terminator,
    // which fits the buffer of 40. RemoveStaleSoundCaches relies on this prefix and ending.
    std::snprintf(name, sizeof name, "sounds-%016llx.bin", static_cast<unsigned long long>(SoundRecipeHash(seed)));
    return folder + "/" + name;
}

void WriteSoundCache(const SoundBank& bank, uint64_t hash, const std::string& path) {
    std::vector<CachedClip> clips;
    const auto groups = Groups(bank);
    // The clips only view the bank's samples, so the bank must hold them in memory. A clip with
    // none would be stored with length 0, which ReadSoundCache refuses.
    for (size_t g = 0; g < groups.size(); ++g)
        for (const AudioClip& clip : *groups[g])
            clips.push_back({static_cast<SoundGroup>(g), clip.name, clip.sampleRate, clip.samples});
    WriteSoundCache(clips, hash, path);
}

void WriteSoundCache(std::span<const CachedClip> clips, uint64_t hash, const std::string& path) {
    std::vector<SoundCacheWriter::Entry> layout;
    for (const CachedClip& clip : clips) layout.push_back({clip.group, clip.name, clip.sampleRate, clip.samples.size()});
    SoundCacheWriter writer(std::move(layout), hash, path);
    for (size_t i = 0; i < clips.size(); ++i) writer.Write(i, clips[i].samples);
    writer.Finish();
}

SoundCacheWriter::SoundCacheWriter(std::vector<Entry> layout, uint64_t hash, std::string path)
    : layout_(std::move(layout)), path_(std::move(path)) {
    std::error_code ec;
    // An error here is not checked, since a folder that could not be made shows up when the file
    // is opened below.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    // Written aside and renamed, so a reader never sees half a file.
    partial_ = path_ + ".part-" + std::to_string(getpid());
    current_ = partial_;
    out_ = std::make_unique<std::ofstream>(partial_, std::ios::binary | std::ios::trunc);
    if (!*out_) throw std::runtime_error("cannot write the sound cache " + partial_ + ": " + std::strerror(errno));
    std::ofstream& out = *out_;
    out.write(kMagic.data(), kMagic.size());
    Put(out, hash);
    Put(out, static_cast<uint32_t>(layout_.size()));
    for (const Entry& clip : layout_) {
        Put(out, static_cast<uint8_t>(clip.group));
        Put(out, static_cast<uint32_t>(clip.name.size()));
        out.write(clip.name.data(), static_cast<std::streamsize>(clip.name.size()));
        Put(out, static_cast<int32_t>(clip.sampleRate));
        Put(out, static_cast<uint64_t>(clip.sampleCount));
    }
    // Sample data starts right after the last header. With two clips named by 5 letters, the
    // headers end at 20 + 22 + 22 = 64; if the first has 100 samples, the second starts at 64 +
    // 400 = 464.
    std::streamoff offset = out.tellp();
    for (const Entry& clip : layout_) {
        offsets_.push_back(offset);
        offset += static_cast<std::streamoff>(clip.sampleCount * sizeof(float));
    }
    if (!out.flush()) throw std::runtime_error("cannot write the sound cache " + partial_ + " (disk full?)");
}

SoundCacheWriter::~SoundCacheWriter() {
    out_.reset();
    std::error_code ec;
    // Finish changes current_ only after a successful rename, so a failed or abandoned write is
    // cleaned up here.
    if (current_ == partial_) std::filesystem::remove(partial_, ec);
}

void SoundCacheWriter::Write(size_t index, std::span<const float> samples) {
    // After Finish there is no stream, so a late write throws too.
    if (index >= layout_.size() || samples.size() != layout_[index].sampleCount || !out_)
        throw std::runtime_error("sound '" + (index < layout_.size() ? layout_[index].name : std::string("?")) +
                                 "' does not fit its place in the sound cache " + partial_);
    // Clips may arrive in any order, as each has its fixed place.
    out_->seekp(offsets_[index]);
    out_->write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size_bytes()));
    // Read opens the file separately and would miss anything still in this stream's buffer.
    if (!out_->flush()) throw std::runtime_error("cannot write the sound cache " + partial_ + " (disk full?)");
}

std::vector<float> SoundCacheWriter::Read(size_t index) const {
    if (index >= layout_.size()) return {};
    std::vector<float> read(layout_[index].sampleCount);
    std::ifstream file(current_, std::ios::binary);
    if (!file.seekg(offsets_[index]) ||
        !file.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size() * sizeof(float))))
        read.clear();
    return read;
}

void SoundCacheWriter::Finish() {
    // A second call does nothing. Every clip must have been written before the first, as that is
    // not checked here.
    if (!out_) return;
    out_->close();
    const bool closed = !out_->fail();
    out_.reset();
    std::error_code ec;
    if (!closed) throw std::runtime_error("cannot write the sound cache " + partial_ + " (disk full?)");
    std::filesystem::rename(partial_, path_, ec);
    if (ec) throw std::runtime_error("cannot put the sound cache in place at " + path_ + ": " + ec.message());
    current_ = path_;
}

std::optional<SoundBank> ReadSoundCache(uint64_t hash, const std::string& path, bool samples) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<char, 8> magic{};
    uint64_t storedHash = 0;
    uint32_t count = 0;
    // The limits on count, name length and sample count are tested before anything is allocated
    // from them, and keep the byte total below far within 64 bits.
    if (!in.read(magic.data(), magic.size()) || magic != kMagic || !Take(in, storedHash) || storedHash != hash ||
        !Take(in, count) || count > 1000)
        return std::nullopt;
    SoundBank bank;
    auto groups = Groups(bank);
    // Indices rather than pointers, because a later push_back may move the clips already in a
    // group.
    std::vector<std::pair<size_t, size_t>> clips;  // (group, index) in file order
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t group = 0;
        uint32_t nameLength = 0;
        int32_t rate = 0;
        uint64_t sampleCount = 0;
        if (!Take(in, group) || group >= groups.size() || !Take(in, nameLength) || nameLength > 256) return std::nullopt;
        AudioClip clip;
        clip.name.resize(nameLength);
        if (!in.read(clip.name.data(), nameLength) || !Take(in, rate) || !Take(in, sampleCount) || rate <= 0 ||
            sampleCount == 0 || sampleCount > (1ull << 28))
            return std::nullopt;
        clip.sampleRate = rate;
        clip.absentSamples = static_cast<size_t>(sampleCount);
        groups[group]->push_back(std::move(clip));
        clips.emplace_back(group, groups[group]->size() - 1);
    }
    // The file must be whole even when its samples are not wanted.
    const std::streamoff dataStart = in.tellg();
    std::streamoff dataBytes = 0;
    for (auto [g, i] : clips) dataBytes += static_cast<std::streamoff>((*groups[g])[i].absentSamples * sizeof(float));
    in.seekg(0, std::ios::end);
    // Trailing bytes are refused as well as missing ones.
    if (in.tellg() != dataStart + dataBytes) return std::nullopt;
    if (!samples) {
        std::streamoff offset = dataStart;
        for (auto [g, i] : clips) {
            AudioClip& clip = (*groups[g])[i];
            const size_t count = clip.absentSamples;
            // Captures its own copy of the path and opens the file at each call, so it depends on
            // neither this stream nor the bank. If the file has gone by then, the result is empty.
            clip.readSamples = [path, offset, count]() {
                std::vector<float> read(count);
                std::ifstream file(path, std::ios::binary);
                if (!file.seekg(offset) ||
                    !file.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(count * sizeof(float))))
                    read.clear();
                return read;
            };
            offset += static_cast<std::streamoff>(count * sizeof(float));
        }
        return bank;
    }
    // The size check left the position at the end of the file.
    in.seekg(dataStart);
    for (auto [g, i] : clips) {
        AudioClip& clip = (*groups[g])[i];
        clip.samples.resize(clip.absentSamples);
        if (!in.read(reinterpret_cast<char*>(clip.samples.data()),
                     static_cast<std::streamsize>(clip.samples.size() * sizeof(float))))
            return std::nullopt;
        clip.absentSamples = 0;
    }
    return bank;
}

namespace {

bool ProcessIsGone(const std::string& pidText) {
    if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos) return false;
    const long pid = std::strtol(pidText.c_str(), nullptr, 10);
    // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves it gone; a
    // refusal for lack of permission means it exists.
    return pid > 0 && pid != getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

void RemoveStaleSoundCaches(const std::string& folder, const std::string& keep) {
    std::error_code ec;
    const std::string kept = std::filesystem::path(keep).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("sounds-") || name == kept) continue;
        const size_t part = name.find(".bin.part-");
        // For "sounds-<hash>.bin.part-4321" the text after the marker is "4321", and the file goes
        // only if that process has ended. A finished file under any name but the kept one goes at
        // once.
        const bool stale = part == std::string::npos ? name.ends_with(".bin")
                                                     : ProcessIsGone(name.substr(part + std::strlen(".bin.part-")));
        if (stale) std::filesystem::remove(entry.path(), ec);
    }
}

PreparedSounds PrepareSounds(const SoundNeeds& needs) {
    PreparedSounds prepared;
    const uint64_t hash = SoundRecipeHash(needs.seed);
    const std::string path = needs.cacheFolder.empty() ? std::string() : SoundCachePath(needs.cacheFolder, needs.seed);
    if (!path.empty()) {
        RemoveStaleSoundCaches(needs.cacheFolder, path);
        // Asks for lengths only, even when samples are wanted, as each clip can then load its own.
        if (std::optional<SoundBank> cached = ReadSoundCache(hash, path, false)) {
            prepared.bank = std::move(*cached);
            return prepared;
        }
    }
    prepared.bank = MeasureSoundBank(needs.seed);
    prepared.synthesised = true;
    if (needs.samples) {
        const uint32_t seed = needs.seed;
        // The seed is copied into the function because the worker can outlive the caller's needs.
        // With no cache folder, the path passed on is empty.
        prepared.worker = std::make_unique<SoundWorker>(
            prepared.bank, [seed](SoundKey key) { return SynthesiseSound(key, seed); }, hash, path);
    }
    return prepared;
}

}  // namespace anvil::game
