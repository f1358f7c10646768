/*
 * Builds the dungeon's root with a small preview room, the fighter made of simple solids, a look
 * for each weapon and armour row of the content, and the dungeon camera. The body and its two
 * slots come first, because the looks are created as children of the slots and move with the
 * fighter. The looks are gathered both by slot and by craft row; nothing here picks which of them
 * shows. At the end the camera and the fighter are turned to face each other.
 */
#include "engine/scene/Scene.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/SceneSolids.h"

namespace anvil::game {

namespace {

constexpr Color kSkin{0.93f, 0.72f, 0.56f, 1};
constexpr Color kTunic{0.30f, 0.42f, 0.62f, 1};
constexpr Color kTrousers{0.22f, 0.18f, 0.16f, 1};
constexpr Color kHair{0.30f, 0.18f, 0.10f, 1};
constexpr Color kWood{0.50f, 0.32f, 0.18f, 1};
constexpr Color kLeather{0.52f, 0.34f, 0.20f, 1};
constexpr Color kStone{0.33f, 0.31f, 0.32f, 1};
constexpr Color kStoneDark{0.22f, 0.21f, 0.23f, 1};

// Far from the forge's room, where the dungeon camera looks.
constexpr Vec3 kDungeonOrigin{60, 0, 0};
// Counted from the dungeon's origin, like the places of the camera, so in the world the preview
// stands at 60, 0, -40.
constexpr Vec3 kPreviewPlace{0, 0, -40};
// Where the preview camera stands from the fighter.
constexpr Vec3 kPreviewCameraOffset{-9, 0.25f, 0};

// Better items look it: leather and wood, then iron, then bright steel.
Color MetalOf(int value) {
    // Both limits belong to the lower grade: 3 is still leather, 4 to 8 are iron, and 9 is the
    // first steel. Zero and negative values count as leather.
    if (value <= 3) return kLeather;
    if (value <= 8) return {0.46f, 0.48f, 0.52f, 1};
    return {0.82f, 0.85f, 0.90f, 1};
}

// The parts are placed in the slot's space with the grip near its origin, so moving or turning the
// slot carries each weapon with it. A picture that is neither axe nor hammer gets a blade.
GameObject& WeaponLook(Scene& scene, const CraftRowData& row, GameObject& hand) {
    GameObject& look = scene.CreateObject("Look" + std::to_string(row.panelID), &hand);
    Color metal = MetalOf(row.value);
    if (row.picture == "axe") {
        Block(scene, "Haft", &look, SolidShape::Box, {0, 0.35f, 0}, {0.06f, 0.9f, 0.06f}, kWood);
        Block(scene, "Head", &look, SolidShape::Box, {0.12f, 0.68f, 0}, {0.26f, 0.24f, 0.05f}, metal);
    } else if (row.picture == "hammer") {
        Block(scene, "Haft", &look, SolidShape::Box, {0, 0.35f, 0}, {0.07f, 0.9f, 0.07f}, kWood);
        Block(scene, "Head", &look, SolidShape::Box, {0, 0.74f, 0}, {0.36f, 0.2f, 0.2f}, metal);
    } else {
        // Blades: a dagger is short, a sword grows with its worth.
        float length = row.picture == "dagger" ? 0.38f : 0.62f + 0.02f * static_cast<float>(row.value);
        Block(scene, "Grip", &look, SolidShape::Box, {0, 0.02f, 0}, {0.05f, 0.16f, 0.05f}, kWood);
        Block(scene, "Guard", &look, SolidShape::Box, {0, 0.11f, 0}, {0.22f, 0.04f, 0.06f}, {0.80f, 0.62f, 0.22f, 1});
        // The centre moves up by half the length, so the lower end stays at 0.13, right on top of
        // the guard (0.11 + 0.02). A sword worth 9 is 0.62 + 0.18 = 0.80 long and reaches up to
        // 0.93.
        Block(scene, "Blade", &look, SolidShape::Box, {0, 0.13f + length / 2, 0}, {0.07f, length, 0.02f}, metal);
    }
    return look;
}

// The armour slot is never moved from the body's origin, so these places are the body's own and
// can be compared directly with those of its blocks. A picture other than helmet or shield gets
// the plate.
GameObject& ArmourLook(Scene& scene, const CraftRowData& row, GameObject& body) {
    GameObject& look = scene.CreateObject("Look" + std::to_string(row.panelID), &body);
    Color metal = MetalOf(row.value);
    if (row.picture == "helmet") {
        // Wider than the head (0.52 against 0.44) and higher than the hair, so neither pokes
        // through. Changing the head means checking this too.
        Block(scene, "Dome", &look, SolidShape::Sphere, {0, 1.80f, 0}, {0.52f, 0.38f, 0.52f}, metal);
        Block(scene, "Rim", &look, SolidShape::Cylinder, {0, 1.72f, 0}, {0.54f, 0.04f, 0.54f}, metal);
    } else if (row.picture == "shield") {
        // A cylinder stands upright by default; the turn of 90 about x points its flat side along
        // z, the way the body faces.
        Block(scene, "Shield", &look, SolidShape::Cylinder, {-0.44f, 1.0f, 0.16f}, {0.56f, 0.05f, 0.56f}, kWood, {90, 0, 0});
        Block(scene, "Boss", &look, SolidShape::Sphere, {-0.44f, 1.0f, 0.2f}, {0.14f, 0.14f, 0.1f}, metal);
    } else {
        Block(scene, "Plate", &look, SolidShape::Capsule, {0, 1.0f, 0}, {0.70f, 0.52f, 0.56f}, metal);
        Block(scene, "ShoulderL", &look, SolidShape::Sphere, {-0.33f, 1.3f, 0}, {0.26f, 0.2f, 0.3f}, metal);
        Block(scene, "ShoulderR", &look, SolidShape::Sphere, {0.33f, 1.3f, 0}, {0.26f, 0.2f, 0.3f}, metal);
    }
    return look;
}

}  // namespace

FighterPart BuildFighter(Scene& scene, const GameContent& content) {
    FighterPart part;
    GameObject& dungeon = *(part.dungeonRoot = &scene.CreateObject("Dungeon"));
    dungeon.SetLocalPosition(kDungeonOrigin);
    // The preview room lies behind the corridor's start, out of the run camera's sight; the
    // fighter faces -x in it and the camera looks at its front along +x.
    GameObject& room = *(part.previewRoom = &scene.CreateObject("PreviewRoom", &dungeon));
    room.SetLocalPosition(kPreviewPlace);
    // The floor runs from x = -10 to 4, so the camera at x = -9 stands over it. That end has no
    // wall, which leaves the space behind the camera open.
    Block(scene, "Floor", &room, SolidShape::Box, {-3, -0.1f, 0}, {14, 0.2f, 8}, kStone);
    Block(scene, "BackWall", &room, SolidShape::Box, {3, 2, 0}, {0.3f, 4.4f, 8}, kStoneDark);
    Block(scene, "LeftWall", &room, SolidShape::Box, {-3, 2, -4}, {14, 4.4f, 0.3f}, kStoneDark);
    Block(scene, "RightWall", &room, SolidShape::Box, {-3, 2, 4}, {14, 4.4f, 0.3f}, kStoneDark);
    Block(scene, "Banner", &room, SolidShape::Box, {2.8f, 2.4f, 0}, {0.05f, 1.8f, 1.1f}, {0.55f, 0.16f, 0.14f, 1});

    // Stands at the same spot as the room but is a separate object, so the fighter can be taken
    // elsewhere without dragging the walls along.
    GameObject& place = *(part.previewPlace = &scene.CreateObject("PreviewPlace", &dungeon));
    place.SetLocalPosition(kPreviewPlace);
    GameObject& fighter = *(part.root = &scene.CreateObject("Fighter", &place));
    GameObject& body = *(part.body = &scene.CreateObject("Body", &fighter));
    Block(scene, "Torso", &body, SolidShape::Capsule, {0, 0.95f, 0}, {0.6f, 0.6f, 0.48f}, kTunic);
    Block(scene, "Head", &body, SolidShape::Sphere, {0, 1.72f, 0}, {0.44f, 0.44f, 0.44f}, kSkin);
    Block(scene, "Hair", &body, SolidShape::Sphere, {0, 1.84f, -0.05f}, {0.42f, 0.24f, 0.42f}, kHair);
    Block(scene, "LegL", &body, SolidShape::Capsule, {-0.14f, 0.22f, 0}, {0.2f, 0.26f, 0.2f}, kTrousers);
    Block(scene, "LegR", &body, SolidShape::Capsule, {0.14f, 0.22f, 0}, {0.2f, 0.26f, 0.2f}, kTrousers);
    Block(scene, "ArmL", &body, SolidShape::Capsule, {-0.38f, 1.02f, 0}, {0.16f, 0.3f, 0.16f}, kSkin, {0, 0, -10});
    Block(scene, "ArmR", &body, SolidShape::Capsule, {0.38f, 1.02f, 0.08f}, {0.16f, 0.3f, 0.16f}, kSkin, {-30, 0, 10});
    GameObject& hand = *(part.weaponSlot = &scene.CreateObject("WeaponSlot", &body));
    hand.SetLocalPosition({0.42f, 0.8f, 0.22f});
    // Weapons are built upright in the slot, and this one turn tips them all forward, towards the
    // body's +z.
    hand.SetLocalEuler({40, 0, 0});
    part.armorSlot = &scene.CreateObject("ArmorSlot", &body);

    GameObject& plain = scene.CreateObject("Clothes", part.armorSlot);
    Block(scene, "Belt", &plain, SolidShape::Cylinder, {0, 0.8f, 0}, {0.62f, 0.05f, 0.5f}, kLeather);
    // The plain clothes take index 0, so the first armour row is at index 1. The weapon list has
    // no such entry and starts with the first weapon at 0.
    part.armorLooks.push_back(&plain);
    for (const CraftRowData& row : content.craftRows) {
        GameObject* look = nullptr;
        if (row.equipment == EquipmentType::Weapon) part.weaponLooks.push_back(look = &WeaponLook(scene, row, hand));
        else if (row.equipment == EquipmentType::Armor)
            part.armorLooks.push_back(look = &ArmourLook(scene, row, *part.armorSlot));
        // Pushed for each craft row, even when it is null because the row is neither weapon nor
        // armour, so looksByRow keeps the same indexes as content.craftRows. Readers must expect
        // null.
        part.looksByRow.push_back(look);
    }

    // The fighter carries the dungeon's light: ahead of it along its facing, over its head.
    GameObject& lantern = scene.CreateObject("Lantern", &fighter);
    lantern.SetLocalPosition({0, 3.4f, 2.2f});
    auto& light = lantern.AddComponent<PointLight>();
    light.intensity = 1.5f;
    light.range = 16;
    light.color = {1, 0.78f, 0.52f, 1};

    // Placed as the preview places it: level with the fighter, looking at its front.
    part.cameraPreviewPlace = &scene.CreateObject("CameraPreviewPlace", &dungeon);
    // Holds the camera's starting place, -9, 0.25, -40 within the dungeon, as an object of its
    // own, so it is still known after the camera has moved away. The camera below has to start
    // from the same sum.
    part.cameraPreviewPlace->SetLocalPosition(kPreviewPlace + kPreviewCameraOffset);
    GameObject& cameraObject = scene.CreateObject("DungeonCamera", &dungeon);
    cameraObject.SetLocalPosition(kPreviewPlace + kPreviewCameraOffset);
    cameraObject.SetLocalEuler({7, 90, 0});
    // The fighter's front is its local +z, which this turns to -x, while the camera's 90 makes it
    // look along +x. Only the two together show the fighter from the front, and the lantern, being
    // its child, swings round to the camera's side.
    fighter.SetLocalEuler({0, -90, 0});
    part.dungeonCamera = &cameraObject.AddComponent<Camera>();
    part.dungeonCamera->verticalFov = 50;
    part.dungeonCamera->priority = 1;
    part.dungeonCamera->clear = {0.05f, 0.045f, 0.06f, 1};
    return part;
}

}  // namespace anvil::game
