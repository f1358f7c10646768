#pragma once
// The components one phase of the frame calls, in creation order. The scene
// keeps in it only those that can take the call (OnEnable ran, the first frame
// is done), so a frame walks past nothing that is off or inactive. Components
// join and leave as that changes, also while the list is being run.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace anvil {

class Component;

class CallList {
public:
    void Join(uint64_t order, Component* component) {
        auto at = std::lower_bound(entries_.begin(), entries_.end(), order, Before);
        entries_.insert(at, {order, component});
        ++edits_;
    }
    void Leave(uint64_t order) {
        auto at = std::lower_bound(entries_.begin(), entries_.end(), order, Before);
        if (at == entries_.end() || at->order != order) return;
        entries_.erase(at);
        ++edits_;
    }
    void Clear() {
        entries_.clear();
        ++edits_;
    }
    size_t Size() const { return entries_.size(); }

    // Calls `call(component)` on each member whose creation order is below
    // `limit`, in creation order. One that joins behind the component being
    // called is called in this run; one that leaves before its turn is not.
    template <class F>
    void Run(uint64_t limit, F&& call) {
        size_t i = 0;
        size_t end = Below(limit);
        while (i < end) {
            const Entry entry = entries_[i];
            // The component's own line is what the call reads first; ask for
            // the one a few turns on while this one runs.
            if (i + kAhead < end) __builtin_prefetch(entries_[i + kAhead].component);
            const uint64_t edits = edits_;
            call(*entry.component);
            if (edits_ == edits) {
                ++i;
                continue;
            }
            i = static_cast<size_t>(std::upper_bound(entries_.begin(), entries_.end(), entry.order, After) -
                                    entries_.begin());
            end = Below(limit);
        }
    }

private:
    struct Entry {
        uint64_t order;
        Component* component;
    };
    static bool Before(const Entry& e, uint64_t order) { return e.order < order; }
    static bool After(uint64_t order, const Entry& e) { return order < e.order; }
    size_t Below(uint64_t limit) const {
        return static_cast<size_t>(std::lower_bound(entries_.begin(), entries_.end(), limit, Before) - entries_.begin());
    }
    static constexpr size_t kAhead = 2;

    std::vector<Entry> entries_;
    uint64_t edits_ = 0;
};

}  // namespace anvil
