#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"

namespace anvil::game {

namespace {

GameObject& Block(Scene& scene, std::string name, GameObject* parent, SolidShape shape, Vec3 position, Vec3 scale,
                  Color color, Vec3 euler = {}) {
    GameObject& o = scene.CreateObject(std::move(name), parent);
    o.SetLocalPosition(position);
    o.SetLocalScale(scale);
    o.SetLocalEuler(euler);
    auto& solid = o.AddComponent<Solid>();
    solid.shape = shape;
    solid.color = color;
    return o;
}

constexpr Color kFloor{0.42f, 0.33f, 0.25f, 1};
constexpr Color kWall{0.55f, 0.45f, 0.36f, 1};
constexpr Color kStone{0.40f, 0.38f, 0.37f, 1};
constexpr Color kIron{0.28f, 0.29f, 0.32f, 1};
constexpr Color kSteel{0.72f, 0.75f, 0.80f, 1};
constexpr Color kWood{0.50f, 0.32f, 0.18f, 1};
constexpr Color kSkin{0.93f, 0.72f, 0.56f, 1};

// A person of two solids and an arm; faces +z of its own object.
GameObject& Person(Scene& scene, std::string name, Vec3 position, float yaw, Color body, Color accent) {
    GameObject& root = scene.CreateObject(std::move(name));
    root.SetLocalPosition(position);
    root.SetLocalEuler({0, yaw, 0});
    GameObject& torso = scene.CreateObject("Body", &root);
    Block(scene, "Torso", &torso, SolidShape::Capsule, {0, 0.95f, 0}, {0.62f, 0.62f, 0.5f}, body);
    Block(scene, "Belt", &torso, SolidShape::Cylinder, {0, 0.78f, 0}, {0.64f, 0.05f, 0.52f}, accent);
    Block(scene, "Head", &torso, SolidShape::Sphere, {0, 1.72f, 0}, {0.46f, 0.46f, 0.46f}, kSkin);
    Block(scene, "Hair", &torso, SolidShape::Sphere, {0, 1.84f, -0.04f}, {0.44f, 0.26f, 0.44f}, accent);
    Block(scene, "LegL", &torso, SolidShape::Capsule, {-0.14f, 0.22f, 0}, {0.2f, 0.26f, 0.2f}, {0.25f, 0.2f, 0.18f, 1});
    Block(scene, "LegR", &torso, SolidShape::Capsule, {0.14f, 0.22f, 0}, {0.2f, 0.26f, 0.2f}, {0.25f, 0.2f, 0.18f, 1});
    return root;
}

}  // namespace

ForgeRoom BuildRoom(Scene& scene, const GameContent& content) {
    ForgeRoom room;
    GameObject& world = scene.CreateObject("Room");
    Block(scene, "Floor", &world, SolidShape::Box, {0, -0.1f, 4.5f}, {7, 0.2f, 9}, kFloor);
    Block(scene, "BackWall", &world, SolidShape::Box, {0, 2, 8.6f}, {7, 4.2f, 0.3f}, kWall);
    Block(scene, "LeftWall", &world, SolidShape::Box, {-3.4f, 2, 4.5f}, {0.3f, 4.2f, 9}, {0.50f, 0.40f, 0.32f, 1});
    Block(scene, "RightWall", &world, SolidShape::Box, {3.4f, 2, 4.5f}, {0.3f, 4.2f, 9}, {0.50f, 0.40f, 0.32f, 1});
    Block(scene, "Beam", &world, SolidShape::Box, {0, 3.6f, 8.3f}, {6.8f, 0.25f, 0.3f}, kWood);

    // The furnace in the back left corner, glowing.
    GameObject& furnace = scene.CreateObject("Furnace", &world);
    furnace.SetLocalPosition({-2.2f, 0, 7.6f});
    Block(scene, "Hearth", &furnace, SolidShape::Box, {0, 0.9f, 0}, {1.8f, 1.8f, 1.4f}, kStone);
    Block(scene, "Mouth", &furnace, SolidShape::Box, {0, 0.8f, -0.66f}, {1.0f, 0.7f, 0.1f}, {0.10f, 0.05f, 0.03f, 1});
    Block(scene, "Embers", &furnace, SolidShape::Box, {0, 0.62f, -0.7f}, {0.8f, 0.2f, 0.06f}, {1.0f, 0.45f, 0.10f, 1});
    Block(scene, "Chimney", &furnace, SolidShape::Box, {0, 2.8f, 0.2f}, {0.8f, 2.2f, 0.8f}, {0.36f, 0.34f, 0.33f, 1});
    GameObject& glow = scene.CreateObject("FurnaceLight", &furnace);
    glow.SetLocalPosition({0, 1.0f, -1.4f});
    auto& light = glow.AddComponent<PointLight>();
    light.intensity = 1.6f;
    light.range = 6.5f;

    // Furnishings.
    Block(scene, "Barrel", &world, SolidShape::Cylinder, {2.5f, 0.55f, 7.4f}, {0.8f, 0.55f, 0.8f}, kWood);
    Block(scene, "BarrelBand", &world, SolidShape::Cylinder, {2.5f, 0.75f, 7.4f}, {0.84f, 0.04f, 0.84f}, kIron);
    Block(scene, "Table", &world, SolidShape::Box, {2.4f, 0.8f, 5.6f}, {1.2f, 0.12f, 1.8f}, kWood);
    Block(scene, "TableLegA", &world, SolidShape::Box, {1.95f, 0.38f, 4.9f}, {0.12f, 0.76f, 0.12f}, kWood);
    Block(scene, "TableLegB", &world, SolidShape::Box, {2.85f, 0.38f, 6.3f}, {0.12f, 0.76f, 0.12f}, kWood);
    Block(scene, "TableLegC", &world, SolidShape::Box, {1.95f, 0.38f, 6.3f}, {0.12f, 0.76f, 0.12f}, kWood);
    Block(scene, "TableLegD", &world, SolidShape::Box, {2.85f, 0.38f, 4.9f}, {0.12f, 0.76f, 0.12f}, kWood);
    Block(scene, "Helmet", &world, SolidShape::Sphere, {2.3f, 1.0f, 5.3f}, {0.36f, 0.3f, 0.36f}, kSteel);
    GameObject& rack = scene.CreateObject("WeaponRack", &world);
    rack.SetLocalPosition({1.0f, 0, 8.35f});
    Block(scene, "Rail", &rack, SolidShape::Box, {0, 1.9f, 0}, {1.8f, 0.1f, 0.12f}, kWood);
    for (int i = 0; i < 3; ++i) {
        float x = -0.6f + 0.6f * static_cast<float>(i);
        Block(scene, "Blade" + std::to_string(i), &rack, SolidShape::Box, {x, 1.45f, -0.05f}, {0.1f, 1.1f, 0.04f}, kSteel);
        Block(scene, "Guard" + std::to_string(i), &rack, SolidShape::Box, {x, 2.0f, -0.06f}, {0.34f, 0.06f, 0.06f}, {0.85f, 0.65f, 0.2f, 1});
    }
    GameObject& shield = scene.CreateObject("Shield", &world);
    shield.SetLocalPosition({-0.6f, 2.3f, 8.4f});
    Block(scene, "Rim", &shield, SolidShape::Cylinder, {0, 0, 0.02f}, {0.95f, 0.04f, 0.95f}, {0.80f, 0.62f, 0.22f, 1}, {90, 0, 0});
    Block(scene, "Face", &shield, SolidShape::Cylinder, {0, 0, -0.01f}, {0.82f, 0.04f, 0.82f}, {0.62f, 0.16f, 0.13f, 1}, {90, 0, 0});
    Block(scene, "Boss", &shield, SolidShape::Sphere, {0, 0, -0.04f}, {0.22f, 0.22f, 0.12f}, {0.80f, 0.62f, 0.22f, 1});
    Block(scene, "Bar", &shield, SolidShape::Box, {0, 0, -0.035f}, {0.1f, 0.78f, 0.02f}, {0.80f, 0.62f, 0.22f, 1});

    // The anvil in the middle, the sword being worked on it.
    GameObject& anvil = scene.CreateObject("Anvil", &world);
    anvil.SetLocalPosition({0, 0, 4.6f});
    Block(scene, "Stump", &anvil, SolidShape::Cylinder, {0, 0.3f, 0}, {0.7f, 0.3f, 0.7f}, kWood);
    Block(scene, "Waist", &anvil, SolidShape::Box, {0, 0.72f, 0}, {0.35f, 0.3f, 0.3f}, kIron);
    Block(scene, "Face", &anvil, SolidShape::Box, {0, 0.95f, 0}, {1.1f, 0.2f, 0.42f}, kIron);
    Block(scene, "Horn", &anvil, SolidShape::Cylinder, {0.68f, 0.97f, 0}, {0.2f, 0.14f, 0.2f}, kIron, {0, 0, 90});
    room.swordOnAnvil = &Block(scene, "Sword", &anvil, SolidShape::Box, {0, 1.08f, 0}, {0.9f, 0.04f, 0.1f}, {0.95f, 0.55f, 0.3f, 1});
    room.swordOnAnvil->AddComponent<Animator>(RequireController(content, "SwordAnvil"));
    GameObject& sparks = scene.CreateObject("Sparks", &anvil);
    sparks.SetLocalPosition({0, 1.1f, 0});
    auto& burst = sparks.AddComponent<ParticleBurst>();
    burst.count = 18;
    burst.speed = 2.6f;
    burst.spread = 70;
    burst.lifetime = 0.6f;
    room.sparks = &sparks;

    // The smith works the anvil from the left; the customer waits on the right.
    room.smith = &Person(scene, "Smith", {-1.05f, 0, 4.6f}, 90, {0.42f, 0.28f, 0.20f, 1}, {0.22f, 0.14f, 0.10f, 1});
    GameObject& arm = scene.CreateObject("Arm", room.smith);
    arm.SetLocalPosition({0.28f, 1.35f, 0.05f});
    Block(scene, "Sleeve", &arm, SolidShape::Capsule, {0, -0.05f, 0.28f}, {0.16f, 0.3f, 0.16f}, {0.42f, 0.28f, 0.20f, 1}, {90, 0, 0});
    Block(scene, "Handle", &arm, SolidShape::Box, {0, 0, 0.6f}, {0.06f, 0.06f, 0.5f}, kWood);
    Block(scene, "HammerHead", &arm, SolidShape::Box, {0, -0.05f, 0.86f}, {0.16f, 0.26f, 0.16f}, kIron);
    room.smith->AddComponent<Animator>(RequireController(content, "Smith"));

    GameObject& customer = Person(scene, "Customer", {1.25f, 0, 4.2f}, -110, {0.25f, 0.38f, 0.62f, 1}, {0.75f, 0.62f, 0.20f, 1});
    customer.AddComponent<Animator>(RequireController(content, "Customer"));

    GameObject& target = scene.CreateObject("CameraTarget");
    target.SetLocalPosition({0, -0.9f, 4.6f});
    GameObject& cameraObject = scene.CreateObject("RoomCamera");
    cameraObject.SetLocalPosition({0, 2.6f, -3.6f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.verticalFov = 60;
    camera.lookAt = &target;
    camera.clear = {0.08f, 0.06f, 0.05f, 1};
    return room;
}

}  // namespace anvil::game
