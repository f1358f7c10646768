/*
 * Builds the icons as lists of flat coloured shapes and keeps them by name for lookup. Coordinates
 * lie in a unit square with y growing downward, so a sword's tip has a smaller y than its grip.
 * Shapes are listed from back to front, and shading is done by laying a darker or lighter shape
 * over part of an earlier one. A new icon needs its own function, a name of its own and an entry
 * in the constructor's list.
 */
#include "game/presentation/Pictures.h"

#include <cmath>
#include <numbers>

namespace anvil::game {

namespace {

constexpr Color kSteel{0.78f, 0.82f, 0.88f, 1};
constexpr Color kSteelDark{0.52f, 0.56f, 0.64f, 1};
constexpr Color kGold{0.98f, 0.78f, 0.22f, 1};
constexpr Color kGoldDark{0.80f, 0.55f, 0.12f, 1};
constexpr Color kWood{0.55f, 0.34f, 0.18f, 1};
constexpr Color kWoodDark{0.38f, 0.22f, 0.11f, 1};
constexpr Color kLeather{0.60f, 0.40f, 0.24f, 1};
constexpr Color kRed{0.80f, 0.18f, 0.16f, 1};

// The points must follow the outline in order around the shape, as each one is joined to the next.
PictureShape Poly(std::vector<Vec2> points, Color color) {
    PictureShape s;
    s.kind = PictureShape::Polygon;
    s.points = std::move(points);
    s.color = color;
    return s;
}

PictureShape Circle(Vec2 centre, float radius, Color color) {
    PictureShape s;
    s.kind = PictureShape::Circle;
    s.centre = centre;
    s.radius = radius;
    s.color = color;
    return s;
}

// Starts from a circle, so only the kind and the thickness differ.
PictureShape Ring(Vec2 centre, float radius, float thickness, Color color) {
    PictureShape s = Circle(centre, radius, color);
    s.kind = PictureShape::Ring;
    s.thickness = thickness;
    return s;
}

// Takes two opposite corners and walks round the edge. Swapping the last two points would make the
// outline cross itself.
PictureShape Rect(float x0, float y0, float x1, float y1, Color color) {
    return Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color);
}

Picture Sword(float length) {
    // Only the tip moves with the length, since the guard, grip and pommel are fixed. A length of
    // 0.78 puts the tip at 0.11 and 0.62 puts it at 0.19, while the blade ends at 0.66 in both.
    // Lengths above 1 would push the tip out of the square.
    float tip = 0.5f - length * 0.5f;
    // The light polygon is the whole blade; the dark one covers its right half and shares the tip
    // and shoulder points, so the two must change together.
    return {"sword",
            {Poly({{0.5f, tip}, {0.56f, tip + 0.08f}, {0.56f, 0.66f}, {0.44f, 0.66f}, {0.44f, tip + 0.08f}}, kSteel),
             Poly({{0.5f, tip}, {0.56f, tip + 0.08f}, {0.56f, 0.66f}, {0.5f, 0.66f}}, kSteelDark),
             Rect(0.30f, 0.66f, 0.70f, 0.72f, kGold), Rect(0.46f, 0.72f, 0.54f, 0.88f, kWoodDark),
             Circle({0.5f, 0.91f}, 0.045f, kGold)}};
}

Picture Axe() {
    // The dark triangle reuses the three outer points of the blade, so moving the cutting edge
    // means editing both polygons.
    return {"axe",
            {Rect(0.46f, 0.12f, 0.54f, 0.92f, kWood),
             Poly({{0.54f, 0.16f}, {0.84f, 0.08f}, {0.90f, 0.30f}, {0.84f, 0.50f}, {0.54f, 0.42f}}, kSteel),
             Poly({{0.84f, 0.08f}, {0.90f, 0.30f}, {0.84f, 0.50f}}, kSteelDark),
             Poly({{0.46f, 0.18f}, {0.28f, 0.22f}, {0.28f, 0.36f}, {0.46f, 0.40f}}, kSteelDark)}};
}

Picture Hammer() {
    return {"hammer",
            {Rect(0.46f, 0.30f, 0.54f, 0.92f, kWood), Rect(0.22f, 0.12f, 0.78f, 0.34f, kSteelDark),
             Rect(0.22f, 0.12f, 0.78f, 0.20f, kSteel)}};
}

Picture Shield() {
    // The red face is the wooden outline drawn smaller, which leaves the wood showing as a rim.
    return {"shield",
            {Poly({{0.5f, 0.08f}, {0.86f, 0.20f}, {0.82f, 0.56f}, {0.5f, 0.92f}, {0.18f, 0.56f}, {0.14f, 0.20f}}, kWood),
             Poly({{0.5f, 0.16f}, {0.78f, 0.25f}, {0.75f, 0.54f}, {0.5f, 0.82f}, {0.25f, 0.54f}, {0.22f, 0.25f}}, kRed),
             Rect(0.46f, 0.16f, 0.54f, 0.80f, kGold), Rect(0.24f, 0.40f, 0.76f, 0.47f, kGold)}};
}

Picture Helmet() {
    // The outline climbs the left side, crosses the crown and comes down the right, then turns
    // inward to leave an opening from x 0.38 to 0.62 below y 0.56. The upright strip ends where
    // that opening begins, while the last band runs across it.
    return {"helmet",
            {Poly({{0.18f, 0.62f}, {0.20f, 0.36f}, {0.32f, 0.18f}, {0.5f, 0.12f}, {0.68f, 0.18f}, {0.80f, 0.36f},
                   {0.82f, 0.62f}, {0.82f, 0.84f}, {0.62f, 0.84f}, {0.62f, 0.56f}, {0.38f, 0.56f}, {0.38f, 0.84f},
                   {0.18f, 0.84f}},
                  kSteel),
             Rect(0.47f, 0.12f, 0.53f, 0.56f, kSteelDark), Rect(0.18f, 0.60f, 0.82f, 0.65f, kSteelDark)}};
}

Picture Armour() {
    // The points mirror each other about x 0.5, such as 0.30 with 0.70 and 0.10 with 0.90, so a
    // change on one side needs its partner changed too.
    return {"armour",
            {Poly({{0.30f, 0.12f}, {0.42f, 0.18f}, {0.58f, 0.18f}, {0.70f, 0.12f}, {0.90f, 0.26f}, {0.80f, 0.44f},
                   {0.72f, 0.40f}, {0.72f, 0.88f}, {0.28f, 0.88f}, {0.28f, 0.40f}, {0.20f, 0.44f}, {0.10f, 0.26f}},
                  kSteel),
             Rect(0.28f, 0.56f, 0.72f, 0.62f, kSteelDark), Rect(0.47f, 0.20f, 0.53f, 0.86f, kSteelDark)}};
}

Picture Dagger() {
    Picture p = Sword(0.62f);
    // The name is the key in the book. Left as it was, this picture would replace the long sword
    // there.
    p.name = "dagger";
    return p;
}

Picture Horseshoe() {
    // A U: the outer arc over the top, down the outer legs, back up the inner ones.
    std::vector<Vec2> outline;
    const Vec2 c{0.5f, 0.46f};
    // Twelve steps over half a turn are 15 degrees each and give 13 points per arc, as both ends
    // are included.
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
        // From pi to two pi the sine is zero or negative, which is upward here. The outer arc thus
        // runs from (0.14, 0.46) over (0.50, 0.10) to (0.86, 0.46).
        float a = std::numbers::pi_v<float> * (1.0f + static_cast<float>(i) / kSteps);
        outline.push_back({c.x + 0.36f * std::cos(a), c.y + 0.36f * std::sin(a)});
    }
    // The x values of the legs are the centre plus or minus the radii: 0.5 + 0.36 and 0.5 + 0.20
    // here, 0.5 - 0.20 and 0.5 - 0.36 below. A new radius needs new legs, or the sides will slant.
    outline.push_back({0.86f, 0.88f});
    outline.push_back({0.70f, 0.88f});
    // Counting down runs the inner arc from right to left, so the outline carries on from the
    // right leg without crossing itself.
    for (int i = kSteps; i >= 0; --i) {
        float a = std::numbers::pi_v<float> * (1.0f + static_cast<float>(i) / kSteps);
        outline.push_back({c.x + 0.20f * std::cos(a), c.y + 0.20f * std::sin(a)});
    }
    outline.push_back({0.30f, 0.88f});
    outline.push_back({0.14f, 0.88f});
    return {"horseshoe", {Poly(std::move(outline), kSteelDark)}};
}

