#pragma once
// A floor piece of the corridor: shows one of its variants and goes once
// the fighter is well past it.
#include <vector>

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace anvil::game {

class DungeonCharacter;

class DungeonPiece : public ComponentOf<DungeonPiece> {
public:
    static constexpr std::string_view kTypeName = "DungeonPiece";

    DungeonCharacter* dungeonCharacter = nullptr;
    std::vector<GameObject*> piecesList;

    DungeonPiece() = default;
    // A copy watches nothing until its own first frame.
    DungeonPiece(const DungeonPiece& other)
        : ComponentOf(other), dungeonCharacter(other.dungeonCharacter), piecesList(other.piecesList) {}

    void OnFirstFrame() override;
    static void Bind(Binder<DungeonPiece> b);

    // What a fighter's last walk over the pieces started from. While none
    // of it changed, a walk would find nothing new: pieces stay where they
    // were placed; pieces made, removed or (de)activated move the scene's
    // structure version or the number of active pieces (a piece's component
    // switched off while another's is switched on, between two steps, would
    // not; nothing does that); and a walk that met a piece before its first
    // frame is never skipped after.
    struct Walk {
        const std::vector<Component*>* active = nullptr;  // the scene's, kept as long as it lives
        uint64_t structure = 0;
        size_t count = 0;
        Vec3 fighterAt{};
        bool settled = false;  // every active piece watched this fighter
    };
    // Removes the active pieces, past their first frame, that their fighter
    // is well past. The fighter calls it in each of its fixed steps once it
    // has moved: nothing else moves a piece or the fighter during a step, so
    // one walk stands for a call on each piece.
    static void RemovePassed(const DungeonCharacter& fighter, Walk& walk);

private:
    bool watching_ = false;
};

}  // namespace anvil::game
