/*
 * Applies one look to a row: part switches first, then the name, then the size.
 */
#include "game/panels/RowView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace anvil::game {

void ShowRowLook(const RowLook& look, const RowParts& parts, std::string_view rowName) {
    for (size_t i = 0; i < kRowPartCount; ++i) {
        GameObject* part = parts.objects[i];
        // Leave is the default, so a part the look does not mention keeps the state that an
        // earlier look gave it.
        if (!part || look.parts[i] == Switch::Leave) continue;
        part->SetActive(look.parts[i] == Switch::On);
    }
    if (look.nameText && parts.name) parts.name->text = std::string(look.nameText->empty() ? rowName : *look.nameText);
    if (look.size && parts.row)
        if (auto* rect = parts.row->GetComponent<UiRect>()) {
            rect->width = look.size->x;
            rect->height = look.size->y;
        }
}

}  // namespace anvil::game
