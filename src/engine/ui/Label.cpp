/*
 * Tells the tap target tracking when a label is enabled or disabled.
 */
#include "engine/ui/Label.h"

#include "engine/ui/TapTargets.h"

namespace anvil {

void Label::OnEnable() { NoteTapTarget(*this, true); }

void Label::OnDisable() { NoteTapTarget(*this, false); }

}  // namespace anvil
