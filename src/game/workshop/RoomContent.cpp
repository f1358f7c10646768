#include "game/workshop/RoomContent.h"

#include <map>

#include "engine/content/ContentReader.h"

namespace anvil::game {

namespace {

using Palette = std::map<std::string, Color, std::less<>>;

Vec3 ReadVec3(ContentEntry& e, const char* field, Vec3 fallback) {
    if (!e.Has(field)) return fallback;
    auto v = e.Numbers(field, 3, -1000, 1000);
    return {v[0], v[1], v[2]};
}

Color ReadColor(ContentEntry& e, const char* field, const Palette& palette, Color fallback) {
    if (!e.Has(field)) return fallback;
    if (e.Raw(field).is_string()) {
        std::string name = e.Text(field);
        auto it = palette.find(name);
        if (it == palette.end()) e.Fail("no colour named '" + name + "' in 'colours'");
        return it->second;
    }
    auto v = e.Numbers(field, 4, 0, 1);
    return {v[0], v[1], v[2], v[3]};
}

RoomBlock ReadBlock(ContentEntry& e, const Palette& palette) {
    RoomBlock block;
    block.name = e.Text("name");
    block.position = ReadVec3(e, "position", {});
    block.euler = ReadVec3(e, "euler", {});
    if (e.Has("blocks")) {
        block.solid = false;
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

}  // namespace

std::vector<RoomData> LoadRooms(const std::string& path) {
    return ReadContentFile(path, [](ContentEntry& file) {
        Palette palette;
        file.Object("colours", [&](ContentEntry& colours) {
            for (const std::string& name : colours.FieldNames()) {
                auto v = colours.Numbers(name.c_str(), 4, 0, 1);
                palette[name] = {v[0], v[1], v[2], v[3]};
            }
        });
        std::vector<RoomData> rooms;
        file.ForEach(
            "rooms",
            [&](ContentEntry& e) {
                RoomData room;
                room.name = e.Text("name");
                e.ForEach("blocks", [&](ContentEntry& b) { room.blocks.push_back(ReadBlock(b, palette)); }, 1);
                if (e.Has("lights"))
                    e.ForEach("lights", [&](ContentEntry& l) {
                        RoomLight light;
                        light.name = l.Text("name");
                        light.parent = l.TextOr("parent", "");
                        light.position = ReadVec3(l, "position", {});
                        light.intensity = l.Number("intensity", 0, 100);
                        light.range = l.Number("range", 0.1f, 1000);
                        light.color = ReadColor(l, "colour", palette, light.color);
                        room.lights.push_back(light);
                    });
                if (e.Has("people"))
                    e.ForEach("people", [&](ContentEntry& p) {
                        RoomPerson person;
                        person.name = p.Text("name");
                        person.position = ReadVec3(p, "position", {});
                        person.yaw = p.NumberOr("yaw", -360, 360, 0);
                        person.body = ReadColor(p, "body", palette, person.body);
                        person.accent = ReadColor(p, "accent", palette, person.accent);
                        room.people.push_back(person);
                    });
                e.Object("camera", [&](ContentEntry& c) {
                    room.camera.position = ReadVec3(c, "position", room.camera.position);
                    room.camera.lookAt = ReadVec3(c, "lookAt", room.camera.lookAt);
                    room.camera.verticalFov = c.NumberOr("verticalFov", 10, 120, room.camera.verticalFov);
                    room.camera.clear = ReadColor(c, "clear", palette, room.camera.clear);
                });
                rooms.push_back(std::move(room));
            },
            1);
        return rooms;
    });
}

}  // namespace anvil::game
