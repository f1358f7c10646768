#include "engine/scene/IdTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace anvil::testing {
namespace {

GameObject* Fake(uint64_t n) { return reinterpret_cast<GameObject*>(static_cast<uintptr_t>(n * 16)); }

// Holds every id the reference holds, at the same object, and nothing else
// among the ids up to `highest`.
void ExpectSame(const IdTable& table, const std::map<uint64_t, GameObject*>& reference, uint64_t highest,
                const std::string& where) {
    ASSERT_EQ(table.Size(), reference.size()) << where;
    for (uint64_t id = 0; id <= highest + 1; ++id) {
        auto it = reference.find(id);
        ASSERT_EQ(table.Find(id), it == reference.end() ? nullptr : it->second) << where << ", id " << id;
    }
}

// The patterns the scene makes: a long-lived block of early ids, short-lived
// ids far above it, whole subtrees (runs of ids) going at once, and a
// restart that empties everything, with the table growing on the way.
TEST(IdTableTest, AgreesWithAMapOverTheScenesPatterns) {
    struct Case {
        std::string name;
        uint64_t keep;       // ids 1..keep stay
        uint64_t churn;      // ids made and dropped above them
        uint64_t runLength;  // ids dropped together
        bool oldestFirst;
    };
    const Case cases[] = {
        {"few objects, one at a time", 3, 200, 1, true},
        {"a scene and its taps", 1500, 5000, 4, true},
        {"subtrees dropped newest first", 700, 3000, 9, false},
        {"growth while churning", 0, 4000, 300, true},
    };
    for (const Case& c : cases) {
        IdTable table;
        std::map<uint64_t, GameObject*> reference;
        uint64_t next = 1;
        for (; next <= c.keep; ++next) {
            table.Insert(next, Fake(next));
            reference[next] = Fake(next);
        }
        std::vector<uint64_t> live;
        while (next <= c.keep + c.churn) {
            for (uint64_t i = 0; i < c.runLength && next <= c.keep + c.churn; ++i, ++next) {
                table.Insert(next, Fake(next));
                reference[next] = Fake(next);
                live.push_back(next);
            }
            // Drop about half of what is churning, a run at a time.
            while (live.size() > c.runLength * 2) {
                for (uint64_t i = 0; i < c.runLength; ++i) {
                    const uint64_t id = c.oldestFirst ? live.front() : live.back();
                    if (c.oldestFirst) live.erase(live.begin());
                    else live.pop_back();
                    table.Erase(id);
                    reference.erase(id);
                }
            }
        }
        ExpectSame(table, reference, next, c.name);
        table.Erase(next + 7);  // never in
        table.Insert(1, Fake(99));  // in when kept, added again when churned away
        reference[1] = Fake(99);
        ExpectSame(table, reference, next, c.name + ", after re-pointing id 1");
        table.Clear();
        reference.clear();
        ExpectSame(table, reference, next, c.name + ", after clearing");
        table.Insert(next, Fake(next));
        EXPECT_EQ(table.Find(next), Fake(next)) << c.name << ", reused after clearing";
    }
}

// Ids made in a row seldom share a home slot; ids from all over the range
// collide as often as chance has it, so probe runs form and are broken up.
TEST(IdTableTest, AgreesWithAMapOverRandomInsertsAndErasesOfScatteredIds) {
    std::mt19937_64 random(7);
    std::vector<uint64_t> pool(3000);
    for (uint64_t& id : pool) id = random() | 1;
    IdTable table;
    std::map<uint64_t, GameObject*> reference;
    for (int step = 0; step < 60000; ++step) {
        const uint64_t id = pool[random() % pool.size()];
        if (random() % 3 == 0) {
            table.Erase(id);
            reference.erase(id);
        } else {
            table.Insert(id, Fake(static_cast<uint64_t>(step)));
            reference[id] = Fake(static_cast<uint64_t>(step));
        }
        if (step % 5000 == 0 || step == 59999) {
            ASSERT_EQ(table.Size(), reference.size()) << "step " << step;
            for (uint64_t id : pool) {
                auto it = reference.find(id);
                ASSERT_EQ(table.Find(id), it == reference.end() ? nullptr : it->second) << "step " << step;
            }
        }
    }
}

TEST(IdTableTest, IdZeroIsNeverHeld) {
    IdTable table;
    EXPECT_EQ(table.Find(0), nullptr);
    table.Insert(0, Fake(1));
    table.Erase(0);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Size(), 0u);
}

}  // namespace
}  // namespace anvil::testing
