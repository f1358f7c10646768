#pragma once
// A shaded solid on an object of its own, the piece the world's figures and
// rooms are built from.
#include <string>

#include "engine/scene/Scene.h"
#include "engine/world/Visuals.h"

namespace anvil::game {

inline GameObject& Block(Scene& scene, std::string name, GameObject* parent, SolidShape shape, Vec3 position, Vec3 scale,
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

}  // namespace anvil::game
