/*
 * Checks the engine's triangle filler against SDL's software renderer, pixel by pixel. A Soup
 * builds a list of triangles from a seed; two surfaces of one format and with equal noise then
 * take that list, one through FillOpaqueTriangles and the other through DrawWithSdl, and
 * FirstDifference compares them. As both start from equal noise, a pixel that one side draws and
 * the other leaves shows up. A separate test asks which pixel formats the filler accepts.
 */
#include "engine/render/SoftwareTriangles.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace anvil {
namespace {

constexpr int kWidth = 160, kHeight = 120;

// A surface filled with noise, so that a pixel drawn where it should not be shows.
class NoisySurface {
public:
    // Two surfaces made with the same format and seed hold the same noise, which is what makes
    // them comparable after drawing.
    NoisySurface(Uint32 format, unsigned seed) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
        if (!surface_) throw std::runtime_error(std::string("surface: ") + SDL_GetError());
        std::mt19937 noise(seed);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) Row(y)[x] = static_cast<Uint32>(noise());
    }
    ~NoisySurface() { SDL_FreeSurface(surface_); }
    // The destructor frees the surface, so a copy would free it a second time.
    NoisySurface(const NoisySurface&) = delete;
    NoisySurface& operator=(const NoisySurface&) = delete;

    SDL_Surface& Surface() { return *surface_; }
    // The pitch counts bytes, so the step down y rows is taken on a byte pointer before the cast
    // to whole pixels.
    Uint32* Row(int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch); }

private:
    SDL_Surface* surface_ = nullptr;
};

void DrawWithSdl(SDL_Surface& surface, const SDL_Rect& clip, const std::vector<SDL_Vertex>& vertices) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(&surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RenderSetClipRect(renderer, &clip);
    // With no texture, SDL_RenderGeometry takes this blend mode; NONE writes the colours over the
    // noise instead of mixing them with it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    EXPECT_EQ(SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0), 0)
        << SDL_GetError();
    // SDL may hold drawing calls back in a queue; the flush runs them while the renderer still
    // exists, so that the pixels are there to compare.
    SDL_RenderFlush(renderer);
    SDL_DestroyRenderer(renderer);
}

// Where the two surfaces' pictures first differ, or "" when they are the
// same. The unused byte of a format without alpha is no part of the picture
// (SDL itself leaves it one way or the other).
std::string FirstDifference(NoisySurface& ours, NoisySurface& sdl) {
    const SDL_PixelFormat& f = *ours.Surface().format;
    // RGB888 has no alpha mask, so this is 00ffffff: pixels 12aabbcc and ffaabbcc differ by
    // ed000000, which the mask turns to 0, and they count as the same.
    const Uint32 shown = f.Rmask | f.Gmask | f.Bmask | f.Amask;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((ours.Row(y)[x] ^ sdl.Row(y)[x]) & shown) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d): ours %08x, SDL's %08x", x, y, ours.Row(y)[x], sdl.Row(y)[x]);
                return text;
            }
    return "";
}

// A list of triangles, three vertices each and none shared, grown from one random generator. Each
// draw moves the generator on, so the order of calls in a case is part of what its seed gives.
struct Soup {
    std::vector<SDL_Vertex> vertices;
    std::mt19937 random;

    explicit Soup(unsigned seed) : random(seed) {}
    float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
    SDL_Color Colour() {
        // The standard allows no distribution over a byte type, so ints are drawn and cast. Alpha
        // stays 255 to keep the triangles opaque.
        std::uniform_int_distribution<int> byte(0, 255);
        return {static_cast<Uint8>(byte(random)), static_cast<Uint8>(byte(random)), static_cast<Uint8>(byte(random)), 255};
    }
    // A margin above zero lets corners fall outside the surface: with 40, x runs from -40 to 200
    // on a width of 160.
    SDL_FPoint Anywhere(float margin) { return {Between(-margin, kWidth + margin), Between(-margin, kHeight + margin)}; }
    void Add(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color ca, SDL_Color cb, SDL_Color cc) {
        vertices.push_back({a, ca, {0, 0}});
        vertices.push_back({b, cb, {0, 0}});
        vertices.push_back({c, cc, {0, 0}});
    }
    void AddShaded(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) { Add(a, b, c, Colour(), Colour(), Colour()); }
    void AddFlat(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
        const SDL_Color colour = Colour();
        Add(a, b, c, colour, colour, colour);
    }
    // An upright rectangle as two triangles split along one diagonal or the other.
    void AddRectangle(SDL_FPoint topLeft, SDL_FPoint bottomRight, bool otherDiagonal, bool flat) {
        const SDL_FPoint tr{bottomRight.x, topLeft.y}, bl{topLeft.x, bottomRight.y};
        const SDL_Color one = Colour();
        // Clockwise from the top left. When shaded, only the top right corner gets a colour of its
        // own: split from there to the bottom left, both triangles are shaded, but split the other
        // way the second one is flat.
        const SDL_Color c[4] = {one, flat ? one : Colour(), one, one};
        if (otherDiagonal) {
            Add(tr, bottomRight, bl, c[1], c[2], c[3]);
            Add(bl, topLeft, tr, c[3], c[0], c[1]);
        } else {
            Add(topLeft, tr, bottomRight, c[0], c[1], c[2]);
            Add(topLeft, bottomRight, bl, c[0], c[2], c[3]);
        }
    }
};

