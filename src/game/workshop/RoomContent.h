#pragma once
// The forge as authored in content/rooms.json: the work floor every era
// shares (the anvil, the smith, the customer, the camera) and one room per
// era around it: a tree of shaded solids, its lights, the workshop objects
// that stay hidden until their rows are bought, and its decoration looks.
// The builder makes scene objects of it; the game's code finds the parts it
// works with by their names.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace anvil::game {

struct RoomBlock {
    std::string name;
    bool solid = true;  // false: a group that only places its children
    SolidShape shape = SolidShape::Box;
    Vec3 position{}, scale{1, 1, 1}, euler{};
    Color color{0.7f, 0.7f, 0.7f, 1};
    std::vector<RoomBlock> children;
};

struct RoomLight {
    std::string name;
    std::string parent;  // path of a block, or "" for the room itself
    Vec3 position{};
    float intensity = 1, range = 10;
    Color color{1, 0.6f, 0.3f, 1};
};

// A person of two solids, a head and legs, facing +z of its own object.
struct RoomPerson {
    std::string name;
    Vec3 position{};
    float yaw = 0;
    Color body{0.4f, 0.3f, 0.2f, 1}, accent{0.2f, 0.15f, 0.1f, 1};
};

struct RoomCamera {
    Vec3 position{0, 2.6f, -3.6f};
    Vec3 lookAt{0, -0.9f, 4.6f};
    float verticalFov = 60;
    Color clear{0.08f, 0.06f, 0.05f, 1};
};

struct RoomData {
    std::string name;
    std::vector<RoomBlock> blocks;
    std::vector<RoomLight> lights;
    std::vector<RoomBlock> workshop;    // hidden until bought, each named once
    std::vector<RoomBlock> decoration;  // the looks of the room's skins; 0 is the era's own
    std::vector<RoomBlock> dungeonDecoration;  // the era's looks of the dungeon, likewise
};

struct WorkfloorData {
    std::vector<RoomBlock> blocks;
    std::vector<RoomLight> lights;
    std::vector<RoomPerson> people;
    RoomCamera camera;
};

struct RoomsData {
    WorkfloorData workfloor;
    std::vector<RoomData> rooms;
};

// Throws ContentError naming the file, the room and the entry.
RoomsData LoadRooms(const std::string& path);
// The block named `name` at the top of `blocks`, or nullptr.
const RoomBlock* FindBlock(const std::vector<RoomBlock>& blocks, std::string_view name);

}  // namespace anvil::game
