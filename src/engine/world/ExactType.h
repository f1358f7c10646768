#pragma once
#include "engine/scene/Component.h"

namespace anvil {

// The component as `T` when it is exactly of that class. Asking the class tag
// is far cheaper than a cast, which matters in passes over every component.
template <class T>
T* ExactlyA(Component* c) {
    return c->ClassTag() == T::Tag() ? static_cast<T*>(c) : nullptr;
}

}  // namespace anvil
