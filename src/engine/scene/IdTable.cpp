/*
 * Finds ids by linear probing from a hashed home slot up to the first free one, which works
 * because Insert keeps the array at most half full and Erase closes the gap it leaves.
 */
#include "engine/scene/IdTable.h"

#include <algorithm>
#include <utility>

namespace anvil {

void IdTable::Insert(uint64_t id, GameObject* object) {
    if (id == 0) return;
    // With 64 slots the 33rd entry grows the table, as 33 * 2 is over 64.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    for (size_t at = Home(id);; at = (at + 1) & Mask()) {
        Slot& slot = slots_[at];
        if (slot.id == id) {
            slot.object = object;
            return;
        }
        if (slot.id == 0) {
            slot = {id, object};
            ++count_;
            return;
        }
    }
}

void IdTable::Erase(uint64_t id) {
    if (slots_.empty() || id == 0) return;
    size_t hole = Home(id);
    while (slots_[hole].id != id) {
        if (slots_[hole].id == 0) return;
        hole = (hole + 1) & Mask();
    }
    // Entries after the hole that probed past it move back into it, so every
    // search still meets its id before a free slot.
    for (size_t at = (hole + 1) & Mask(); slots_[at].id != 0; at = (at + 1) & Mask()) {
        const size_t home = Home(slots_[at].id);
        // With the hole at 6, an entry at 7 whose home is 5 moves (2 >= 1); one whose home is 7
        // stays (0 < 1).
        if (((at - home) & Mask()) >= ((at - hole) & Mask())) {
            slots_[hole] = slots_[at];
            hole = at;
        }
    }
    slots_[hole] = {};
    --count_;
}

void IdTable::Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
}

void IdTable::Grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<size_t>(64, slots_.size() * 2)));
    shift_ = 64;
    // 64 slots take six halvings: shift_ becomes 58 and Home keeps the top six bits.
    for (size_t size = slots_.size(); size > 1; size >>= 1) --shift_;
    count_ = 0;
    for (const Slot& slot : old)
        if (slot.id != 0) Insert(slot.id, slot.object);
}

}  // namespace anvil
