#include "game/presentation/SoundWorker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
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
    std::shared_ptr<const std::vector<float>> samples;  // made, and not in the cache file
    bool inFile = false;                                // made, and in the cache file
    bool failed = false;
    bool wanted = false;  // a play asked for it before it was made
};

bool Settled(const Slot& slot) { return slot.samples || slot.inFile || slot.failed; }

}  // namespace

struct SoundWorker::Shared {
    std::mutex mutex;
    std::vector<Slot> slots;  // SoundKeys order
    std::vector<std::string> notes;
    // The cache file being written, clip by clip, so that made clips need not
    // be held; none without a cache folder, or once writing it failed.
    std::unique_ptr<SoundCacheWriter> file;
    bool begun = false;  // asked for a clip, or told to begin
    std::condition_variable_any woken;

    void Begin() {
        {
            std::lock_guard lock(mutex);
            begun = true;
        }
        woken.notify_all();
    }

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

// Gives up the cache file: what it holds is read back into memory first, then
// the file is removed. Under the lock.
void BackToMemory(Shared& shared) {
    if (!shared.file) return;
    for (size_t i = 0; i < shared.slots.size(); ++i) {
        Slot& slot = shared.slots[i];
        if (!slot.inFile) continue;
        std::vector<float> read = shared.file->Read(i);
        slot.inFile = false;
        if (read.size() == slot.measured) slot.samples = std::make_shared<const std::vector<float>>(std::move(read));
        else slot.failed = true;
    }
    shared.file.reset();
}

void StartFile(Shared& shared, uint64_t hash, const std::string& path) {
    std::vector<SoundCacheWriter::Entry> layout;
    {
        std::lock_guard lock(shared.mutex);
        for (const Slot& slot : shared.slots) layout.push_back({slot.key.group, slot.name, slot.sampleRate, slot.measured});
    }
    try {
        auto file = std::make_unique<SoundCacheWriter>(std::move(layout), hash, path);
        std::lock_guard lock(shared.mutex);
        shared.file = std::move(file);
    } catch (const std::exception& e) {
        shared.Note(std::string("Sounds are made at every start: ") + e.what());
    }
}

void MakeOne(Shared& shared, size_t index, const SoundWorker::Maker& make) {
    SoundKey key;
    size_t measured = 0;
    SoundCacheWriter* file = nullptr;
    {
        std::lock_guard lock(shared.mutex);
        key = shared.slots[index].key;
        measured = shared.slots[index].measured;
        file = shared.file.get();  // only this thread replaces it
    }
    std::vector<float> made;
    bool ok = false;
    bool written = false;
    std::string problem;
    try {
        AudioClip clip = make(key);
        ok = clip.samples.size() == measured;
        if (ok) made = std::move(clip.samples);
        else
            problem = "Sound '" + clip.name + "' came out " + std::to_string(clip.samples.size()) +
                      " samples long, not the " + std::to_string(measured) + " its recipe gives; it stays silent.";
    } catch (const std::exception& e) {
        problem = std::string("A sound could not be made; it stays silent: ") + e.what();
    }
    if (ok && file) {
        try {
            file->Write(index, made);
            written = true;
        } catch (const std::exception& e) {
            shared.Note(std::string("Sounds are made at every start: ") + e.what());
        }
    }
    std::lock_guard lock(shared.mutex);
    Slot& slot = shared.slots[index];
    if (file && !written) BackToMemory(shared);
    slot.inFile = written;
    if (ok && !written) slot.samples = std::make_shared<const std::vector<float>>(std::move(made));
    slot.failed = !ok;
    if (!problem.empty()) shared.notes.push_back(std::move(problem));
}

// Puts the cache file in place once every clip is in it; else gives it up.
void Finish(Shared& shared) {
    std::lock_guard lock(shared.mutex);
    if (!shared.file) return;
    const bool whole = std::all_of(shared.slots.begin(), shared.slots.end(), [](const Slot& s) { return s.inFile; });
    if (whole) {
        try {
            shared.file->Finish();
            return;
        } catch (const std::exception& e) {
            shared.notes.push_back(std::string("Sounds are made at every start: ") + e.what());
        }
    }
    BackToMemory(shared);
}

void Run(std::stop_token stop, std::shared_ptr<Shared> shared, SoundWorker::Maker make, uint64_t hash,
         std::string path) {
    // Below the game's own threads (and the graphics driver's), so that the
    // first frames come first; where the system refuses, it only runs at theirs.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    {
        std::unique_lock lock(shared->mutex);
        if (!shared->woken.wait(lock, stop, [&shared] { return shared->begun; })) return;
    }
    if (!path.empty()) StartFile(*shared, hash, path);
    while (!stop.stop_requested()) {
        const std::optional<size_t> next = shared->Next();
        if (!next) break;
        MakeOne(*shared, *next, make);
    }
    Finish(*shared);
}

}  // namespace

SoundWorker::SoundWorker(SoundBank& bank, Maker make, uint64_t hash, std::string cachePath)
    : shared_(std::make_shared<Shared>()) {
    for (SoundKey key : SoundKeys()) {
        AudioClip& clip = ClipsOf(bank, key.group).at(static_cast<size_t>(key.index));
        const size_t index = shared_->slots.size();
        shared_->slots.push_back({key, clip.name, clip.sampleRate, clip.SampleCount(), {}, {}, false, false});
        clip.awaitSamples = [shared = shared_, index] {
            {
                std::lock_guard lock(shared->mutex);
                Slot& slot = shared->slots[index];
                if (Settled(slot)) return false;
                slot.wanted = true;
                if (shared->begun) return true;
            }
            shared->Begin();
            return true;
        };
        clip.readSamples = [shared = shared_, index]() -> std::vector<float> {
            std::shared_ptr<const std::vector<float>> samples;
            {
                // Read under the lock, so that the file is not put in place or given up meanwhile.
                std::lock_guard lock(shared->mutex);
                const Slot& slot = shared->slots[index];
                if (slot.inFile && shared->file) return shared->file->Read(index);
                samples = slot.samples;
            }
            return samples ? *samples : std::vector<float>();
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

void SoundWorker::Begin() { shared_->Begin(); }

void SoundWorker::Wait() {
    Begin();
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> SoundWorker::TakeNotes() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->notes, {});
}

}  // namespace anvil::game
