#include "engine/world/Specks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace anvil::testing {
namespace {

struct Speck {
    Vec3 position, velocity;
    float age;
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Counts on either side of the four-at-a-time steps, specks that end at
// different frames (out of order) and specks added while others fly; their
// positions read every frame, or every few frames of changing lengths (so
// that several steps and endings come between two reads).
TEST(SpecksTest, StepsMatchOneSpeckAtATimeToTheBitAndKeepTheSurvivorsInOrder) {
    const float gravity = 9.8f, lifetime = 0.5f;
    for (auto [count, readEvery] : {std::pair{1u, 1}, {3u, 1}, {4u, 1}, {5u, 1}, {9u, 1}, {17u, 1}, {5u, 6}, {17u, 5}}) {
        SCOPED_TRACE(::testing::Message() << count << " specks, read every " << readEvery << " frames");
        const bool varied = readEvery > 1;
        Specks specks;
        std::vector<Speck> reference;
        auto add = [&](size_t n) {
            const float seed = static_cast<float>(reference.size());
            const Speck s{{seed * 0.1f, 1, -seed}, {0.3f * seed, 2.5f - seed * 0.05f, 1.1f}, (n * 37 % 11) * 0.04f};
            specks.Add(s.position, s.velocity, s.age);
            reference.push_back(s);
        };
        specks.Reserve(count);
        for (size_t n = 0; n < count; ++n) add(n);
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == 7) add(count + 1);  // one joins mid-flight
            const float dt = (varied ? 1.0f + static_cast<float>(frame % 3) * 0.25f : 1.0f) / 60;
            specks.Step(dt, gravity, lifetime);
            for (Speck& s : reference) {
                s.velocity.y -= gravity * dt;
                s.position += s.velocity * dt;
                s.age += dt;
            }
            std::erase_if(reference, [&](const Speck& s) { return s.age >= lifetime; });
            ASSERT_EQ(specks.Size(), reference.size()) << "frame " << frame;
            if (frame % readEvery != readEvery - 1) continue;
            for (size_t i = 0; i < reference.size(); ++i) {
                const Vec3 p = specks.Position(i), q = reference[i].position;
                ASSERT_TRUE(SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(p.z, q.z) &&
                            SameBits(specks.Age(i), reference[i].age))
                    << "frame " << frame << ", speck " << i;
            }
        }
        EXPECT_TRUE(specks.Empty());
        add(0);  // flies again once all have ended
        specks.Step(1.0f / 60, gravity, lifetime);
        EXPECT_EQ(specks.Size(), 1u);
    }
}

}  // namespace
}  // namespace anvil::testing
