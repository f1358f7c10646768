#pragma once
// Layouts place their object's active children that have a UiRect, and size
// their object's height to fit them. Positions are written into the
// children's local positions and sizes into the UiRects, so the layout pass
// must run after anything that changes sizes or activity and before the
// interface is hit tested, drawn or otherwise read; UiSystem::EnsureLayout
// runs it for each such reader.
#include <stdexcept>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollView.h"

namespace anvil {

class Scene;
class GameObject;

// Children stacked top to bottom by their own heights (scale ignored, so a
// popping child does not push its neighbours), centred across. A child that
// stretches vertically is left where its insets put it.
class VerticalLayout final : public ComponentOf<VerticalLayout> {
public:
    static constexpr std::string_view kTypeName = "VerticalLayout";

    float spacing = 0;  // between neighbours
    float padding = 0;  // above the first and below the last

    VerticalLayout() = default;
    VerticalLayout(float spacing, float padding) : spacing(spacing), padding(padding) {}

    void Apply();
    static void Bind(Binder<VerticalLayout> b) {
        b.Field("spacing", &VerticalLayout::spacing);
        b.Field("padding", &VerticalLayout::padding);
    }
};

// Children in cells of one size, left to right then top to bottom, the block
// of columns centred across. Each child is sized to the cell.
class GridLayout final : public ComponentOf<GridLayout> {
public:
    static constexpr std::string_view kTypeName = "GridLayout";

    float cellWidth = 100, cellHeight = 100;
    float spacingX = 0, spacingY = 0;
    float padding = 0;  // above the first row and below the last

    int Columns() const { return columns_; }
    // Throws std::invalid_argument below 1.
    void SetColumns(int columns);

    void Apply();
    static void Bind(Binder<GridLayout> b);

private:
    int columns_ = 1;
};

// Lays out every active layout and scroll view under the scene's canvases,
// innermost first.
// Layout results are derived from the fields, so this counts as bringing the
// scene up to date rather than changing it.
void ApplyLayouts(const Scene& scene);
void ApplyLayouts(GameObject& root);
// The object's own layouts, then its scroll views, leaving its children's own layouts as they are.
void ApplyLayout(GameObject& object);
// Whether the object holds a layout or scroll view, which moves its children.
// Read for every interface object whenever the scene's structure changes.
inline bool PlacesChildren(const GameObject& object) {
    for (auto& c : object.Components()) {
        const void* tag = c->ClassTag();
        if (tag == VerticalLayout::Tag() || tag == GridLayout::Tag() || tag == ScrollView::Tag()) return true;
    }
    return false;
}

}  // namespace anvil
