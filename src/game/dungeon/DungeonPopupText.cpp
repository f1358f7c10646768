#include "game/dungeon/DungeonPopupText.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/world/Visuals.h"

namespace anvil::game {

namespace {
constexpr Color kRed{1, 0.25f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCriticalGold{1, 0.82f, 0.2f, 1};
// World texts do not take their object's scale: the size carries it.
constexpr float kFullSize = 1.6f;
}  // namespace

void DungeonPopupText::Float(float rise, float riseTime, float fadeTime, float lifetime) {
    GameObject& o = Object();
    Vec3 p = o.Position();
    TweenLocalPosition(o, {p.x, p.y + rise, p.z}, riseTime);
    if (text) {
        WorldText* t = text;
        TweensOf(o).TweenFloat(o.Id(), [t] { return t->color.a; }, [t](float a) { t->color.a = a; }, 0, fadeTime);
    }
    GetScene().Remove(o, lifetime);
}

void DungeonPopupText::InitializeCharacterDamageText(const std::string& value) {
    if (text) {
        text->text = value;
        text->color = kRed;
        text->size = kFullSize * 0.5f;
    }
    Object().SetLocalScale({0.5f, 0.5f, 0.5f});
    Float(2, 1, 1, 1.5f);
}

void DungeonPopupText::InitializeEnemyDamageText(const std::string& value) {
    if (text) {
        text->text = value;
        text->color = kWhite;
        text->size = kFullSize * 0.5f;
    }
    Object().SetLocalScale({0.5f, 0.5f, 0.5f});
    Float(2, 1, 1, 1.5f);
}

void DungeonPopupText::InitializeCriticalDamageText(const std::string& value) {
    if (text) {
        text->text = value + "!";
        text->color = kCriticalGold;
        text->size = kFullSize * 0.8f;
    }
    Object().SetLocalScale({0.8f, 0.8f, 0.8f});
    Float(2.5f, 1, 1, 1.5f);
}

void DungeonPopupText::InitializeRewardText(const std::string& value) {
    if (text) text->text = "+ " + value + "$";
    Float(10, 1.5f, 1.5f, 1.5f);
}

void DungeonPopupText::Bind(Binder<DungeonPopupText> b) {
    b.Field("text", &DungeonPopupText::text);
    b.Op("InitializeRewardText", [](DungeonPopupText& p) { p.InitializeRewardText("0"); });
}

}  // namespace anvil::game
