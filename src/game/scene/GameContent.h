#pragma once
// Everything the game reads from content/ and makes at start: craft rows,
// animation clips, pictures and sounds. It outlives scene restarts.
#include <string>
#include <vector>

#include "engine/animation/AnimationData.h"
#include "game/dungeon/DungeonContent.h"
#include "game/panels/BoosterContent.h"
#include "game/panels/CraftContent.h"
#include "game/presentation/Pictures.h"
#include "game/presentation/PresentationContent.h"
#include "game/presentation/SoundBank.h"
#include "game/workshop/EraContent.h"
#include "game/progression/SkillContent.h"
#include "game/workshop/RoomContent.h"
#include "game/tutorial/TutorialContent.h"

namespace anvil::game {

struct GameContent {
    std::string folder;
    PictureBook pictures;
    SoundBank sounds;  // filled by PrepareSounds, apart from the content files
    AnimationLibrary animations;
    std::vector<std::vector<CraftRowData>> craftEras;  // by era
    std::vector<CraftRowData> craftRows;                // every era's, era by era
    RoomsData rooms;
    std::vector<EraData> eras;
    SkillsData skills;
    PresentationData presentation;
    // The dungeon.
    DungeonContent dungeon;
    // Boosters and dungeon upgrades.
    BoostersData boosters;
    // The first-time tutorial.
    TutorialData tutorial;
};

// Throws ContentError naming the file and the entry for anything wrong.
std::unique_ptr<GameContent> LoadGameContent(const std::string& folder);

// The named controller; throws ContentError naming the animation file when it is missing.
std::shared_ptr<const AnimatorController> RequireController(const GameContent& content, std::string_view name);

}  // namespace anvil::game
