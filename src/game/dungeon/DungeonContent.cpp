/*
 * Reads the dungeon's figures and levels from a content file and checks them as they come in, so
 * that a bad entry is reported against its own field. Both figure lists are read before the
 * levels, because each level refers to an enemy figure by index and to a boss figure by name. The
 * three reward pictures are drawn from shapes in code and do not depend on the file.
 */
#include "game/dungeon/DungeonContent.h"

#include <cmath>

#include "engine/content/ContentReader.h"
#include "game/presentation/Pictures.h"

namespace anvil::game {

namespace {

// Leaves room in 32 bits: even two such amounts added together stay below the limit of
// 2,147,483,647.
constexpr int kMaxAmount = 1'000'000'000;

// A colour may be left out, and the fallback then stands. If given, it needs four numbers from 0
// to 1.
Color ReadColor(ContentEntry& e, const char* field, Color fallback) {
    if (!e.Has(field)) return fallback;
    auto v = e.Numbers(field, 4, 0, 1);
    return {v[0], v[1], v[2], v[3]};
}

// Colours not in the file keep the defaults of EnemyFigure, but name and kind have none here. The
// name is what a level's bossFigure is matched against.
EnemyFigure ReadFigure(ContentEntry& e) {
    EnemyFigure f;
    f.name = e.Text("name");
    f.kind = e.Choice<FigureKind>("kind", {{"brute", FigureKind::Brute},
                                           {"skeleton", FigureKind::Skeleton},
                                           {"slime", FigureKind::Slime},
                                           {"spider", FigureKind::Spider}});
    f.body = ReadColor(e, "body", f.body);
    f.accent = ReadColor(e, "accent", f.accent);
    f.eyes = ReadColor(e, "eyes", f.eyes);
    return f;
}

// A lower and an upper bound read together; the upper may equal the lower.
void ReadBounds(ContentEntry& e, const char* low, const char* high, int min, int32_t& a, int32_t& b) {
    a = e.Int(low, min, kMaxAmount);
    b = e.Int(high, min, kMaxAmount);
    // A range of 5 to 3 is refused here, so code that draws between the two bounds can rely on
    // their order.
    if (b < a) e.Fail("'" + std::string(high) + "' (" + std::to_string(b) + ") is below '" + low + "' (" + std::to_string(a) + ")");
}

PictureShape Shape(std::vector<Vec2> points, Color color) {
    PictureShape s;
    s.points = std::move(points);
    s.color = color;
    return s;
}

// Ten points 36 degrees apart, alternating between an outer radius of 0.5 and an inner one of
// 0.21, make five tips. The first lies at -90 degrees, at (0.5, 0.04); the second at -54 degrees,
// near (0.62, 0.37). The centre sits at 0.54 because the lower tips reach only to about 0.94.
Picture Star() {
    std::vector<Vec2> outline;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 == 0 ? 0.5f : 0.21f;
        float a = (static_cast<float>(i) * 36.0f - 90.0f) * kDegToRad;
        outline.push_back({0.5f + r * std::cos(a), 0.54f + r * std::sin(a)});
    }
    return {"star", {Shape(std::move(outline), {1, 0.8f, 0.2f, 1})}};
}

// The lighter, narrower shape shares its top and bottom corners with the first and lies inside it,
// like a lit facet.
Picture Crystal() {
    return {"crystal", {Shape({{0.5f, 0.04f}, {0.86f, 0.38f}, {0.5f, 0.96f}, {0.14f, 0.38f}}, {0.35f, 0.8f, 1, 1}),
                        Shape({{0.5f, 0.04f}, {0.62f, 0.38f}, {0.5f, 0.96f}, {0.38f, 0.38f}}, {0.75f, 0.95f, 1, 1})}};
}

// One sheet and three lines of different lengths, each 0.06 high and 0.18 below the one before.
Picture Blueprint() {
    return {"blueprint", {Shape({{0.12f, 0.1f}, {0.88f, 0.1f}, {0.88f, 0.9f}, {0.12f, 0.9f}}, {0.2f, 0.45f, 0.85f, 1}),
                          Shape({{0.22f, 0.3f}, {0.78f, 0.3f}, {0.78f, 0.36f}, {0.22f, 0.36f}}, {0.9f, 0.95f, 1, 1}),
                          Shape({{0.22f, 0.48f}, {0.66f, 0.48f}, {0.66f, 0.54f}, {0.22f, 0.54f}}, {0.9f, 0.95f, 1, 1}),
                          Shape({{0.22f, 0.66f}, {0.72f, 0.66f}, {0.72f, 0.72f}, {0.22f, 0.72f}}, {0.9f, 0.95f, 1, 1})}};
}

}  // namespace

