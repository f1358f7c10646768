/*
 * Loads a content folder's JSON files into one GameContent and finds animator controllers in it by
 * name. Pictures gather in a single book shared by several loaders, and the rooms are read before
 * the eras that need them.
 */
#include "game/scene/GameContent.h"

#include <memory>

#include "engine/content/ContentReader.h"

namespace anvil::game {

std::unique_ptr<GameContent> LoadGameContent(const std::string& folder) {
    auto content = std::make_unique<GameContent>();
    content->folder = folder;
    content->craftEras = LoadCraftRows(folder + "/craft.json", content->pictures);
    content->rooms = LoadRooms(folder + "/rooms.json");
    content->eras = LoadEras(folder + "/eras.json", content->rooms, content->pictures);
    // Craft rows and eras are paired by index, so the counts must agree: rows for 3 eras beside 4
    // eras stop the load here.
    if (content->craftEras.size() != content->eras.size())
        throw ContentError(folder + "/craft.json holds the rows of " + std::to_string(content->craftEras.size()) + " eras; " + folder +
                           "/eras.json has " + std::to_string(content->eras.size()));
    // Eras of 2 and 3 rows become five in a line, the second era's first row at index 2.
    for (const auto& era : content->craftEras) content->craftRows.insert(content->craftRows.end(), era.begin(), era.end());
    content->skills = LoadSkills(folder + "/skills.json", content->pictures);
    content->tutorial = LoadTutorial(folder + "/tutorial.json");
    content->animations = AnimationLibrary::LoadFile(folder + "/animation.json");
    content->presentation = LoadPresentation(folder + "/presentation.json");
    content->dungeon = LoadDungeon(folder + "/dungeon.json", content->pictures);
    content->boosters = LoadBoosters(folder + "/boosters.json", content->pictures);
    return content;
}

std::shared_ptr<const AnimatorController> RequireController(const GameContent& content, std::string_view name) {
    auto controller = content.animations.FindController(name);
    // Turns a missing name into an error, so callers can use the result unchecked.
    if (!controller)
        throw ContentError(content.folder + "/animation.json: no controller named '" + std::string(name) + "'");
    return controller;
}

}  // namespace anvil::game