Picture Crown() {
    // The three gold circles sit 0.02 above the outline's points at x 0.12, 0.5 and 0.88, so they
    // have to move with them.
    return {"crown",
            {Poly({{0.12f, 0.78f}, {0.12f, 0.30f}, {0.32f, 0.52f}, {0.5f, 0.20f}, {0.68f, 0.52f}, {0.88f, 0.30f},
                   {0.88f, 0.78f}},
                  kGold),
             Rect(0.12f, 0.70f, 0.88f, 0.80f, kGoldDark), Circle({0.5f, 0.56f}, 0.06f, kRed),
             Circle({0.5f, 0.18f}, 0.05f, kGold), Circle({0.12f, 0.28f}, 0.05f, kGold), Circle({0.88f, 0.28f}, 0.05f, kGold)}};
}

Picture Coin() {
    return {"coin", {Circle({0.5f, 0.5f}, 0.44f, kGoldDark), Circle({0.5f, 0.5f}, 0.36f, kGold),
                     Rect(0.45f, 0.30f, 0.55f, 0.70f, kGoldDark)}};
}

Picture Coins() {
    // The right coin comes last and overlaps the left one, since the centres are about 0.32 apart
    // and the radii add up to 0.52.
    return {"coins", {Circle({0.36f, 0.60f}, 0.26f, kGoldDark), Circle({0.36f, 0.60f}, 0.20f, kGold),
                      Circle({0.64f, 0.44f}, 0.26f, kGoldDark), Circle({0.64f, 0.44f}, 0.20f, kGold)}};
}

