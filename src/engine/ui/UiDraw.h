#pragma once
// Turns the interface into draw items.
#include "engine/render/DrawList.h"

namespace anvil {

class Scene;

// Brings the layouts up to date, then appends to `out.ui`, in draw order,
// every active Image and Label under an active canvas, with its rect on the
// canvas, the clip of the scroll views around it, and its button's tint.
// Items that cannot show (fully transparent, empty text, clipped away, no
// area) are left out. Allocates only as the list grows and for label text.
void GatherUi(const Scene& scene, DrawList& out);

}  // namespace anvil
