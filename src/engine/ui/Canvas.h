#pragma once
// Marks the root of an interface tree. Its rect is the whole canvas, whatever
// its object's transform. Canvases are drawn by sortOrder, higher on top; a
// canvas inside another canvas is drawn as part of it. The scene's interface
// system keeps a list of canvases from their creation to their removal, so it
// must be in the scene before they are created.
#include "engine/scene/Component.h"

namespace anvil {

class Canvas final : public ComponentOf<Canvas> {
public:
    static constexpr std::string_view kTypeName = "Canvas";

    int sortOrder = 0;

    void OnCreate() override;
    void OnRemove() override;
    static void Bind(Binder<Canvas> b) { b.Field("sortOrder", &Canvas::sortOrder); }
};

}  // namespace anvil
