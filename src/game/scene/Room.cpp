/*
 * Builds the forge's 3D scene from content.rooms: the shared workfloor with its people, one room
 * per era, the sword and sparks on the anvil, the smith's hammer arm and the camera. Objects are
 * made first and then found again by name or path, so the order of the steps matters: blocks come
 * before the lights that hang on them, and people before the smith and customer are looked up. Era
 * rooms are left inactive, and the returned RoomPart carries the pointers needed to show and
 * animate things later.
 */
#include "engine/animation/Animator.h"
#include "engine/content/ContentReader.h"
#include "engine/scene/Scene.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/SceneSolids.h"

namespace anvil::game {

namespace {

constexpr Color kSkin{0.93f, 0.72f, 0.56f, 1};
constexpr Color kLegs{0.25f, 0.2f, 0.18f, 1};
constexpr Color kWood{0.50f, 0.32f, 0.18f, 1};
constexpr Color kIron{0.28f, 0.29f, 0.32f, 1};

// A solid block is a leaf, so children listed under it are not built. Any other block becomes an
// empty group that takes position and rotation but no scale, and its children are placed relative
// to it, to any depth.
void BuildBlock(Scene& scene, const RoomBlock& block, GameObject& parent) {
    if (block.solid) {
        Block(scene, block.name, &parent, block.shape, block.position, block.scale, block.color, block.euler);
        return;
    }
    GameObject& group = scene.CreateObject(block.name, &parent);
    group.SetLocalPosition(block.position);
    group.SetLocalEuler(block.euler);
    for (const RoomBlock& child : block.children) BuildBlock(scene, child, group);
}

// The root carries place and heading, turned about the vertical axis only, while the figure's
// solids sit under a Body child. Anything added to the root, like the smith's arm, is therefore a
// sibling of Body.
GameObject& Person(Scene& scene, const RoomPerson& p, GameObject& parent) {
    GameObject& root = scene.CreateObject(p.name, &parent);
    root.SetLocalPosition(p.position);
    root.SetLocalEuler({0, p.yaw, 0});
    GameObject& torso = scene.CreateObject("Body", &root);
    Block(scene, "Torso", &torso, SolidShape::Capsule, {0, 0.95f, 0}, {0.62f, 0.62f, 0.5f}, p.body);
    Block(scene, "Belt", &torso, SolidShape::Cylinder, {0, 0.78f, 0}, {0.64f, 0.05f, 0.52f}, p.accent);
    Block(scene, "Head", &torso, SolidShape::Sphere, {0, 1.72f, 0}, {0.46f, 0.46f, 0.46f}, kSkin);
    Block(scene, "Hair", &torso, SolidShape::Sphere, {0, 1.84f, -0.04f}, {0.44f, 0.26f, 0.44f}, p.accent);
    Block(scene, "LegL", &torso, SolidShape::Capsule, {-0.14f, 0.22f, 0}, {0.2f, 0.26f, 0.2f}, kLegs);
    Block(scene, "LegR", &torso, SolidShape::Capsule, {0.14f, 0.22f, 0}, {0.2f, 0.26f, 0.2f}, kLegs);
    return root;
}

// For objects the code cannot do without: a missing one stops the build with the room and path in
// the message. The path is searched from the given room object, and roomName serves the message
// alone.
GameObject& Require(GameObject& room, std::string_view roomName, std::string_view path) {
    GameObject* found = room.FindChild(path);
    if (!found) throw ContentError("content/rooms.json: '" + std::string(roomName) + "' has no '" + std::string(path) + "'");
    return *found;
}

void BuildLights(Scene& scene, const std::vector<RoomLight>& lights, GameObject& root, std::string_view roomName) {
    for (const RoomLight& l : lights) {
        // A named parent must exist by now. Era lights are built after the room's plain blocks but
        // before its workshop pieces and decorations, so they can hang on the former and not on
        // the latter.
        GameObject& parent = l.parent.empty() ? root : Require(root, roomName, l.parent);
        GameObject& o = scene.CreateObject(l.name, &parent);
        o.SetLocalPosition(l.position);
        auto& light = o.AddComponent<PointLight>();
        light.intensity = l.intensity;
        light.range = l.range;
        light.color = l.color;
    }
}

// A group holding one object per look, every look but the first hidden.
GameObject& Looks(Scene& scene, std::string name, GameObject& parent, const std::vector<RoomBlock>& looks,
                  std::vector<GameObject*>& made) {
    GameObject& group = scene.CreateObject(std::move(name), &parent);
    // The list must arrive empty, because its size decides which look is shown: three looks give
    // sizes 1, 2 and 3, so the first is active and the other two are hidden. Names within the
    // group should differ, since each look is fetched back by name.
    for (const RoomBlock& look : looks) {
        BuildBlock(scene, look, group);
        made.push_back(group.FindChild(look.name));
        made.back()->SetActive(made.size() == 1);
    }
    return group;
}

// Everything goes under a root named by the era's number, except the dungeon decoration, which
// hangs on the separate dungeon object and so is not hidden along with the room.
EraRoomPart BuildEraRoom(Scene& scene, const RoomData& data, size_t era, GameObject& forge, GameObject& dungeon) {
    EraRoomPart part;
    part.root = &scene.CreateObject("Room" + std::to_string(era), &forge);
    for (const RoomBlock& block : data.blocks) BuildBlock(scene, block, *part.root);
    BuildLights(scene, data.lights, *part.root, data.name);
    for (const RoomBlock& block : data.workshop) {
        BuildBlock(scene, block, *part.root);
        GameObject* object = part.root->FindChild(block.name);
        // Workshop pieces start hidden and are listed in the order of the data, so an index into
        // workshopObjects is an index into data.workshop.
        object->SetActive(false);
        part.workshopObjects.push_back(object);
    }
    part.decoration = &Looks(scene, "Decoration", *part.root, data.decoration, part.decorationLooks);
    // These groups share one parent across the eras, hence the number in the name.
    part.dungeonDecoration = &Looks(scene, "Decoration" + std::to_string(era), dungeon, data.dungeonDecoration, part.dungeonLooks);
    part.root->SetActive(false);
    return part;
}

}  // namespace

RoomPart BuildRoom(Scene& scene, const GameContent& content) {
    const WorkfloorData& data = content.rooms.workfloor;
    RoomPart room;
    room.root = &scene.CreateObject("Room");
    for (const RoomBlock& block : data.blocks) BuildBlock(scene, block, *room.root);
    BuildLights(scene, data.lights, *room.root, "workfloor");
    for (const RoomPerson& p : data.people) Person(scene, p, *room.root);

    // Each era's dungeon decoration; the wiring puts it in the dungeon.
    room.dungeonRoom = &scene.CreateObject("DungeonDecoration");
    // The loop keeps eraRooms in step with the content, so eraRooms[e] is built from rooms[e].
    for (size_t e = 0; e < content.rooms.rooms.size(); ++e)
        room.eraRooms.push_back(BuildEraRoom(scene, content.rooms.rooms[e], e, *room.root, *room.dungeonRoom));

    // The sword being worked on the anvil, and its sparks.
    GameObject& anvil = Require(*room.root, "workfloor", "Anvil");
    room.swordOnAnvil = &Block(scene, "Sword", &anvil, SolidShape::Box, {0, 1.08f, 0}, {0.9f, 0.04f, 0.1f}, {0.95f, 0.55f, 0.3f, 1});
    room.swordOnAnvil->AddComponent<Animator>(RequireController(content, "SwordAnvil"));
    // Hung on the anvil beside the sword, just above its height of 1.08, so it does not depend on
    // the sword's flattened scale.
    room.sparks = &scene.CreateObject("Sparks", &anvil);
    room.sparks->SetLocalPosition({0, 1.1f, 0});
    auto& burst = room.sparks->AddComponent<ParticleBurst>();
    burst.count = 18;
    burst.speed = 2.6f;
    burst.spread = 70;
    burst.lifetime = 0.6f;

    // The smith swings the hammer in the right hand; the customer waits.
    room.smith = &Require(*room.root, "workfloor", "Smith");
    // The arm's origin is at the shoulder and its pieces lie out along z: sleeve at 0.28, handle
    // at 0.6, hammer head at 0.86. Turning this one object therefore swings them together. The
    // sleeve is pitched by 90 degrees to lie along the same line.
    GameObject& arm = scene.CreateObject("Arm", room.smith);
    arm.SetLocalPosition({0.28f, 1.35f, 0.05f});
    Block(scene, "Sleeve", &arm, SolidShape::Capsule, {0, -0.05f, 0.28f}, {0.16f, 0.3f, 0.16f}, {0.42f, 0.28f, 0.20f, 1}, {90, 0, 0});
    Block(scene, "Handle", &arm, SolidShape::Box, {0, 0, 0.6f}, {0.06f, 0.06f, 0.5f}, kWood);
    Block(scene, "HammerHead", &arm, SolidShape::Box, {0, -0.05f, 0.86f}, {0.16f, 0.26f, 0.16f}, kIron);
    room.smith->AddComponent<Animator>(RequireController(content, "Smith"));
    room.customer = &Require(*room.root, "workfloor", "Customer");
    room.customer->AddComponent<Animator>(RequireController(content, "Customer"));

    GameObject& target = *(room.cameraTarget = &scene.CreateObject("CameraTarget"));
    target.SetLocalPosition(data.camera.lookAt);
    GameObject& cameraObject = scene.CreateObject("RoomCamera");
    cameraObject.SetLocalPosition(data.camera.position);
    room.camera = &cameraObject.AddComponent<Camera>();
    room.camera->verticalFov = data.camera.verticalFov;
    // The camera holds a pointer to the target object, so the target has to stay in the scene as
    // long as the camera uses it.
    room.camera->lookAt = &target;
    room.camera->clear = data.camera.clear;
    return room;
}

}  // namespace anvil::game
