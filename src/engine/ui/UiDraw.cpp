/*
 * Flattens the interface tree into a list of rect and text items for the renderer. Layouts are
 * settled first, then a walk in draw order hands each node's frame and clip to one callback, which
 * appends an item for each image or label that can show. Order in the list is what stacks the
 * items, so appending must follow the walk.
 */
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace anvil {

namespace {
// Touching the clip only along an edge counts as hidden, because Overlaps is strict.
bool Visible(const CanvasRect& rect, const std::optional<CanvasRect>& clip, float alpha) {
    if (rect.w <= 0 || rect.h <= 0 || alpha <= 0) return false;
    return !clip || Overlaps(rect, *clip);
}
}  // namespace

void GatherUi(const Scene& scene, DrawList& out) {
    // With a UiSystem the layouts run only when needed and its own canvas list is walked; without
    // one they are applied at each call and the scene itself is walked.
    UiSystem* ui = scene.FindSystem<UiSystem>();
    if (ui) ui->EnsureLayout();
    else ApplyLayouts(scene);
    auto draw = [&out](const UiNode& node) {
        const CanvasRect rect = node.frame.World();
        // The smaller axis scale keeps corners round on an unevenly scaled rect: at 2 by 0.5 a
        // radius of 18 becomes 9. The absolute value covers mirrored, negative scales.
        const float scale = std::min(std::abs(node.frame.scale.x), std::abs(node.frame.scale.y));
        for (auto& c : node.object.Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            std::string_view type = c->TypeName();
            if (type == Image::kTypeName) {
                const auto& image = static_cast<const Image&>(*c);
                Color color = image.DrawColor();
                // The test uses the alpha of the colour as drawn, and runs before the append, so a
                // skipped image leaves no empty item behind.
                if (!Visible(rect, node.clip, color.a)) continue;
                UiRectDraw& d = std::get<UiRectDraw>(out.ui.emplace_back(std::in_place_type<UiRectDraw>));
                d.x = rect.x;
                d.y = rect.y;
                d.w = rect.w;
                d.h = rect.h;
                d.color = color;
                d.fill = Clamp01(image.fillAmount);
                d.fillMethod = image.fillMethod;
                d.cornerRadius = image.cornerRadius * scale;
                d.picture = image.picture;
                d.clip = node.clip;
            } else if (type == Label::kTypeName) {
                const auto& label = static_cast<const Label&>(*c);
                if (label.text.empty() || !Visible(rect, node.clip, label.color.a)) continue;
                UiTextDraw& d = std::get<UiTextDraw>(out.ui.emplace_back(std::in_place_type<UiTextDraw>));
                d.x = rect.x;
                d.y = rect.y;
                d.w = rect.w;
                d.h = rect.h;
                d.text = label.text;
                // Text follows the vertical scale alone. The unscaled size goes along beside it: a
                // 34 unit label at scale 0.5 carries 17 here and 34 in renderFontSize.
                d.fontSize = label.fontSize * std::abs(node.frame.scale.y);
                d.renderFontSize = label.fontSize;
                d.color = label.color;
                d.align = label.align;
                d.bold = label.bold;
                d.clip = node.clip;
            }
        }
    };
    if (ui) ForEachInDrawOrder(ui->Canvases().DrawOrder(), draw);
    else ForEachInDrawOrder(scene, draw);
}

}  // namespace anvil