Picture Chest() {
    return {"chest",
            {Rect(0.12f, 0.42f, 0.88f, 0.86f, kWood), Poly({{0.12f, 0.42f}, {0.18f, 0.22f}, {0.82f, 0.22f}, {0.88f, 0.42f}}, kWoodDark),
             Rect(0.12f, 0.40f, 0.88f, 0.46f, kGold), Rect(0.44f, 0.40f, 0.56f, 0.58f, kGold)}};
}

Picture Lock() {
    // The body starts at y 0.40 and covers the lower part of the ring, so only the upper part
    // shows as the shackle.
    return {"lock", {Ring({0.5f, 0.38f}, 0.2f, 0.07f, kSteelDark), Rect(0.26f, 0.40f, 0.74f, 0.84f, kGoldDark),
                     Circle({0.5f, 0.58f}, 0.06f, kWoodDark)}};
}

Picture Check() {
    return {"check", {Poly({{0.14f, 0.52f}, {0.26f, 0.40f}, {0.42f, 0.56f}, {0.76f, 0.18f}, {0.88f, 0.30f}, {0.42f, 0.80f}},
                           {0.32f, 0.80f, 0.36f, 1})}};
}

// An overload of the shape helper above: without arguments it gives a whole picture, with a
// centre, radius and colour it gives one shape.
Picture Circle() {
    return {"circle", {Ring({0.5f, 0.5f}, 0.5f, 0.12f, {1, 1, 1, 1})}};
}

// Skill icons.
Picture Heart() {
    // The triangle's upper corners are set to meet the circles: at y 0.45 the left circle reaches
    // x 0.34 - 0.187, about 0.15. Moving or resizing a circle alone would leave a step in the
    // edge.
    return {"heart", {Circle({0.34f, 0.38f}, 0.2f, kRed), Circle({0.66f, 0.38f}, 0.2f, kRed),
                      Poly({{0.15f, 0.45f}, {0.85f, 0.45f}, {0.5f, 0.86f}}, kRed),
                      Circle({0.32f, 0.34f}, 0.06f, {1, 0.6f, 0.58f, 1})}};
}

