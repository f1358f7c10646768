#pragma once
// Sounds made on a thread of their own, so that the first frame does not wait
// for them. The bank is known by its lengths from the start. Nothing is made
// until a play first asks for a clip (in the window that is after the first
// frame, once the sound device is open; a run without sound output never
// asks) or Begin is called; then each clip's samples are handed over as it is
// made, and a clip a play asks for before then is made next. With a cache folder, each clip goes into the cache file
// as soon as it is made and is read from there, so that the made sounds are
// not held in memory; the file is put in place once every clip is in it.
//
// The clips themselves are never written after the worker is made: what moves
// between the threads is held in one place behind one lock, and a made clip's
// samples are never changed once handed over.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/presentation/SoundBank.h"

namespace anvil::game {

class SoundWorker {
public:
    using Maker = std::function<AudioClip(SoundKey)>;

    // Gives each clip of `bank` (from MeasureSoundBank) its hooks to the samples
    // to come; once begun, makes them in SoundKeys order. `cachePath` "" keeps
    // them in memory only. `make` is called on the worker's thread.
    SoundWorker(SoundBank& bank, Maker make, uint64_t hash, std::string cachePath);
    // Stops after the clip being made; a cache is written only when all were.
    ~SoundWorker();
    SoundWorker(const SoundWorker&) = delete;
    SoundWorker& operator=(const SoundWorker&) = delete;

    // Asks the thread to stop after the clip it is making; Stop also waits for it.
    void RequestStop() { thread_.request_stop(); }
    void Stop();
    // Starts making the clips without waiting for a play to ask.
    void Begin();
    // Begins, and waits until every clip is made and the cache written.
    void Wait();
    // What went wrong (a sound that could not be made, a cache that could not
    // be written), for the log; only from the thread that made the worker.
    std::vector<std::string> TakeNotes();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::jthread thread_;
};

}  // namespace anvil::game
