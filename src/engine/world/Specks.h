#pragma once
// Specks in flight (position, velocity, age), kept a field at a time: every
// x position, then every y, and so on, so one step moves four specks at once.
// A step ages the specks at once; their motion is worked out when a position
// is next read (or a speck added), from the steps kept until then, so specks
// nothing draws cost little more than their ages.
#include <cstddef>
#include <vector>

#include "engine/Math.h"

namespace anvil {

class Specks {
public:
    size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    Vec3 Position(size_t i) const {
        if (!owedMoves_.empty()) Move();
        return {At(kPx, i), At(kPy, i), At(kPz, i)};
    }
    float Age(size_t i) const { return At(kAge, i); }

    // Room for `more` specks beyond those in flight.
    void Reserve(size_t more);
    void Add(Vec3 position, Vec3 velocity, float age);
    // Velocity falls by gravity * dt, position moves by the new velocity * dt,
    // age grows by dt; then the specks aged `lifetime` or more go, the others
    // keeping their order. Each speck's sums are those of one float, to the bit.
    void Step(float dt, float gravity, float lifetime);

private:
    enum Field : size_t { kPx, kPy, kPz, kVx, kVy, kVz, kAge, kFields };
    float At(Field f, size_t i) const { return data_[f * room_ + i]; }
    float* Run(Field f) { return data_.data() + f * room_; }
    void Regrow(size_t room);
    void DropEnded(float lifetime);
    // Lays the owed moves on every speck, in the order they were stepped.
    void Move() const;

    // kFields runs of room_ floats. Slots past the last speck are stepped with
    // the others but never read; their age, minus infinity, never ends.
    // Positions and velocities lag the ages by owedMoves_.
    mutable std::vector<float> data_;
    struct OwedMove {
        float dt, fall;  // fall: gravity * dt
    };
    mutable std::vector<OwedMove> owedMoves_;
    size_t count_ = 0;
    size_t room_ = 0;  // a multiple of four
};

}  // namespace anvil
