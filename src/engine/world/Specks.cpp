/*
 * Ages specks at once and puts off their motion. Step queues a move and adds to the ages; Move
 * later replays the queue over positions and velocities, and Add forces that first. Loops run in
 * fours past the last speck, which works because the room is a multiple of four and spare slots
 * hold harmless values.
 */
#include "engine/world/Specks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace anvil {

namespace {
constexpr size_t kLanes = 4;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));
using LaneTests = int32_t __attribute__((vector_size(kLanes * sizeof(int32_t))));
// Adding a finite step to minus infinity leaves it unchanged, so a spare slot cannot raise the
// oldest age in Step.
constexpr float kRestingAge = -std::numeric_limits<float>::infinity();

Lanes Load(const float* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
void Store(float* at, Lanes v) { std::memcpy(at, &v, sizeof v); }
Lanes Spread(float f) { return Lanes{f, f, f, f}; }
}  // namespace

void Specks::Reserve(size_t more) {
    if (count_ + more > room_) Regrow(count_ + more);
}

void Specks::Regrow(size_t wanted) {
    // Rounds up to whole groups of four and at least doubles: 5 wanted with room for 4 gives 8, 17
    // wanted with room for 8 gives 20.
    const size_t room = std::max(wanted + (kLanes - 1), room_ * 2) / kLanes * kLanes;
    std::vector<float> grown(kFields * room, 0.0f);
    for (size_t f = 0; f < kFields; ++f) {
        float* to = grown.data() + f * room;
        std::copy_n(data_.data() + f * room_, count_, to);
        if (f == kAge) std::fill(to + count_, to + room, kRestingAge);
    }
    data_ = std::move(grown);
    room_ = room;
}

void Specks::Add(Vec3 position, Vec3 velocity, float age) {
    if (!owedMoves_.empty()) Move();  // the new speck owes none of them
    if (count_ == room_) Regrow(count_ + 1);
    const float values[kFields] = {position.x, position.y, position.z, velocity.x, velocity.y, velocity.z, age};
    for (size_t f = 0; f < kFields; ++f) data_[f * room_ + count_] = values[f];
    ++count_;
}

void Specks::Step(float dt, float gravity, float lifetime) {
    if (count_ == 0) return;
    owedMoves_.push_back({dt, gravity * dt});
    const Lanes step = Spread(dt);
    float* age = Run(kAge);
    Lanes oldest = Spread(0);
    for (size_t i = 0; i < count_; i += kLanes) {
        const Lanes a = Load(age + i) + step;
        Store(age + i, a);
        oldest = a > oldest ? a : oldest;
    }
    // One test on the four running maxima tells whether a speck has ended, sparing the slower pass
    // on other steps.
    const LaneTests ended = oldest >= Spread(lifetime);
    if ((ended[0] | ended[1] | ended[2] | ended[3]) != 0) DropEnded(lifetime);
}

void Specks::Move() const {
    float* base = data_.data();
    float *px = base + kPx * room_, *py = base + kPy * room_, *pz = base + kPz * room_;
    float *vx = base + kVx * room_, *vy = base + kVy * room_, *vz = base + kVz * room_;
    for (const OwedMove& move : owedMoves_) {
        const Lanes step = Spread(move.dt), fall = Spread(move.fall);
        for (size_t i = 0; i < count_; i += kLanes) {
            // Velocity is updated before position, so each move uses the new fall speed.
            const Lanes ux = Load(vx + i), uy = Load(vy + i) - fall, uz = Load(vz + i);
            Store(vy + i, uy);
            Store(px + i, Load(px + i) + ux * step);
            Store(py + i, Load(py + i) + uy * step);
            Store(pz + i, Load(pz + i) + uz * step);
        }
    }
    owedMoves_.clear();
}

void Specks::DropEnded(float lifetime) {
    const float* age = Run(kAge);
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
        if (age[i] >= lifetime) continue;
        // Positions are copied still lagging; every survivor owes the same moves, so the queue
        // stays valid.
        if (kept != i)
            for (size_t f = 0; f < kFields; ++f) data_[f * room_ + kept] = data_[f * room_ + i];
        ++kept;
    }
    // Vacated slots go back to resting values, or their old ages would keep triggering this pass.
    for (size_t f = 0; f < kFields; ++f) std::fill(Run(Field(f)) + kept, Run(Field(f)) + count_, f == kAge ? kRestingAge : 0.0f);
    count_ = kept;
    if (count_ == 0) owedMoves_.clear();  // nothing left to move
}

}  // namespace anvil
