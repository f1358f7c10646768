/*
 * Builds the dungeon once, at scene setup: the templates for floor pieces, chests, enemies and
 * bosses, the fighter's combat parts, the camera, and the interface of a run. BuildDungeon makes
 * the templates first and hands them to DungeonBuilder, then sets up DungeonCharacter and
 * DungeonManager, then builds the widgets and stores pointers to them in those components. The
 * helpers above it make one kind of thing each and return it for wiring. Components point at each
 * other and into GameContent, so both scene and content must outlive them, and components must not
 * move in memory when others are added.
 */
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "engine/world/WeaponTrail.h"
#include "game/dungeon/BossBanner.h"
#include "game/dungeon/DungeonBoss.h"
#include "game/dungeon/DungeonBuilder.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonChest.h"
#include "game/dungeon/DungeonEnemy.h"
#include "game/dungeon/DungeonManager.h"
#include "game/dungeon/DungeonPiece.h"
#include "game/dungeon/DungeonPopupText.h"
#include "game/dungeon/DungeonRewardPanel.h"
#include "game/dungeon/EnemyHealthBar.h"
#include "game/dungeon/EnteringDungeonPanel.h"
#include "game/dungeon/TapDungeon.h"
#include "game/dungeon/TrackingCamera.h"
#include "game/economy/TapCircle.h"
#include "game/presentation/WorldBar.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/SceneSolids.h"
#include "game/scene/Palette.h"

