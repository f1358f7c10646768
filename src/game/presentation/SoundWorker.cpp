#include "game/presentation/SoundWorker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "game/presentation/SoundCache.h"

namespace anvil::game {

namespace {

struct Slot {
    SoundKey key;
    std::string name;
    int sampleRate = 0;
    size_t measured = 0;
    std::shared_ptr<const std::vector<float>> samples;  // once made; never changed after
    std::function<std::vector<float>()> fromFile;       // once the cache holds them
    bool failed = false;
    bool wanted = false;  // a play asked for it before it was made
};

bool Settled(const Slot& slot) { return slot.samples || slot.fromFile || slot.failed; }

}  // namespace

struct SoundWorker::Shared {
    std::mutex mutex;
    std::vector<Slot> slots;  // SoundKeys order
    std::vector<std::string> notes;

    // The next clip to make, wanted ones first; none when all are settled.
    std::optional<size_t> Next() {
        std::lock_guard lock(mutex);
        std::optional<size_t> next;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (Settled(slots[i])) continue;
            if (slots[i].wanted) return i;
            if (!next) next = i;
        }
        return next;
    }

    void Note(std::string note) {
        std::lock_guard lock(mutex);
        notes.push_back(std::move(note));
    }
};

namespace {

using Shared = SoundWorker::Shared;

void MakeOne(Shared& shared, size_t index, const SoundWorker::Maker& make) {
    SoundKey key;
    size_t measured = 0;
    {
        std::lock_guard lock(shared.mutex);
        key = shared.slots[index].key;
        measured = shared.slots[index].measured;
    }
    std::shared_ptr<const std::vector<float>> made;
    std::string problem;
    try {
        AudioClip clip = make(key);
        if (clip.samples.size() == measured) made = std::make_shared<const std::vector<float>>(std::move(clip.samples));
        else
            problem = "Sound '" + clip.name + "' came out " + std::to_string(clip.samples.size()) +
                      " samples long, not the " + std::to_string(measured) + " its recipe gives; it stays silent.";
    } catch (const std::exception& e) {
        problem = std::string("A sound could not be made; it stays silent: ") + e.what();
    }
    std::lock_guard lock(shared.mutex);
    Slot& slot = shared.slots[index];
    slot.samples = std::move(made);
    slot.failed = !slot.samples;
    if (!problem.empty()) shared.notes.push_back(std::move(problem));
}

// Writes the made clips to the cache, then hands each clip over to the file.
void Keep(Shared& shared, uint64_t hash, const std::string& path) {
    std::vector<std::shared_ptr<const std::vector<float>>> held;
    std::vector<CachedClip> clips;
    {
        std::lock_guard lock(shared.mutex);
        for (const Slot& slot : shared.slots) {
            if (!slot.samples) return;  // one could not be made: no cache to be trusted
            held.push_back(slot.samples);
            clips.push_back({slot.key.group, slot.name, slot.sampleRate, *slot.samples});
        }
    }
    try {
        WriteSoundCache(clips, hash, path);
    } catch (const std::exception& e) {
        shared.Note(std::string("Sounds are made at every start: ") + e.what());
        return;
    }
    std::optional<SoundBank> cached = ReadSoundCache(hash, path, false);
    if (!cached) {
        shared.Note("Sounds are held in memory: the sound cache " + path + " did not read back.");
        return;
    }
    std::lock_guard lock(shared.mutex);
    for (Slot& slot : shared.slots) {
        const std::vector<AudioClip>& group = ClipsOf(*cached, slot.key.group);
        const auto index = static_cast<size_t>(slot.key.index);
        if (index >= group.size() || group[index].name != slot.name) return;
    }
    for (Slot& slot : shared.slots) {
        slot.fromFile = ClipsOf(*cached, slot.key.group)[static_cast<size_t>(slot.key.index)].readSamples;
        slot.samples.reset();
    }
}

void Run(std::stop_token stop, std::shared_ptr<Shared> shared, SoundWorker::Maker make, uint64_t hash,
         std::string path) {
    // Below the game's own threads (and the graphics driver's), so that the
    // first frames come first; where the system refuses, it only runs at theirs.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    while (!stop.stop_requested()) {
        const std::optional<size_t> next = shared->Next();
        if (!next) {
            if (!path.empty()) Keep(*shared, hash, path);
            return;
        }
        MakeOne(*shared, *next, make);
    }
}

}  // namespace

SoundWorker::SoundWorker(SoundBank& bank, Maker make, uint64_t hash, std::string cachePath)
    : shared_(std::make_shared<Shared>()) {
    for (SoundKey key : SoundKeys()) {
        AudioClip& clip = ClipsOf(bank, key.group).at(static_cast<size_t>(key.index));
        const size_t index = shared_->slots.size();
        shared_->slots.push_back({key, clip.name, clip.sampleRate, clip.SampleCount(), {}, {}, false, false});
        clip.awaitSamples = [shared = shared_, index] {
            std::lock_guard lock(shared->mutex);
            Slot& slot = shared->slots[index];
            if (Settled(slot)) return false;
            slot.wanted = true;
            return true;
        };
        clip.readSamples = [shared = shared_, index]() -> std::vector<float> {
            std::shared_ptr<const std::vector<float>> samples;
            std::function<std::vector<float>()> fromFile;
            {
                std::lock_guard lock(shared->mutex);
                samples = shared->slots[index].samples;
                fromFile = shared->slots[index].fromFile;
            }
            if (samples) return *samples;
            if (fromFile) return fromFile();
            return {};
        };
    }
    thread_ = std::jthread(Run, shared_, std::move(make), hash, std::move(cachePath));
}

SoundWorker::~SoundWorker() { Stop(); }

void SoundWorker::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void SoundWorker::Wait() {
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> SoundWorker::TakeNotes() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->notes, {});
}

}  // namespace anvil::game