struct FillCase {
    const char* name;
    std::function<void(Soup&)> build;
};
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class SoftwareTrianglesTest : public ::testing::TestWithParam<FillCase> {};

// The same vertices give the same bytes as SDL's own software renderer, on
// surfaces with and without an alpha channel and under clips of every kind.
TEST_P(SoftwareTrianglesTest, DrawsTheSamePixelsAsSdl) {
    // In turn: the whole surface, a part inside it, one hanging over the top left, one over the
    // bottom right (150 + 40 is past 160), and one with no width.
    const SDL_Rect clips[] = {{0, 0, kWidth, kHeight}, {17, 9, 61, 70}, {-20, -10, 50, 40}, {150, 100, 40, 40}, {30, 30, 0, 5}};
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            Soup soup(seed);
            GetParam().build(soup);
            for (const SDL_Rect& clip : clips) {
                NoisySurface ours(format, seed), sdl(format, seed);
                FillOpaqueTriangles(ours.Surface(), clip, soup.vertices.data(), soup.vertices.size());
                DrawWithSdl(sdl.Surface(), clip, soup.vertices);
                ASSERT_EQ(FirstDifference(ours, sdl), "")
                    << SDL_GetPixelFormatName(format) << ", seed " << seed << ", clip " << clip.x << "," << clip.y << " "
                    << clip.w << "x" << clip.h;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareTrianglesTest,
    ::testing::Values(
        FillCase{"ShadedAndFlatTrianglesAnywhere",
                 [](Soup& s) {
                     for (int i = 0; i < 120; ++i) {
                         const SDL_FPoint a = s.Anywhere(40), b = s.Anywhere(40), c = s.Anywhere(40);
                         if (i % 2) s.AddShaded(a, b, c);
                         else s.AddFlat(a, b, c);
                     }
                 }},
        FillCase{"SmallAndThinTriangles",
                 [](Soup& s) {
                     for (int i = 0; i < 200; ++i) {
                         const SDL_FPoint a = s.Anywhere(2);
                         const SDL_FPoint b{a.x + s.Between(-3, 3), a.y + s.Between(-3, 3)};
                         // At most 0.8 of a pixel above or below a but up to 40 to the side, which
                         // makes slivers that can slip between rows of pixel centres.
                         const SDL_FPoint c{a.x + s.Between(-40, 40), a.y + s.Between(-0.8f, 0.8f)};
                         s.AddShaded(a, b, c);
                     }
                 }},
        FillCase{"MeshesSharingEdgesAtWholeAndHalfPixels",
                 [](Soup& s) {
                     // With a step of 10.5 the grid lines fall at -5, 5.5, 16 and so on, whole and
                     // half pixels by turns; with 10 they stay whole.
                     const float step = s.Between(0, 1) < 0.5f ? 10.0f : 10.5f;
                     for (float y = -5; y < kHeight; y += step)
                         for (float x = -5; x < kWidth; x += step) {
                             // Only p is moved off the grid, so the edge from q to r is exactly
                             // the same in both triangles of a cell.
                             const SDL_FPoint p{x + s.Between(0, 3), y + s.Between(0, 3)}, q{x + step, y},
                                 r{x, y + step}, t{x + step, y + step};
                             s.AddShaded(p, q, r);
                             s.AddShaded(q, t, r);
                         }
                 }},
        FillCase{"UprightRectanglesOfOneColourOrShaded",
                 [](Soup& s) {
                     for (int i = 0; i < 60; ++i) {
                         const SDL_FPoint a = s.Anywhere(10);
                         const SDL_FPoint b{a.x + s.Between(0.3f, 50), a.y + s.Between(0.3f, 40)};
                         // The two remainders run through all four pairs of diagonal and shading
                         // within six rounds.
                         s.AddRectangle(a, b, i % 3 == 0, i % 2 == 0);
                         if (i % 5 == 0) s.AddFlat(s.Anywhere(0), s.Anywhere(0), s.Anywhere(0));
                     }
                 }},
        FillCase{"DegenerateTriangles",
                 [](Soup& s) {
                     for (int i = 0; i < 60; ++i) {
                         const SDL_FPoint a = s.Anywhere(5), b = s.Anywhere(5);
                         const SDL_FPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
                         s.AddShaded(a, b, middle);  // on one line
                         s.AddFlat(a, a, b);         // two corners at one place
                         s.AddShaded(a, {a.x + 0.4f, a.y}, {a.x, a.y + 0.4f});  // inside one pixel
                     }
                 }}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST(SoftwareTrianglesFormatTest, TakesThirtyTwoBitFormatsOnly) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565,
                          SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_ARGB2101010}) {
        SDL_PixelFormat* f = SDL_AllocFormat(format);
        ASSERT_NE(f, nullptr);
        // ARGB2101010 also takes 32 bits a pixel but must be refused: its colour channels are ten
        // bits wide, not eight.
        const bool expected = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ||
                              format == SDL_PIXELFORMAT_ABGR8888;
        EXPECT_EQ(CanFillTrianglesInto(*f), expected) << SDL_GetPixelFormatName(format);
        SDL_FreeFormat(f);
    }
}

}  // namespace
}  // namespace anvil
