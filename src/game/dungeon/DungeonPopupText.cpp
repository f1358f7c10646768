/*
 * Fills a popup's text, sets its look and starts its motion. Most variants set the colour, call
 * Pop for the size and then Float, which moves and fades the text and schedules the removal. Each
 * popup is meant for one use, as Float ends by removing its object.
 */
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
constexpr Color kGold{1, 0.86f, 0.35f, 1};
constexpr float kPopFrom = 1.8f;
constexpr float kPopTime = 0.18f;
// World texts do not take their object's scale: the size carries it.
constexpr float kFullSize = 1.6f;
}  // namespace

// The world position serves as the base of a local target, so the popup needs a parent that does
// not offset it, or none. The lifetime runs from this call, not from the end of the tweens, so it
// must be no shorter than riseTime and fadeTime or the text vanishes midway.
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

void DungeonPopupText::Pop(float size) {
    if (!text) return;
    WorldText* t = text;
    // For a critical hit the settled size is 1.6 * 0.8 = 1.28, so the text starts at 2.304 and
    // shrinks within 0.18. OutBack dips slightly below the target before it settles.
    t->size = size * kPopFrom;
    GameObject& o = Object();
    TweensOf(o).TweenFloat(o.Id(), [t] { return t->size; }, [t](float v) { t->size = v; }, size, kPopTime, Ease::OutBack);
}

void DungeonPopupText::InitializeCharacterDamageText(const std::string& value) {
    if (text) {
        text->text = value;
        text->color = kRed;
    }
    // The object's scale does not reach the text, so the same factor goes to Pop as well; change
    // both together.
    Object().SetLocalScale({0.5f, 0.5f, 0.5f});
    Pop(kFullSize * 0.5f);
    Float(2, 1, 1, 1.5f);
}

void DungeonPopupText::InitializeEnemyDamageText(const std::string& value) {
    if (text) {
        text->text = value;
        text->color = kWhite;
    }
    Object().SetLocalScale({0.5f, 0.5f, 0.5f});
    Pop(kFullSize * 0.5f);
    Float(2, 1, 1, 1.5f);
}

void DungeonPopupText::InitializeCriticalDamageText(const std::string& value) {
    if (text) {
        text->text = value + "!";
        text->color = kCriticalGold;
    }
    Pop(kFullSize * 0.8f);
    Object().SetLocalScale({0.8f, 0.8f, 0.8f});
    Float(2.5f, 1, 1, 1.5f);
}

// Sets no colour, scale or size, so those stay as the popup already has them. "250" reads "+
// 250$".
void DungeonPopupText::InitializeRewardText(const std::string& value) {
    if (text) text->text = "+ " + value + "$";
    Float(10, 1.5f, 1.5f, 1.5f);
}

void DungeonPopupText::InitializeGoldText(const std::string& value) {
    if (text) {
        text->text = "+" + value;
        text->color = kGold;
    }
    Object().SetLocalScale({0.55f, 0.55f, 0.55f});
    Pop(kFullSize * 0.55f);
    Float(2.5f, 1.2f, 1.2f, 1.5f);
}

void DungeonPopupText::Bind(Binder<DungeonPopupText> b) {
    b.Field("text", &DungeonPopupText::text);
    b.Op("InitializeRewardText", [](DungeonPopupText& p) { p.InitializeRewardText("0"); });
}

}  // namespace anvil::game