Picture Mending() {
    constexpr Color kGreen{0.36f, 0.80f, 0.38f, 1};
    constexpr Color kGreenDark{0.20f, 0.55f, 0.24f, 1};
    return {"mending", {Circle({0.5f, 0.5f}, 0.42f, kGreenDark), Rect(0.42f, 0.22f, 0.58f, 0.78f, kGreen),
                        Rect(0.22f, 0.42f, 0.78f, 0.58f, kGreen)}};
}

Picture Hourglass() {
    constexpr Color kSand{0.95f, 0.80f, 0.45f, 1};
    // The glass is one outline pinched to a neck between x 0.46 and 0.54 at y 0.5, and the two
    // sand triangles lie inside its halves.
    return {"hourglass", {Rect(0.22f, 0.10f, 0.78f, 0.18f, kWood), Rect(0.22f, 0.82f, 0.78f, 0.90f, kWood),
                          Poly({{0.28f, 0.18f}, {0.72f, 0.18f}, {0.54f, 0.5f}, {0.72f, 0.82f}, {0.28f, 0.82f}, {0.46f, 0.5f}},
                               kSteel),
                          Poly({{0.36f, 0.30f}, {0.64f, 0.30f}, {0.5f, 0.48f}}, kSand),
                          Poly({{0.5f, 0.62f}, {0.66f, 0.80f}, {0.34f, 0.80f}}, kSand)}};
}

Picture TwinBlades() {
    Picture a = Sword(0.7f);
    Picture out{"twinblades", {}};
    // The loop over shapes takes copies, because the same sword is needed again for the second
    // offset and each copy is moved away.
    for (float dx : {-0.16f, 0.16f})
        for (PictureShape shape : a.shapes) {
            // Polygons are placed by their points and circles by their centre, so both are
            // shifted. The pommel at x 0.5 ends up at 0.34 and 0.66; without the centre's shift
            // both would stay in the middle.
            for (Vec2& p : shape.points) p.x += dx;
            shape.centre.x += dx;
            out.shapes.push_back(std::move(shape));
        }
    return out;
}

// What the hub's slots show before anything is equipped.
Picture Fist() {
    return {"fist", {Rect(0.30f, 0.34f, 0.70f, 0.74f, {0.93f, 0.72f, 0.56f, 1}), Rect(0.30f, 0.34f, 0.70f, 0.42f, {0.80f, 0.58f, 0.44f, 1}),
                     Rect(0.40f, 0.74f, 0.60f, 0.90f, kLeather)}};
}

Picture Tunic() {
    constexpr Color kCloth{0.30f, 0.42f, 0.62f, 1};
    return {"tunic", {Poly({{0.30f, 0.14f}, {0.70f, 0.14f}, {0.90f, 0.34f}, {0.78f, 0.46f}, {0.70f, 0.40f}, {0.72f, 0.88f},
                            {0.28f, 0.88f}, {0.30f, 0.40f}, {0.22f, 0.46f}, {0.10f, 0.34f}},
                           kCloth),
                      Rect(0.28f, 0.60f, 0.72f, 0.66f, kLeather)}};
}

}  // namespace

PictureBook::PictureBook() {
    // The name is read as the key before the assignment moves the picture, so the key is intact.
    // If two pictures share a name, the later one in the list wins.
    for (Picture p : {Sword(0.78f), Dagger(), Axe(), Hammer(), Shield(), Helmet(), Armour(), Horseshoe(), Crown(), Coin(),
                      Coins(), Chest(), Lock(), Check(), Circle(), Heart(), Mending(), Hourglass(), TwinBlades(), Fist(), Tunic()})
        pictures_[p.name] = std::move(p);
}

const Picture* PictureBook::Find(const std::string& name) const {
    // Looking up with find adds no entry for an unknown name. The pointer handed out stays valid
    // as long as the book does, since the map is filled only in the constructor.
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace anvil::game