namespace anvil::game {

namespace {

constexpr Color kStone{0.36f, 0.34f, 0.33f, 1};
constexpr Color kStoneDark{0.24f, 0.22f, 0.22f, 1};
constexpr Color kMoss{0.26f, 0.36f, 0.22f, 1};
constexpr Color kWood{0.48f, 0.30f, 0.16f, 1};
constexpr Color kIron{0.30f, 0.30f, 0.34f, 1};
constexpr Color kGoldMetal{0.95f, 0.75f, 0.25f, 1};
constexpr Color kFlame{1, 0.62f, 0.2f, 1};
// The run's interface keeps to a band at the top (money, progress) and one at the bottom (level, bars);
// the fight shows between them.
constexpr float kRunTopBand = 240;
// The bottom band holds, measured up from the screen's edge, the tap hint at 18 to 54, the health
// and armour bars at 66 to 110 and the level's name at 128 to 172.
constexpr float kRunBottomBand = 200;
// Part of the top band: the fog's top strip and the boss banner start here and take the remaining
// 240 - 150 = 90.
constexpr float kMoneyBarHeight = 150;

// A floor piece 5 units long with its walls; each variant dresses it differently.
void PieceShell(Scene& scene, GameObject& piece) {
    // The floor's top lies at -0.25 + 0.25 = 0, the height the figures and decorations are
    // measured from, and the piece runs from z 0 to 5, so pieces set 5 apart meet without a gap.
    Block(scene, "Floor", &piece, SolidShape::Box, {0, -0.25f, 2.5f}, {9, 0.5f, 5}, kStone);
    // The walls' inner faces are at 4.8 - 0.3 = 4.5 on either side, just where the 9 wide floor
    // ends.
    Block(scene, "WallL", &piece, SolidShape::Box, {-4.8f, 2, 2.5f}, {0.6f, 4.5f, 5}, kStoneDark);
    Block(scene, "WallR", &piece, SolidShape::Box, {4.8f, 2, 2.5f}, {0.6f, 4.5f, 5}, kStoneDark);
}

// The three dressings are children of one template and start hidden, so a piece shows its bare
// shell until one of piecesList is switched on. A dressing's place in that list is its v.
GameObject& PieceTemplate(Scene& scene) {
    GameObject& piece = scene.CreateTemplate("FloorPiece");
    auto& component = piece.AddComponent<DungeonPiece>();
    PieceShell(scene, piece);
    for (int v = 0; v < 3; ++v) {
        GameObject& variant = scene.CreateObject("Variant" + std::to_string(v), &piece);
        if (v == 0) {
            Block(scene, "TorchL", &variant, SolidShape::Cylinder, {-4.4f, 2.2f, 2.5f}, {0.12f, 0.5f, 0.12f}, kWood);
            Block(scene, "FlameL", &variant, SolidShape::Sphere, {-4.4f, 2.8f, 2.5f}, {0.28f, 0.4f, 0.28f}, kFlame);
            Block(scene, "TorchR", &variant, SolidShape::Cylinder, {4.4f, 2.2f, 2.5f}, {0.12f, 0.5f, 0.12f}, kWood);
            Block(scene, "FlameR", &variant, SolidShape::Sphere, {4.4f, 2.8f, 2.5f}, {0.28f, 0.4f, 0.28f}, kFlame);
        } else if (v == 1) {
            // Its top is at 0.01 + 0.02 = 0.03, a little above the floor. A top level with the
            // floor would flicker, as both faces would have the same depth.
            Block(scene, "Moss", &variant, SolidShape::Box, {-2.2f, 0.01f, 1.6f}, {2.4f, 0.04f, 1.8f}, kMoss);
            Block(scene, "Rubble", &variant, SolidShape::Sphere, {3.6f, 0.2f, 3.4f}, {0.7f, 0.45f, 0.6f}, kStoneDark);
        } else {
            Block(scene, "Pillar", &variant, SolidShape::Cylinder, {-4.1f, 2, 0.4f}, {0.7f, 4.5f, 0.7f}, kStoneDark);
            Block(scene, "Pillar2", &variant, SolidShape::Cylinder, {4.1f, 2, 0.4f}, {0.7f, 4.5f, 0.7f}, kStoneDark);
            // Raised in the same way as the moss, with its top at 0.025.
            Block(scene, "Crack", &variant, SolidShape::Box, {0.8f, 0.01f, 2.8f}, {0.12f, 0.03f, 2.2f}, {0.16f, 0.15f, 0.15f, 1});
        }
        variant.SetActive(false);
        component.piecesList.push_back(&variant);
    }
    return piece;
}

// The corridor is walked towards +z, so the gate is on the -z side: it fills -0.5 to -0.4 and
// touches the wall's front face at -0.4.
GameObject& EndWallTemplate(Scene& scene) {
    GameObject& wall = scene.CreateTemplate("EndWall");
    Block(scene, "Wall", &wall, SolidShape::Box, {0, 2.5f, 0}, {10, 5.5f, 0.8f}, kStoneDark);
    Block(scene, "Gate", &wall, SolidShape::Box, {0, 1.5f, -0.45f}, {2.6f, 3, 0.1f}, {0.12f, 0.08f, 0.06f, 1});
    return wall;
}

// Makes a template for floating text. One damage popup is shared by the enemies, the bosses and
// the fighter, so its colour and size change for them together; the chest has a larger gold one.
GameObject& PopupTemplate(Scene& scene, const std::string& name, Color color, float size) {
    GameObject& popup = scene.CreateTemplate(name);
    auto& text = popup.AddComponent<WorldText>();
    text.color = color;
    text.size = size;
    popup.AddComponent<DungeonPopupText>().text = &text;
    return popup;
}

// The returned burst is meant to be stored by the component that plays it; the burst itself sits
// at a fixed place under the parent.
ParticleBurst& Burst(Scene& scene, std::string name, GameObject& parent, Vec3 at, Color color, int count, float speed) {
    GameObject& o = scene.CreateObject(std::move(name), &parent);
    o.SetLocalPosition(at);
    auto& b = o.AddComponent<ParticleBurst>();
    b.color = color;
    // Particles fade out while turning redder. Gold {0.95, 0.75, 0.25} ends as {0.95, 0.375,
    // 0.075} with alpha 0.
    b.colorEnd = {color.r, color.g * 0.5f, color.b * 0.3f, 0};
    b.count = count;
    b.speed = speed;
    b.size = 0.12f;
    return b;
}

// The popup is passed in and must already exist, since the chest keeps a pointer to it. The loot
// and its burst start hidden, and the lid starts closed.
GameObject& ChestTemplate(Scene& scene, GameObject& popup) {
    GameObject& chest = scene.CreateTemplate("Chest");
    auto& c = chest.AddComponent<DungeonChest>();
    auto& box = chest.AddComponent<TriggerVolume>();
    box.size = {2, 2, 1};
    // The trigger stands in front of the chest, from z -1.7 to -0.7, while the base begins at
    // -0.45. The fighter's capsule has a radius of 0.5, so it touches the trigger when its centre
    // is 2.2 short of the chest.
    box.centre = {0, 1, -1.2f};
    c.boxCollider = &box;
    c.textPopup = &popup;
    Block(scene, "Base", &chest, SolidShape::Box, {0, 0.4f, 0}, {1.4f, 0.8f, 0.9f}, kWood);
    Block(scene, "Band", &chest, SolidShape::Box, {0, 0.4f, 0}, {1.45f, 0.14f, 0.95f}, kGoldMetal);
    GameObject& lid = scene.CreateObject("Lid", &chest);
    // This object is the hinge: it sits on the base's top, 0.4 + 0.4 = 0.8, at its back edge, z
    // 0.45. The lid's solids are moved back by -0.45 to lie over the base, so turning the hinge
    // swings them up from the rear instead of spinning them about their middle.
    lid.SetLocalPosition({0, 0.8f, 0.45f});
    Block(scene, "LidTop", &lid, SolidShape::Box, {0, 0.15f, -0.45f}, {1.45f, 0.3f, 0.92f}, {0.55f, 0.35f, 0.18f, 1});
    Block(scene, "Lock", &lid, SolidShape::Box, {0, 0.02f, -0.93f}, {0.22f, 0.26f, 0.06f}, kGoldMetal);
    c.chestLid = &lid;
    c.openedLidRotation = {-110, 0, 0};
    GameObject& gold = scene.CreateObject("Gold", &chest);
    Block(scene, "Coins", &gold, SolidShape::Sphere, {0, 0.85f, 0}, {1.1f, 0.35f, 0.7f}, kGoldMetal);
    gold.SetActive(false);
    GameObject& scroll = scene.CreateObject("Blueprint", &chest);
    // Turned 90 degrees about z so that the cylinder lies on its side.
    Block(scene, "Scroll", &scroll, SolidShape::Cylinder, {0, 0.95f, 0}, {0.25f, 0.6f, 0.25f}, {0.3f, 0.55f, 0.95f, 1}, {0, 0, 90});
    Block(scene, "Glow", &scroll, SolidShape::Sphere, {0, 0.95f, 0}, {0.7f, 0.5f, 0.5f}, {0.5f, 0.75f, 1, 0.45f});
    scroll.SetActive(false);
    // Gold comes first and the blueprint second. The list carries no names, so keep this order in
    // step with the code that picks from it.
    c.rewardsVisualObject = {&gold, &scroll};
    c.openParticles = &Burst(scene, "OpenParticles", chest, {0, 1, 0}, kGoldMetal, 28, 4);
    ParticleBurst& reward = Burst(scene, "RewardParticles", chest, {0, 1.2f, 0}, {0.5f, 0.8f, 1, 1}, 40, 5);
    // The reward burst's object is off until it is wanted; the opening burst's object stays on.
    reward.Object().SetActive(false);
    c.rewardParticles = {&reward};
    return chest;
}

// The figure of an enemy: its body of solids under "Body", which the clips move.
void Figure(Scene& scene, GameObject& body, const EnemyFigure& f) {
    // There is no default case. A new FigureKind would get no body, just the eyes below at the
    // upright height, so add its solids here and its eye position there.
    switch (f.kind) {
        case FigureKind::Brute:
            Block(scene, "Torso", &body, SolidShape::Capsule, {0, 0.9f, 0}, {0.8f, 0.7f, 0.6f}, f.body);
            Block(scene, "Head", &body, SolidShape::Sphere, {0, 1.75f, 0.05f}, {0.55f, 0.5f, 0.55f}, f.body);
            Block(scene, "EarL", &body, SolidShape::Sphere, {-0.3f, 1.95f, 0}, {0.18f, 0.28f, 0.1f}, f.accent);
            Block(scene, "EarR", &body, SolidShape::Sphere, {0.3f, 1.95f, 0}, {0.18f, 0.28f, 0.1f}, f.accent);
            Block(scene, "Club", &body, SolidShape::Capsule, {0.55f, 1.0f, 0.3f}, {0.18f, 0.45f, 0.18f}, kWood, {40, 0, 0});
            break;
        case FigureKind::Skeleton:
            Block(scene, "Spine", &body, SolidShape::Cylinder, {0, 0.95f, 0}, {0.14f, 0.8f, 0.14f}, f.body);
            Block(scene, "Ribs", &body, SolidShape::Box, {0, 1.15f, 0}, {0.6f, 0.45f, 0.3f}, f.body);
            Block(scene, "Skull", &body, SolidShape::Sphere, {0, 1.75f, 0}, {0.45f, 0.5f, 0.45f}, f.body);
            Block(scene, "Cloak", &body, SolidShape::Box, {0, 0.55f, -0.1f}, {0.7f, 0.9f, 0.15f}, f.accent);
            Block(scene, "Blade", &body, SolidShape::Box, {0.5f, 1.1f, 0.35f}, {0.08f, 0.9f, 0.12f}, kIron, {30, 0, 0});
            break;
        case FigureKind::Slime:
            Block(scene, "Blob", &body, SolidShape::Sphere, {0, 0.6f, 0}, {1.3f, 1.1f, 1.3f}, f.body);
            Block(scene, "Core", &body, SolidShape::Sphere, {0, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, f.accent);
            break;
        case FigureKind::Spider:
            Block(scene, "Abdomen", &body, SolidShape::Sphere, {0, 0.7f, -0.5f}, {1.0f, 0.8f, 1.1f}, f.body);
            Block(scene, "Head", &body, SolidShape::Sphere, {0, 0.65f, 0.35f}, {0.6f, 0.5f, 0.6f}, f.body);
            Block(scene, "Mark", &body, SolidShape::Sphere, {0, 1.05f, -0.5f}, {0.4f, 0.15f, 0.5f}, f.accent);
            for (int i = 0; i < 4; ++i) {
                // The four pairs of legs stand at z -0.6, -0.25, 0.1 and 0.45. Left and right lean
                // by -60 and 60 degrees, so they mirror each other.
                float z = -0.6f + 0.35f * static_cast<float>(i);
                Block(scene, "LegL" + std::to_string(i), &body, SolidShape::Capsule, {-0.7f, 0.45f, z}, {0.1f, 0.45f, 0.1f}, f.accent, {0, 0, -60});
                Block(scene, "LegR" + std::to_string(i), &body, SolidShape::Capsule, {0.7f, 0.45f, z}, {0.1f, 0.45f, 0.1f}, f.accent, {0, 0, 60});
            }
            break;
    }
    // The eyes must lie at the surface of the head or blob, or they sink in and vanish. The
    // spider's head, for example, is centred at z 0.35 with a half depth of 0.3, so its front is
    // at 0.65 and the eyes at 0.62 just show. They also mark the figure's front as +z.
    float eyeY = f.kind == FigureKind::Slime ? 0.85f : f.kind == FigureKind::Spider ? 0.75f : 1.78f;
    float eyeZ = f.kind == FigureKind::Slime ? 0.6f : f.kind == FigureKind::Spider ? 0.62f : 0.27f;
    Block(scene, "EyeL", &body, SolidShape::Sphere, {-0.12f, eyeY, eyeZ}, {0.1f, 0.1f, 0.06f}, f.eyes);
    Block(scene, "EyeR", &body, SolidShape::Sphere, {0.12f, eyeY, eyeZ}, {0.1f, 0.1f, 0.06f}, f.eyes);
}

// Enemies and bosses share this template code. A boss differs by its name prefix, a crown, a
// slightly higher health canvas, a name label and the DungeonBoss component, and everything else
// changed here affects both.
GameObject& EnemyTemplate(Scene& scene, const GameContent& content, const EnemyFigure& figure, GameObject& popup, bool boss) {
    GameObject& enemy = scene.CreateTemplate((boss ? "Boss " : "Enemy ") + figure.name);
    auto& animator = enemy.AddComponent<Animator>(RequireController(content, "Enemy"));
    auto& e = enemy.AddComponent<DungeonEnemy>();
    auto& health = enemy.AddComponent<EnemyHealthBar>();
    auto& box = enemy.AddComponent<TriggerVolume>();
    box.size = {1.2f, 3, 1};
    auto& source = enemy.AddComponent<AudioSource>();
    source.volume = 0.6f;
    e.enemyHealthBar = &health;
    e.animator = &animator;
    e.damageTextPopup = &popup;
    e.audioSource = &source;
    const auto& sounds = content.sounds.enemySounds;
    const AudioClip* hit = &sounds[kEnemyHitSound];
    const AudioClip* death = &sounds[kEnemyDeathSound];
    // Five slots are filled from three clips: hit in 0 and 2, attack in 1, death in 3 and 4. The
    // slot decides when a clip is used, so the order must stay. The pointers go into content's own
    // sound list, which must not be resized afterwards.
    e.sounds = {hit, &sounds[kEnemyAttackSound], hit, death, death};
    // The figure hangs on its own child, so the clips can move it without moving the trigger or
    // the health canvas, which belong to the enemy's root.
    GameObject& body = scene.CreateObject("Body", &enemy);
    Figure(scene, body, figure);
    if (boss) {
        // The crown rests on the head: brute and skeleton heads end at 1.75 + 0.25 = 2.0, and a
        // crown centred on 2.1 and 0.2 high starts there. The slime is lower, with its top at 0.6
        // + 0.55 = 1.15, and so needs its own height.
        Block(scene, "Crown", &body, SolidShape::Cylinder, {0, figure.kind == FigureKind::Slime ? 1.3f : 2.1f, 0}, {0.45f, 0.2f, 0.45f},
               figure.accent);
    }

    GameObject& canvas = scene.CreateObject("HealthCanvas", &enemy);
    // Heights below are measured from this canvas. On a boss the bar is at 2.6, the health number
    // at 2.92 and the name at 3.35.
    canvas.SetLocalPosition({0, boss ? 2.6f : 2.5f, 0});
    health.canvas = &canvas;
    GameObject& bar = scene.CreateObject("Bar", &canvas);
    health.healthBar = &bar;
    Block(scene, "Back", &bar, SolidShape::Box, {0, 0, 0}, {1.3f, 0.16f, 0.04f}, {0.1f, 0.05f, 0.05f, 1});
    // Stands 0.03 out of the back plate on the -z side, so it is not buried in it, and leaves a
    // dark rim of 0.05 at each end.
    GameObject& fill = Block(scene, "Fill", &bar, SolidShape::Box, {0, 0, -0.03f}, {1.2f, 0.11f, 0.04f}, {0.9f, 0.18f, 0.15f, 1});
    // This Image links two components: EnemyHealthBar holds it as its bar, and WorldBar takes it
    // as the source for the solid "Fill". Both must point at the same one.
    health.healthBarImage = &bar.AddComponent<Image>();
    health.healthBarImage->raycastTarget = false;
    auto& view = bar.AddComponent<WorldBar>();
    view.source = health.healthBarImage;
    view.fill = &fill;
    // Must equal the width of the "Fill" solid above, 1.2, or the bar's full length and its solid
    // would no longer agree.
    view.width = 1.2f;
    GameObject& hpLabel = scene.CreateObject("HP", &canvas);
    hpLabel.SetLocalPosition({0, 0.32f, 0});
    auto& hpText = hpLabel.AddComponent<WorldText>();
    hpText.size = 0.36f;
    hpText.color = {1, 0.92f, 0.85f, 1};
    health.enemyHPText = &hpText;
    health.hitParticles = &Burst(scene, "HitParticles", enemy, {0, 1.2f, 0.4f}, {1, 0.85f, 0.6f, 1}, 12, 3);
    health.doubleHitParticles = &Burst(scene, "DoubleHitParticles", enemy, {0, 1.4f, 0.4f}, {1, 0.3f, 0.9f, 1}, 24, 5);
    health.deathParticles = &Burst(scene, "DeathParticles", enemy, {0, 1, 0}, {0.6f, 0.55f, 0.5f, 1}, 30, 3);
    health.goldParticles = &Burst(scene, "GoldParticles", enemy, {0, 1.4f, 0}, kGoldMetal, 26, 4.5f);
    // Ordinary enemies get no DungeonBoss component, and so no name label.
    if (boss) {
        GameObject& name = scene.CreateObject("BossName", &canvas);
        name.SetLocalPosition({0, 0.75f, 0});
        auto& label = name.AddComponent<WorldText>();
        label.size = 0.42f;
        label.color = {1, 0.8f, 0.3f, 1};
        enemy.AddComponent<DungeonBoss>().bossName = &label;
    }
    return enemy;
}


// An empty object that marks a place. The components take object pointers for positions, and a
// marker under a parent moves along with it, as the trail tip does with the weapon slot.
GameObject& Marker(Scene& scene, std::string name, GameObject& parent, Vec3 at) {
    GameObject& o = scene.CreateObject(std::move(name), &parent);
    o.SetLocalPosition(at);
    return o;
}

// Unlike the craft panel's helper this one centres the text and is bold by default. Callers that
// need left alignment set it on the returned label.
Label& Text(Scene& scene, GameObject& parent, std::string name, const ui::RectPlace& place, float size, Color color, bool bold = true) {
    return ui::AddLabel(ui::Rect(scene, std::move(name), &parent, place), "", size, color, UiTextDraw::Centre, bold);
}

// Returns the inner fill, not the back plate, because the fill is what the owners change. To reach
// the whole bar, go through the fill's parent. The fill keeps a margin of 3 inside the back.
Image& Bar(Scene& scene, GameObject& parent, std::string name, const ui::RectPlace& place, Color fill) {
    GameObject& back = ui::Rect(scene, std::move(name), &parent, place);
    ui::AddImage(back, palette::kBarBack, 10).raycastTarget = false;
    GameObject& f = ui::Fill(scene, "Fill", &back, 3, 3, 3, 3);
    Image& image = ui::AddImage(f, fill, 8);
    image.raycastTarget = false;
    return image;
}

}  // namespace

// Needs a finished FighterPart: its root, dungeon camera and weapon slot are dereferenced without
// a check. The order inside matters as well, since templates must exist before the builder is
// given them, and the character before the tap button is bound to it. The returned part holds
// plain pointers to things that live in the scene.
DungeonPart BuildDungeon(Scene& scene, const GameContent& content, const InterfacePart& ui, const FighterPart& fighterPart) {
    using namespace palette;
    DungeonPart part;
    const DungeonContent& data = content.dungeon;
    GameObject* root = fighterPart.dungeonRoot;
    GameObject& pieces = scene.CreateObject("Pieces", root);
    // The corridor's first pieces, behind the built ones: the floor the run camera sees at the start.
    GameObject& firstPieces = *(part.firstPieces = &scene.CreateObject("FirstPieces", root));
    for (int i = 1; i <= 6; ++i) {
        GameObject& piece = scene.CreateObject("Piece" + std::to_string(i), &firstPieces);
        // Counts from 1, so the pieces start at z -5 to -30 and together cover -30 to 0, ending
        // where a piece at 0 would begin.
        piece.SetLocalPosition({0, 0, -5.0f * static_cast<float>(i)});
        PieceShell(scene, piece);
    }
    GameObject& enemies = scene.CreateObject("Enemies", root);

    // Templates.
    GameObject& damagePopup = PopupTemplate(scene, "DamagePopup", {1, 1, 1, 1}, 0.8f);
    GameObject& rewardPopup = PopupTemplate(scene, "RewardPopup", kGold, 1.1f);
    auto& builder = *(part.builder = &scene.CreateObject("DungeonBuilder").AddComponent<DungeonBuilder>());
    builder.piecePrefab = &PieceTemplate(scene);
    builder.endWallPrefab = &EndWallTemplate(scene);
    builder.chestPrefab = &ChestTemplate(scene, rewardPopup);
    builder.piecesContainer = &pieces;
    builder.enemiesContainer = &enemies;
    // The templates keep the order of data.enemyFigures, so an index into one list fits the other.
    for (const EnemyFigure& f : data.enemyFigures) builder.enemyPrefabs.push_back(&EnemyTemplate(scene, content, f, damagePopup, false));
    // Bosses are not given to the builder as a list. Each is kept under its figure's name just
    // long enough for the levels below to find theirs.
    std::vector<std::pair<std::string, GameObject*>> bosses;
    for (const EnemyFigure& f : data.bossFigures) bosses.emplace_back(f.name, &EnemyTemplate(scene, content, f, damagePopup, true));
    // Taken by value on purpose: content is const, and the copy gets its boss and logo filled in
    // before it is moved to the builder.
    for (DungeonLevelSettings level : data.levels) {
        // A level whose name matches no figure keeps the levelBoss it came with. The loop does not
        // stop at a match, so with two figures of the same name the later one wins.
        for (auto& [name, boss] : bosses)
            if (name == level.bossFigure) level.levelBoss = boss;
        level.levelLogo = content.pictures.Find(level.logoPicture);
        builder.levels.push_back(std::move(level));
    }

    // The fighter and the camera.
    GameObject& fighter = *fighterPart.root;
    // The fighter may come with an Animator from its preview. That one is then reused with the new
    // controller, since a second Animator on the same object would compete for the same figure.
    if (!fighter.GetComponent<Animator>()) fighter.AddComponent<Animator>(RequireController(content, "Fighter"));
    else fighter.GetComponent<Animator>()->SetController(RequireController(content, "Fighter"));
    auto& capsule = fighter.AddComponent<TriggerVolume>();
    capsule.shape = TriggerVolume::Shape::Capsule;
    capsule.centre = {0, 1, 0};
    capsule.radius = 0.5f;
    auto& source = fighter.AddComponent<AudioSource>();
    source.volume = 0.7f;
    auto& character = *(part.character = &fighter.AddComponent<DungeonCharacter>());
    character.audioSource = &source;
    const auto& fs = content.sounds.fighterSounds;
    // The order is the meaning here too: swing, swing variant, hit taken. The clips stay in
    // content and are just pointed at.
    character.sounds = {&fs[kSwingSound], &fs[kSwingVariantSound], &fs[kHitTakenSound]};
    character.damageTextPopup = &damagePopup;
    character.hitParticles = &Burst(scene, "HitParticles", fighter, {0, 1.2f, 0}, {1, 0.3f, 0.25f, 1}, 16, 3);
    character.canAttackParticles = &Burst(scene, "CanAttackParticles", fighter, {0, 0.1f, 0}, {0.6f, 0.9f, 1, 1}, 14, 2);
    // The weapon looks hang in the hand along its up axis; the trail follows the blade's tip.
    GameObject& tip = Marker(scene, "TrailTip", *fighterPart.weaponSlot, {0, 0.8f, 0});
    // Added to a list, so a weapon with more than one trail can be served by adding further tips.
    character.trailsList.push_back(&tip.AddComponent<WeaponTrail>());

    GameObject* cameraObject = &fighterPart.dungeonCamera->Object();
    auto& tracking = cameraObject->AddComponent<TrackingCamera>();
    tracking.target = &fighter;
    tracking.targetDistance = 0;  // the scene starts on the preview
    FitCamera(*fighterPart.dungeonCamera, content);
    part.camera = cameraObject;

    auto& manager = *(part.manager = &scene.CreateObject("DungeonManager").AddComponent<DungeonManager>());
    manager.dungeonCharacter = &fighter;
    manager.dungeonCharacterPreviewPos = fighterPart.previewPlace;
    // Both start places are children of the dungeon root, while the preview places come from the
    // fighter part. At z -6 the fighter stands on "Piece2", which covers -10 to -5, and the camera
    // starts 17 behind and 10.6 above.
    manager.dungeonCharacterStartPos = &Marker(scene, "FighterStart", *root, {0, 0, -6});
    manager.dungeonCamera = &tracking;
    manager.dungeonCameraPreviewPos = fighterPart.cameraPreviewPlace;
    manager.dungeonCameraStartPos = &Marker(scene, "CameraStart", *root, {0, 10.6f, -23});
    // The builder is made before the manager, so this link can be set no earlier. It must be in
    // place before a dungeon is built.
    builder.dungeonManager = &manager;

    // The run's interface: fog, bars, progress, tap area.
    GameObject* canvas = &ui.canvas->Object();
    // Parent of the two dark strips, the tap area, the bars and the level's name, so switching
    // this one object shows or hides them together. The progress bar and the boss banner hang on
    // the canvas and have switches of their own.
    GameObject& fog = ui::Fill(scene, "DungeonFog", canvas);
    // Below the money's own bar, which it would dim.
    GameObject& fogTop = ui::Rect(scene, "Top", &fog, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, kMoneyBarHeight}, .size = {720, kRunTopBand - kMoneyBarHeight}});
    ui::AddImage(fogTop, {0.02f, 0.02f, 0.04f, 0.4f}).raycastTarget = false;
    GameObject& fogBottom = ui::Rect(scene, "Bottom", &fog, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {720, kRunBottomBand}});
    ui::AddImage(fogBottom, {0.02f, 0.02f, 0.04f, 0.45f}).raycastTarget = false;
    // Down to the canvas's bottom, which a screen taller than 9:16 moves down.
    GameObject& tapArea = ui::Fill(scene, "DungeonTapArea", &fog, 0, kRunTopBand);
    // Invisible through its alpha of 0 but still a pointer target. Turning its raycastTarget off
    // would stop taps from reaching the button.
    ui::AddImage(tapArea, {1, 1, 1, 0});
    Button& tapButton = ui::AddButton(tapArea);
    auto& tap = tapArea.AddComponent<TapDungeon>();
    tap.canvasTransform = ui.overlay;
    GameObject& circle = scene.CreateTemplate("DungeonTapCircle");
    circle.AddComponent<UiRect>(Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{8, 8});
    // The circle must not take the pointer, or it would catch the next tap made at the same spot.
    ui::AddImage(circle, {0.75f, 0.9f, 1, 0.85f}, 0, content.pictures.Find("circle")).raycastTarget = false;
    circle.AddComponent<TapCircle>();
    tap.tapCirclePrefab = &circle;
    // One tap runs both operations, the strike and the circle. They are bound by name, so a
    // renamed operation has to be changed here as well.
    tapButton.BindOperation(character, "HitEnemyOnClick");
    tapButton.BindOperation(tap, "OnPointerClick");
    Label& tapHint = Text(scene, tapArea, "Hint", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -18}, .size = {640, 36}}, 26, kTextDim, false);
    tapHint.text = "Tap to strike when the fighter is ready";
    // Just the parent is switched off. Its children stay on, so they appear as soon as the fog
    // does.
    fog.SetActive(false);
    manager.dungeonFogUI = &fog;
    part.tapArea = &tapArea;

    // The fighter's health and armour side by side in the lower band, under the level's name, out of the fight's way.
    GameObject& bars = ui::Rect(scene, "DungeonBars", &fog, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -66}, .size = {672, 44}});
    // Across the 672 wide strip the heart takes 0 to 44, health 52 to 320, the shield 352 to 396
    // and armour 404 to 672. Moving one means moving its partner, as the icons are placed by the
    // calls below.
    character.healthImageFilled = &Bar(scene, bars, "Health", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {52, 0}, .size = {268, 40}}, {0.85f, 0.2f, 0.2f, 1});
    character.armorImageFilled = &Bar(scene, bars, "Armor", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {404, 0}, .size = {268, 40}}, {0.45f, 0.65f, 0.95f, 1});
    auto iconLabel = [&](const char* name, float x, const char* picture) {
        GameObject& icon = ui::Rect(scene, name, &bars, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {x, 0}, .size = {44, 44}});
        ui::AddImage(icon, {1, 1, 1, 1}, 0, content.pictures.Find(picture)).raycastTarget = false;
    };
    iconLabel("HealthIcon", 0, "heart");
    iconLabel("ArmorIcon", 352, "shield");
    // The number is a child of the fill's object, so it goes wherever the bar goes and is hidden
    // with it.
    character.hpText = &Text(scene, character.healthImageFilled->Object(), "Value", {.size = {260, 36}}, 28, kText);
    character.armorText = &Text(scene, character.armorImageFilled->Object(), "Value", {.size = {260, 36}}, 28, kText);
    part.bars = &bars;

    // Starts at 240 - 64 = 176 and ends at 202, inside the top band and clear of the money's bar,
    // which ends at 150.
    GameObject& progress = ui::Rect(scene, "DungeonProgress", canvas, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, kRunTopBand - 64}, .size = {560, 26}});
    manager.progressBarFill = &Bar(scene, progress, "Bar", {.size = {520, 22}}, kBarFill);
    manager.progressBarFill->fillAmount = 0;
    // The crown and the level's logo are centred on the two ends of the 560 wide strip, so each
    // sticks out by half its width, 24.
    GameObject& bossMark = ui::Rect(scene, "Boss", &progress, {.anchor = {1, 0.5f}, .pivot = {0.5f, 0.5f}, .position = {0, 0}, .size = {48, 48}});
    ui::AddImage(bossMark, {1, 1, 1, 1}, 0, content.pictures.Find("crown")).raycastTarget = false;
    builder.levelName = &Text(scene, fog, "LevelName", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -128}, .size = {560, 44}}, 32, kGold);
    GameObject& logo = ui::Rect(scene, "LevelLogo", &progress, {.anchor = {0, 0.5f}, .pivot = {0.5f, 0.5f}, .position = {0, 0}, .size = {48, 48}});
    // Has no picture yet; the builder holds the image so that it can show the logo of the chosen
    // level.
    builder.levelLogo = &ui::AddImage(logo, {1, 1, 1, 1});
    builder.levelLogo->raycastTarget = false;
    progress.SetActive(false);
    manager.dungeonProgressBar = &progress;

    // Over the progress bar while a boss is fought, which stands too tall for the bar over its head.
    auto& bossBanner = manager.Object().AddComponent<BossBanner>();
    // Fills 150 to 240 and is opaque, so the progress bar and its 48 high icons, at 165 to 213,
    // are hidden behind it. It has to be created after the progress bar to come later in child
    // order.
    GameObject& banner = ui::Rect(scene, "BossBanner", canvas, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, kMoneyBarHeight}, .size = {720, kRunTopBand - kMoneyBarHeight}});
    ui::AddImage(banner, {0.10f, 0.04f, 0.04f, 1}).raycastTarget = false;
    bossBanner.nameText = &Text(scene, banner, "Name", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 4}, .size = {640, 38}}, 30, {1, 0.8f, 0.3f, 1});
    // The bar is 600 wide in a 720 wide banner, so it starts at 60, just past the crown, which
    // ends at 12 + 44 = 56.
    bossBanner.healthFill = &Bar(scene, banner, "Health", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 46}, .size = {600, 36}}, {0.85f, 0.2f, 0.2f, 1});
    bossBanner.healthText = &Text(scene, bossBanner.healthFill->Object(), "Value", {.size = {580, 32}}, 26, kText);
    GameObject& crown = ui::Rect(scene, "Crown", &banner, {.anchor = {0, 0}, .pivot = {0, 0}, .position = {12, 40}, .size = {44, 44}});
    ui::AddImage(crown, {1, 1, 1, 1}, 0, content.pictures.Find("crown")).raycastTarget = false;
    // The BossBanner component sits on the manager's object, not on this one, so hiding the banner
    // does not switch off the component that has to show it again.
    banner.SetActive(false);
    bossBanner.banner = &banner;

    // The entering overlay.
    GameObject& entering = ui::Fill(scene, "DungeonEntering", canvas);
    // The overlay darkens the screen but does not take the pointer.
    ui::AddImage(entering, {0, 0, 0, 0.85f}).raycastTarget = false;
    entering.AddComponent<EnteringDungeonPanel>();
    Text(scene, entering, "Text", {.size = {600, 80}}, 56, kGold).text = "Into the dungeon...";
    entering.SetActive(false);
    part.enteringPanel = &entering;

    // The reward panel.
    GameObject& rewardRoot = scene.CreateObject("DungeonReward", canvas);
    // The root stretches over the canvas and stays on, and the component lives there. Just the
    // "Panel" child is hidden, so the component's own object is active before the panel is first
    // opened.
    rewardRoot.AddComponent<UiRect>(UiRect::Stretched());
    auto& reward = *(part.rewardPanel = &rewardRoot.AddComponent<DungeonRewardPanel>());
    GameObject& panel = ui::Fill(scene, "Panel", &rewardRoot);
    // Left as a pointer target, so the dimmed area keeps taps from what lies beneath while the
    // panel is open. The card lets them through to this image.
    ui::AddImage(panel, {0, 0, 0, 0.6f});
    GameObject& card = ui::Rect(scene, "Card", &panel, {.size = {620, 760}});
    ui::AddImage(card, kPanel, 28).raycastTarget = false;
    reward.panel = &panel;
    reward.successTitle = &Text(scene, card, "SuccessTitle", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 30}, .size = {560, 70}}, 60, kGold).Object();
    reward.successTitle->GetComponent<Label>()->text = "Victory!";
    // Takes the same place as the success title, and neither is hidden here, so one of them must
    // be switched off before the panel is shown.
    reward.lostTitle = &Text(scene, card, "LostTitle", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 30}, .size = {560, 70}}, 60, {1, 0.5f, 0.45f, 1}).Object();
    reward.lostTitle->GetComponent<Label>()->text = "Defeated";
    for (int i = 0; i < 3; ++i) {
        // The stars are centred at x -150, 0 and 150. At 120 wide, that leaves 30 between
        // neighbours.
        GameObject& star = ui::Rect(scene, "Star" + std::to_string(i), &card, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0.5f}, .position = {static_cast<float>(i - 1) * 150, 180}, .size = {120, 120}});
        Image& image = ui::AddImage(star, {1, 1, 1, 1}, 0, &data.star);
        image.raycastTarget = false;
        // Scaled to nothing, so a star is on but unseen until its scale is raised.
        star.SetLocalScale({0, 0, 0});
        reward.starsViewImage.push_back(&image);
    }
    // Builds an icon with a caption and returns its group, so the pair can be shown or hidden as
    // one. Groups are 230 wide and centred at -130 and 130, which leaves 30 between them: the left
    // one ends at -15, the right one starts at 15.
    auto marker = [&](const char* name, float x, float y, const Picture* picture, const char* caption) {
        GameObject& g = ui::Rect(scene, name, &card, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0.5f}, .position = {x, y}, .size = {230, 70}});
        GameObject& icon = ui::Rect(scene, "Icon", &g, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .size = {60, 60}});
        ui::AddImage(icon, {1, 1, 1, 1}, 0, picture).raycastTarget = false;
        Label& l = Text(scene, g, "Text", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {68, 0}, .size = {160, 40}}, 26, kText, false);
        l.align = UiTextDraw::Left;
        l.text = caption;
        return &g;
    };
    reward.blueprintGroup = marker("BlueprintGroup", -130, 290, &data.blueprint, "Blueprint");
    reward.crystalGroup = marker("CrystalGroup", 130, 290, &data.crystal, "Skill point");
    reward.moneyForEnemies = &Text(scene, card, "Enemies", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 360}, .size = {520, 44}}, 34, kText, false);
    reward.moneyForChest = &Text(scene, card, "Chest", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 410}, .size = {520, 44}}, 34, kText, false);
    GameObject& total = ui::Rect(scene, "Total", &card, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 470}, .size = {520, 70}});
    // The coin is held by its right edge at -90 and the amount by its left edge at -80, so the gap
    // stays 10 and a longer number grows to the right.
    GameObject& coin = ui::Rect(scene, "Coin", &total, {.anchor = {0.5f, 0.5f}, .pivot = {1, 0.5f}, .position = {-90, 0}, .size = {56, 56}});
    ui::AddImage(coin, {1, 1, 1, 1}, 0, content.pictures.Find("coin")).raycastTarget = false;
    reward.allMoneyBottomText = &Text(scene, total, "Value", {.anchor = {0.5f, 0.5f}, .pivot = {0, 0.5f}, .position = {-80, 0}, .size = {260, 64}}, 52, kGold);
    reward.allMoneyBottomText->align = UiTextDraw::Left;
    reward.bottomBlueprintsGroup = marker("BottomBlueprints", -130, 580, &data.blueprint, "New blueprint");
    reward.bottomCrystalGroup = marker("BottomCrystal", 130, 580, &data.crystal, "Skill unlocked");
    reward.successParticles = &Marker(scene, "SuccessParticles", *root, {});
    reward.lostParticles = &Marker(scene, "LostParticles", *root, {});
    GameObject& close = ui::Rect(scene, "CloseButton", &card, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -24}, .size = {300, 84}});
    ui::AddImage(close, kButton, 22);
    ui::AddButton(close).BindOperation(reward, "ClosePanel");
    Text(scene, close, "Text", {.size = {280, 70}}, 40, kButtonText).text = "Collect";
    // The whole card starts hidden with its parent, including the close button kept in the part.
    panel.SetActive(false);
    part.closeButton = &close;
    // Fighter and builder were made long before the panel, so they get it here. Both hold the same
    // one, and neither may use it before this point.
    character.rewardPanel = &reward;
    builder.rewardPanel = &reward;
    return part;
}

}  // namespace anvil::game
