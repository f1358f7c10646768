/*
 * Registers a canvas with the scene's interface system on creation and unregisters it on removal,
 * doing nothing without that system.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace anvil {

void Canvas::OnCreate() {
    if (UiSystem* ui = GetScene().FindSystem<UiSystem>()) ui->Canvases().Add(*this);
}

void Canvas::OnRemove() {
    if (UiSystem* ui = GetScene().FindSystem<UiSystem>()) ui->Canvases().Remove(*this);
}

}  // namespace anvil
