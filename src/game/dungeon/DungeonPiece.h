#pragma once
// A floor piece of the corridor: shows one of its variants and goes once
// the fighter is well past it.
#include <vector>

#include "engine/scene/Component.h"

namespace anvil::game {

class DungeonCharacter;

class DungeonPiece : public ComponentOf<DungeonPiece> {
public:
    static constexpr std::string_view kTypeName = "DungeonPiece";

    DungeonCharacter* dungeonCharacter = nullptr;
    std::vector<GameObject*> piecesList;

    void OnFirstFrame() override;
    void OnFixedStep() override;
    static void Bind(Binder<DungeonPiece> b);
};

}  // namespace anvil::game