DungeonContent LoadDungeon(const std::string& path, const PictureBook& pictures) {
    return ReadContentFile(path, [&](ContentEntry& file) {
        DungeonContent out;
        file.ForEach("enemyFigures", [&](ContentEntry& e) { out.enemyFigures.push_back(ReadFigure(e)); }, 1);
        file.ForEach("bossFigures", [&](ContentEntry& e) { out.bossFigures.push_back(ReadFigure(e)); }, 1);
        file.ForEach(
            "levels",
            [&](ContentEntry& e) {
                DungeonLevelSettings l;
                l.index = e.Int("index", 0, 100000);
                l.levelName = e.Text("levelName");
                l.logoPicture = e.Text("levelLogo");
                // The logo is looked up while loading, so the picture book must already hold it
                // when LoadDungeon is called.
                if (!pictures.Find(l.logoPicture)) e.Fail("'levelLogo' names no picture '" + l.logoPicture + "'");
                ReadBounds(e, "minGoldPerEnemy", "maxGoldPerEnemy", 0, l.minGoldPerEnemy, l.maxGoldPerEnemy);
                l.firstChestGold = e.Int("firstChestGold", 0, kMaxAmount);
                l.secondChestGold = e.Int("secondChestGold", 0, kMaxAmount);
                // Health starts at 1, as an enemy with 0 would be dead on arrival; damage may be
                // 0.
                ReadBounds(e, "minEnemiesHealth", "maxEnemiesHealth", 1, l.minEnemiesHealth, l.maxEnemiesHealth);
                ReadBounds(e, "minEnemiesDamage", "maxEnemiesDamage", 0, l.minEnemiesDamage, l.maxEnemiesDamage);
                l.maxAllowedEnemySkinIndex = e.Int("maxAllowedEnemySkinIndex", 0, 1000);
                // The index counts from 0, so with four figures the highest allowed is 3. The
                // check needs enemyFigures complete, which is why the levels come later in this
                // function.
                if (l.maxAllowedEnemySkinIndex >= static_cast<int>(out.enemyFigures.size()))
                    e.Fail("'maxAllowedEnemySkinIndex' is " + std::to_string(l.maxAllowedEnemySkinIndex) + ", but there are only " +
                           std::to_string(out.enemyFigures.size()) + " enemy figures (indexes from 0)");
                l.firstWaveEnemiesCount = e.Int("firstWaveEnemiesCount", 1, 100);
                l.secondWaveEnemiesCount = e.Int("secondWaveEnemiesCount", 1, 100);
                // A gap of 0 would stack enemies on one another.
                ReadBounds(e, "minDistanceBetweenEnemies", "maxDistanceBetweenEnemies", 1, l.minDistanceBetweenEnemies,
                           l.maxDistanceBetweenEnemies);
                l.bossFigure = e.Text("bossFigure");
                bool known = false;
                // The name has to match exactly, capitals included.
                for (const EnemyFigure& f : out.bossFigures) known = known || f.name == l.bossFigure;
                if (!known) e.Fail("'bossFigure' names no boss figure '" + l.bossFigure + "'");
                l.bossName = e.Text("bossName");
                l.bossHealth = e.Int("bossHealth", 1, kMaxAmount);
                l.bossScale = e.Number("bossScale", 0.5f, 10);
                l.bossDamage = e.Int("bossDamage", 0, kMaxAmount);
                // Moved in as the last step, since l is not to be read afterwards.
                out.levels.push_back(std::move(l));
            },
            1);
        out.star = Star();
        out.crystal = Crystal();
        out.blueprint = Blueprint();
        return out;
    });
}

}  // namespace anvil::game
