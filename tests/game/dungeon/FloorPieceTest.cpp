// Floor pieces go once the fighter is more than 20 past them (along the
// corridor's z), counted from their first frame on.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFixture.h"  // tests/engine/scene
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonPiece.h"

namespace anvil::game {
namespace {

using anvil::testing::kFrame;
using anvil::testing::SceneTest;

// Makes a piece from `prefab` at `at` in its first fixed step, after the fighter's.
class PieceMaker : public ComponentOf<PieceMaker> {
public:
    static constexpr std::string_view kTypeName = "PieceMaker";
    GameObject* prefab = nullptr;
    Vec3 at{};
    GameObject* made = nullptr;
    void OnFixedStep() override {
        if (!made) made = &GetScene().Clone(*prefab, at, Quat{}, nullptr);
    }
};

class FloorPieceTest : public SceneTest {
protected:
    GameObject* fighter = nullptr;
    GameObject* prefab = nullptr;

    // `shown`: its one variant is already showing, so its first frame changes nothing in the hierarchy.
    GameObject& Piece(Scene& s, GameObject* parent, const std::string& name, bool shown = false) {
        GameObject& piece = parent ? s.CreateObject(name, parent) : s.CreateTemplate(name);
        auto& component = piece.AddComponent<DungeonPiece>();
        GameObject& variant = s.CreateObject("Variant", &piece);
        variant.SetActive(shown);
        component.piecesList.push_back(&variant);
        return piece;
    }
    bool Present(const std::string& path) { return scene.FindPath(path) != nullptr; }
};

TEST_F(FloorPieceTest, GoOnceTheStandingFighterIsMoreThanTwentyPast) {
    struct Case {
        const char* name;
        Vec3 at;
        bool stays;
    };
    const Case cases[] = {
        {"Ahead", {0, 0, 30}, true},
        {"Level", {0, 0, 0}, true},
        {"Exactly20Behind", {0, 0, -20}, true},
        {"Just20Behind", {0, 0, -20.01f}, false},
        {"CloseBehindFarAside", {18, 0, -15}, false},
        {"FarBehind", {0, 0, -80}, false},
    };
    GameObject* holder = nullptr;
    scene.Load([&](Scene& s) {
        fighter = &s.CreateObject("Fighter");
        fighter->AddComponent<DungeonCharacter>().isInBattle = true;
        holder = &s.CreateObject("Pieces");
        for (const Case& c : cases) Piece(s, holder, c.name).SetPosition(c.at);
    });
    Frames(6);
    for (const Case& c : cases) EXPECT_EQ(Present(std::string("Pieces/") + c.name), c.stays) << c.name;
}

TEST_F(FloorPieceTest, OneMadeDuringAStepGoesAfterItsFirstFrame) {
    PieceMaker* maker = nullptr;
    scene.Load([&](Scene& s) {
        fighter = &s.CreateObject("Fighter");
        fighter->AddComponent<DungeonCharacter>().isInBattle = true;
        prefab = &Piece(s, nullptr, "Behind", true);
        maker = &s.CreateObject("Maker").AddComponent<PieceMaker>();
        maker->prefab = prefab;
        maker->at = {0, 0, -25};
    });
    // Two fixed steps a frame: the one after the piece is made sees it before its first frame.
    const float twoSteps = 2 * scene.GetTime().fixedDeltaTime;
    Frames(1, twoSteps);
    ASSERT_NE(maker->made, nullptr);
    const uint64_t id = maker->made->Id();
    Frames(3, twoSteps);
    EXPECT_EQ(scene.FindById(id), nullptr);
}

TEST_F(FloorPieceTest, ARunningFighterTakesThemOneByOne) {
    DungeonCharacter* character = nullptr;
    scene.Load([&](Scene& s) {
        fighter = &s.CreateObject("Fighter");
        character = &fighter->AddComponent<DungeonCharacter>();
        GameObject& holder = s.CreateObject("Pieces");
        for (int z = 0; z <= 20; z += 5) Piece(s, &holder, "P" + std::to_string(z)).SetPosition({0, 0, static_cast<float>(z)});
    });
    Frames(2);
    character->runSpeed = 0.5f;
    std::vector<std::string> gone;
    for (int frame = 0; frame < 200 && gone.size() < 3; ++frame) {
        Frames(1);
        for (int z = 0; z <= 20; z += 5) {
            const std::string name = "P" + std::to_string(z);
            if (!Present("Pieces/" + name) && std::find(gone.begin(), gone.end(), name) == gone.end()) {
                gone.push_back(name);
                // Gone in the frame the fighter passed 20 beyond it, not later.
                EXPECT_GT(fighter->Position().z - static_cast<float>(z), 20) << name;
                EXPECT_LE(fighter->Position().z - static_cast<float>(z), 20 + 2 * 0.5f) << name;
            }
        }
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"P0", "P5", "P10"}));
}

}  // namespace
}  // namespace anvil::game
