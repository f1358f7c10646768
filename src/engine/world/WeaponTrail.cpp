/*
 * Records the object's path while emitting and turns it into fading specks. SetEmitting wakes the
 * frame calls; OnFrame ages, drops and adds points, and stops the calls once emission is off and
 * the last point has expired.
 */
#include "engine/world/WeaponTrail.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace anvil {

void WeaponTrail::SetEmitting(bool on) {
    emitting_ = on;
    if (on) SetFrameCalls(true);
}

void WeaponTrail::OnFirstFrame() {
    if (Idle()) SetFrameCalls(false);
}

void WeaponTrail::OnFrame() {
    float dt = GetScene().GetTime().deltaTime;
    for (Point& p : points_) p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age >= lifetime; });
    // Added after the ageing, so a new point starts at age 0; a frame with no time passing adds
    // none, which avoids piling up points while paused.
    if (emitting_ && dt > 0) points_.push_back({Object().Position(), 0});
    if (Idle()) SetFrameCalls(false);
}

void WeaponTrail::Gather(std::vector<ParticleDraw>& out) const {
    // Three specks between two kept points, so a fast swing reads as a band.
    constexpr int kBetween = 3;
    for (size_t i = 0; i < points_.size(); ++i) {
        const Point& p = points_[i];
        const Point& next = i + 1 < points_.size() ? points_[i + 1] : p;
        for (int k = 0; k < kBetween; ++k) {
            float t = static_cast<float>(k) / kBetween;
            float age = p.age + (next.age - p.age) * t;
            float fade = lifetime > 0 ? 1 - age / lifetime : 0;
            Color c = color;
            c.a *= fade;
            out.push_back({Lerp(p.position, next.position, t), size * (0.4f + 0.6f * fade), c});
            // The last point is its own successor and gets one speck: three points give 3 + 3 + 1
            // = 7.
            if (&next == &p) break;
        }
    }
}

void WeaponTrail::Bind(Binder<WeaponTrail> b) {
    b.Accessor("emitting", &WeaponTrail::Emitting, &WeaponTrail::SetEmitting);
    b.Field("lifetime", &WeaponTrail::lifetime);
}

}  // namespace anvil
