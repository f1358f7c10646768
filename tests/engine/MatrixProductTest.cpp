// The matrix product must give, to the bit, what summing each element's four
// products from zero in the order k = 0..3 gives: world matrices kept from
// earlier frames are compared byte by byte with freshly made ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Math.h"

namespace anvil::testing {
namespace {

// Compares the engine's matrix multiplication with a plain triple loop that serves as the
// reference. A table pairs matrices picked for rounding, signed zeros, infinity or very small
// values, and one test multiplies each pair both ways and compares the sixteen floats by their
// bytes. The reference starts its sum at zero and adds in index order, so changing either here
// changes what the engine is held to.
Mat4 ByDefinition(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, col);
            r.at(row, col) = sum;
        }
    return r;
}

Mat4 Filled(float first, float step) {
    Mat4 m;
    // The square modulo 7 makes the entries rise and fall unevenly: element 3 of Filled(2, 1) is 2
    // + 9 % 7 - 1.11, which is 2.89.
    for (int i = 0; i < 16; ++i) m.m[i] = first + step * static_cast<float>(i * i % 7) - 0.37f * static_cast<float>(i);
    return m;
}

Mat4 NegativeZeros() {
    Mat4 m;
    // Times a positive entry these give -0. Added to a starting +0 that becomes +0, whereas a sum
    // begun with the first product would stay -0.
    for (float& v : m.m) v = -0.0f;
    return m;
}

TEST(MatrixProduct, MatchesTheElementByElementSumToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    Mat4 withInfinity = Mat4::TRS({1, 2, 3}, Quat::Euler({10, 20, 30}), {1, 1, 1});
    withInfinity.at(0, 3) = inf;
    Mat4 tiny = Filled(1e-30f, 3e-31f);

    const struct {
        const char* what;
        Mat4 a, b;
    } cases[] = {
        {"two turned, scaled and moved transforms", Mat4::TRS({1, -2, 3.5f}, Quat::Euler({15, 40, -70}), {0.5f, 2, 1.25f}),
         Mat4::TRS({-0.25f, 7, 1}, Quat::Euler({-33, 5, 12}), {3, 3, 0.1f})},
        {"a projection after a view", Mat4::Perspective(60, 0.5625f, 0.1f, 100),
         Mat4::TRS({0, 3, -8}, Quat::Euler({20, 0, 0}), {1, 1, 1}).AffineInverse()},
        {"sums whose order shows in the rounding", Filled(1e7f, 0.3f), Filled(-3.1f, 1e-4f)},
        {"products of negative zeros, which a sum from zero turns positive", NegativeZeros(), Filled(2, 1)},
        {"an infinite entry", withInfinity, Filled(-1, 0.5f)},
        {"products below the smallest normal", tiny, tiny},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Mat4 got = c.a * c.b, expected = ByDefinition(c.a, c.b);
        // Bytes are compared because == takes 0 and -0 as equal and a NaN as different from
        // itself.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(std::memcmp(&got.m[i], &expected.m[i], sizeof(float)), 0)
                << "element " << i << ": " << got.m[i] << " against " << expected.m[i];
    }
}

}  // namespace
}  // namespace anvil::testing
