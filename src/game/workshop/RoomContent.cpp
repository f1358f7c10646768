/*
 * Reads the authored rooms file into plain data, checking names as it goes. LoadRooms reads the
 * named colours first, then the work floor, then each room, and passes the palette down to every
 * reader that may meet a colour name. Blocks are read recursively, so a group can hold further
 * groups. A failed check ends in the entry's Fail, and the code after it relies on Fail not
 * returning.
 */
#include "game/workshop/RoomContent.h"

#include <map>
#include <set>

#include "engine/content/ContentReader.h"

namespace anvil::game {

namespace {

using Palette = std::map<std::string, Color, std::less<>>;

// A missing field gives the fallback, while a present one must hold three numbers, each from -1000
// to 1000.
Vec3 ReadVec3(ContentEntry& e, const char* field, Vec3 fallback) {
    if (!e.Has(field)) return fallback;
    auto v = e.Numbers(field, 3, -1000, 1000);
    return {v[0], v[1], v[2]};
}

// A colour is written either as a palette name or as four numbers from 0 to 1. For example [0.5,
// 0.5, 0.5, 1] is taken directly, while a string is looked up in the palette.
Color ReadColor(ContentEntry& e, const char* field, const Palette& palette, Color fallback) {
    if (!e.Has(field)) return fallback;
    if (e.Raw(field).is_string()) {
        std::string name = e.Text(field);
        auto it = palette.find(name);
        // Fail has to leave the function here, as the next line dereferences the iterator.
        if (it == palette.end()) e.Fail("no colour named '" + name + "' in 'colours'");
        return it->second;
    }
    auto v = e.Numbers(field, 4, 0, 1);
    return {v[0], v[1], v[2], v[3]};
}

// The presence of "blocks" decides the kind. A group takes a name, position and euler and then its
// children; a solid goes on to shape, scale and colour.
RoomBlock ReadBlock(ContentEntry& e, const Palette& palette) {
    RoomBlock block;
    block.name = e.Text("name");
    block.position = ReadVec3(e, "position", {});
    block.euler = ReadVec3(e, "euler", {});
    if (e.Has("blocks")) {
        // The early return below leaves shape, scale and colour at their defaults for a group, and
        // those fields are not read.
        block.solid = false;
        // The closing 1 is the minimum count, so a group cannot be empty.
        e.ForEach("blocks", [&](ContentEntry& child) { block.children.push_back(ReadBlock(child, palette)); }, 1);
        return block;
    }
    block.shape = e.Choice<SolidShape>("shape", {{"box", SolidShape::Box},
                                                 {"sphere", SolidShape::Sphere},
                                                 {"cylinder", SolidShape::Cylinder},
                                                 {"capsule", SolidShape::Capsule}});
    block.scale = ReadVec3(e, "scale", {1, 1, 1});
    block.color = ReadColor(e, "colour", palette, block.color);
    return block;
}

// Lights are optional, and a missing field gives an empty list. The parent is kept as text and is
// not compared with the blocks here.
std::vector<RoomLight> ReadLights(ContentEntry& e, const Palette& palette) {
    std::vector<RoomLight> lights;
    if (!e.Has("lights")) return lights;
    e.ForEach("lights", [&](ContentEntry& l) {
        RoomLight light;
        light.name = l.Text("name");
        light.parent = l.TextOr("parent", "");
        light.position = ReadVec3(l, "position", {});
        light.intensity = l.Number("intensity", 0, 100);
        // The range starts at 0.1, so a light cannot have a zero range, although its intensity may
        // be 0.
        light.range = l.Number("range", 0.1f, 1000);
        light.color = ReadColor(l, "colour", palette, light.color);
        lights.push_back(light);
    });
    return lights;
}

// A minCount of 0 makes the field optional and its absence an empty list. With 1 the field goes to
// ForEach even when it is absent.
std::vector<RoomBlock> ReadBlocks(ContentEntry& e, const char* field, const Palette& palette, size_t minCount) {
    std::vector<RoomBlock> blocks;
    if (minCount == 0 && !e.Has(field)) return blocks;
    e.ForEach(field, [&](ContentEntry& b) { blocks.push_back(ReadBlock(b, palette)); }, minCount);
    return blocks;
}

// Compares the names at the top of the list; children of a group are not looked at.
void RefuseTwice(ContentEntry& e, const std::vector<RoomBlock>& blocks, const char* what) {
    std::set<std::string, std::less<>> names;
    for (const RoomBlock& b : blocks)
        if (!names.insert(b.name).second) e.Fail(std::string(what) + " '" + b.name + "' is named twice");
}

WorkfloorData ReadWorkfloor(ContentEntry& e, const Palette& palette) {
    WorkfloorData floor;
    floor.blocks = ReadBlocks(e, "blocks", palette, 1);
    floor.lights = ReadLights(e, palette);
    e.ForEach("people", [&](ContentEntry& p) {
        RoomPerson person;
        person.name = p.Text("name");
        person.position = ReadVec3(p, "position", {});
        person.yaw = p.NumberOr("yaw", -360, 360, 0);
        person.body = ReadColor(p, "body", palette, person.body);
        person.accent = ReadColor(p, "accent", palette, person.accent);
        floor.people.push_back(person);
    });
    // The camera's own defaults serve as fallbacks, so a field left out keeps the value from
    // RoomCamera.
    e.Object("camera", [&](ContentEntry& c) {
        floor.camera.position = ReadVec3(c, "position", floor.camera.position);
        floor.camera.lookAt = ReadVec3(c, "lookAt", floor.camera.lookAt);
        floor.camera.verticalFov = c.NumberOr("verticalFov", 10, 120, floor.camera.verticalFov);
        floor.camera.clear = ReadColor(c, "clear", palette, floor.camera.clear);
    });
    return floor;
}

}  // namespace

// Returns the first match and does not descend into children. The pointer refers into the caller's
// vector, so it lasts only as long as that vector is alive and unchanged.
const RoomBlock* FindBlock(const std::vector<RoomBlock>& blocks, std::string_view name) {
    for (const RoomBlock& b : blocks)
        if (b.name == name) return &b;
    return nullptr;
}

RoomsData LoadRooms(const std::string& path) {
    return ReadContentFile(path, [](ContentEntry& file) {
        Palette palette;
        // The palette must be filled before anything else is read, because ReadColor resolves
        // names on the spot. An entry here is four numbers, so one named colour cannot refer to
        // another.
        file.Object("colours", [&](ContentEntry& colours) {
            for (const std::string& name : colours.FieldNames()) {
                auto v = colours.Numbers(name.c_str(), 4, 0, 1);
                palette[name] = {v[0], v[1], v[2], v[3]};
            }
        });
        RoomsData data;
        data.workfloor = file.Object("workfloor", [&](ContentEntry& e) { return ReadWorkfloor(e, palette); });
        file.ForEach(
            "rooms",
            [&](ContentEntry& e) {
                RoomData room;
                room.name = e.Text("name");
                room.blocks = ReadBlocks(e, "blocks", palette, 1);
                room.lights = ReadLights(e, palette);
                // The minimum is 0, so a room may have no workshop objects, whereas its blocks and
                // both decoration lists need at least one entry.
                room.workshop = ReadBlocks(e, "workshop", palette, 0);
                RefuseTwice(e, room.workshop, "workshop object");
                // Keeps the room's blocks and workshop objects from sharing a top-level name;
                // names of nested children are not compared.
                for (const RoomBlock& w : room.workshop)
                    if (FindBlock(room.blocks, w.name)) e.Fail("workshop object '" + w.name + "' has the name of a block");
                room.decoration = ReadBlocks(e, "decoration", palette, 1);
                room.dungeonDecoration = ReadBlocks(e, "dungeonDecoration", palette, 1);
                data.rooms.push_back(std::move(room));
            },
            1);
        return data;
    });
}

}  // namespace anvil::game
