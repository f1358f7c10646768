/*
 * Passes a component's requests on to the scene that holds its object: enabling, frame calls,
 * routines and repeating calls. The scheduler files work under the component as owner, and two
 * flags record that some was ever started, so stopping skips the scheduler otherwise. Starting
 * needs an attached object, as the scene is reached through it.
 */
#include "engine/scene/Component.h"

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace anvil {

Scene& Component::GetScene() const { return object_->GetScene(); }

void Component::SetFrameCalls(bool wanted) {
    if (object_) GetScene().SetFrameCalls(*this, wanted);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the scene is told, so IsActiveAndEnabled() already gives the new answer there.
    enabled_ = enabled;
    if (object_) GetScene().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        GetScene().GetLog().Write(std::string("Routine not started: ") + std::string(TypeName()) + " on " +
                                  object_->Path() + " is inactive");
        return {};
    }
    startedRoutines_ = true;
    return GetScene().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    GetScene().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    if (startedRoutines_) GetScene().Routines().StopOwner(this);
}

bool Component::IsRunning(RoutineHandle handle) const { return GetScene().Routines().IsRunning(handle); }

void Component::InvokeRepeating(std::string_view name, float firstDelay, float period) {
    // Bound first, so an unknown name throws before anything is flagged or scheduled.
    BoundOperation operation = BindOperation(*this, name);
    startedRepeating_ = true;
    GetScene().Routines().Repeat([operation] { operation(); }, firstDelay, period, this, std::string(name));
}

void Component::CancelInvoke() {
    if (startedRepeating_) GetScene().Routines().CancelRepeatingOwner(this);
}

}  // namespace anvil
