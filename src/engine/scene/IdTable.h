#pragma once
// The scene's objects by id, in one flat array: an insert or an erase touches
// no heap once the array has room, unlike a node per entry. Ids are never 0.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace anvil {

class GameObject;

class IdTable {
public:
    GameObject* Find(uint64_t id) const {
        if (slots_.empty() || id == 0) return nullptr;
        for (size_t at = Home(id);; at = (at + 1) & Mask()) {
            const Slot& slot = slots_[at];
            if (slot.id == id) return slot.object;
            if (slot.id == 0) return nullptr;
        }
    }
    // Adds `id`, or points it at `object` when it is already in.
    void Insert(uint64_t id, GameObject* object);
    // Does nothing for an id that is not in.
    void Erase(uint64_t id);
    // Empties the table and keeps its room.
    void Clear();
    size_t Size() const { return count_; }

private:
    struct Slot {
        uint64_t id = 0;  // 0: free
        GameObject* object = nullptr;
    };
    size_t Mask() const { return slots_.size() - 1; }
    // Fibonacci hashing: ids made in a row spread over the whole table, so a
    // run of new ids does not land on the block the scene's first ids hold.
    size_t Home(uint64_t id) const { return static_cast<size_t>((id * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow();

    std::vector<Slot> slots_;  // a power of two long, at most half full
    size_t count_ = 0;
    unsigned shift_ = 64;
};

}  // namespace anvil
