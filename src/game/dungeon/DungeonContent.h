#pragma once
// The dungeon as authored in content/dungeon.json: the enemy and boss
// figures and the levels, checked once at start.
#include <string>
#include <vector>

#include "engine/render/Picture.h"

#include "engine/Math.h"
#include "game/dungeon/DungeonLevelSettings.h"

namespace anvil::game {

class PictureBook;

// How an enemy or a boss looks: a body shape and its colours.
enum class FigureKind { Brute, Skeleton, Slime, Spider };

struct EnemyFigure {
    std::string name;
    FigureKind kind = FigureKind::Brute;
    Color body{0.4f, 0.5f, 0.3f, 1};
    Color accent{0.2f, 0.2f, 0.2f, 1};
    Color eyes{1, 0.2f, 0.1f, 1};
};

struct DungeonContent {
    std::vector<EnemyFigure> enemyFigures;  // the wave enemies' skins, by index
    std::vector<EnemyFigure> bossFigures;
    std::vector<DungeonLevelSettings> levels;
    // The reward panel's marks.
    Picture star, crystal, blueprint;
};

// Throws ContentError naming the file, the entry and the field: reversed
// bounds, empty waves, a skin index beyond the figures, an unknown boss
// figure or picture.
DungeonContent LoadDungeon(const std::string& path, const PictureBook& pictures);

}  // namespace anvil::game
