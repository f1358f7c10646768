#include "engine/world/Visuals.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/world/Camera.h"
#include "engine/world/ExactType.h"
#include "engine/world/WeaponTrail.h"

namespace anvil {

void Solid::Bind(Binder<Solid> b) {
    b.Field("opacity", &Solid::opacity);
}

void WorldText::Bind(Binder<WorldText> b) {
    b.Field("text", &WorldText::text);
    b.Field("size", &WorldText::size);
}

void PointLight::Bind(Binder<PointLight> b) {
    b.Field("intensity", &PointLight::intensity);
    b.Field("range", &PointLight::range);
}

void ParticleBurst::Bind(Binder<ParticleBurst> b) {
    b.Field("count", &ParticleBurst::count);
    b.Field("lifetime", &ParticleBurst::lifetime);
    b.Field("removeWhenDone", &ParticleBurst::removeWhenDone);
    b.Getter("burstsPlayed", [](const ParticleBurst& p) { return Value{static_cast<int64_t>(p.burstsPlayed_)}; });
    b.Getter("playing", [](const ParticleBurst& p) { return Value{p.IsPlaying()}; });
    b.Op("Play", &ParticleBurst::Play);
}

void ParticleBurst::OnFirstFrame() {
    if (playOnCreate) Play();
    else if (specks_.Empty() && !(removeWhenDone && played_)) SetFrameCalls(false);  // until it plays
}

void ParticleBurst::Play() {
    ++burstsPlayed_;
    Random& random = GetScene().GetRandom();
    Vec3 origin = Object().Position();
    Quat rotation = Object().Rotation();
    if (count > 0) specks_.Reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float yaw = random.RandFloat(0, 360) * kDegToRad;
        float tilt = random.RandFloat(0, spread) * kDegToRad;
        Vec3 local{std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw)};
        float s = speed * random.RandFloat(0.5f, 1.0f);
        specks_.Add(origin, rotation * local * s, random.RandFloat(0, lifetime * 0.2f));
    }
    played_ = true;
    SetFrameCalls(true);
}

void ParticleBurst::OnFrame() {
    specks_.Step(GetScene().GetTime().deltaTime, gravity, lifetime);
    if (!specks_.Empty()) return;
    if (removeWhenDone && played_) GetScene().Remove(Object());
    else SetFrameCalls(false);  // nothing in flight: no frame calls until it plays again
}

void ParticleBurst::Gather(std::vector<ParticleDraw>& out) const {
    for (size_t i = 0; i < specks_.Size(); ++i) {
        const float age = specks_.Age(i);
        float t = lifetime > 0 ? age / lifetime : 1;
        out.push_back({specks_.Position(i), size, Lerp(color, colorEnd, t)});
    }
}

void GatherWorld(const Scene& scene, float aspect, DrawList& out) {
    // One pass over the components; the light nearest the camera is chosen
    // once the camera is known.
    Camera* camera = nullptr;
    std::vector<const PointLight*> lights;
    // The class is asked first: most components are of none of these, and
    // asking whether one is active reaches into its object.
    const void* const drawn[] = {Solid::Tag(),     ParticleBurst::Tag(), WeaponTrail::Tag(),
                                 WorldText::Tag(), PointLight::Tag(),    Camera::Tag()};
    for (Component* c : scene.LiveComponents()) {
        if (std::find(std::begin(drawn), std::end(drawn), c->ClassTag()) == std::end(drawn) || !c->IsActiveAndEnabled())
            continue;
        if (auto* solid = ExactlyA<Solid>(c)) {
            Color color = solid->color;
            color.a *= solid->opacity;
            if (color.a > 0.01f) out.solids.push_back({solid->shape, solid->Object().WorldMatrix(), color});
        } else if (auto* burst = ExactlyA<ParticleBurst>(c)) {
            burst->Gather(out.particles);
        } else if (auto* trail = ExactlyA<WeaponTrail>(c)) {
            trail->Gather(out.particles);
        } else if (auto* text = ExactlyA<WorldText>(c)) {
            if (!text->text.empty()) out.worldTexts.push_back({text->Object().Position(), text->text, text->size, text->color});
        } else if (auto* light = ExactlyA<PointLight>(c)) {
            lights.push_back(light);
        } else if (auto* lens = ExactlyA<Camera>(c)) {
            if (!camera || lens->priority > camera->priority) camera = lens;
        }
    }
    Vec3 eye = camera ? camera->Object().Position() : Vec3{};
    if (camera) {
        out.camera = ViewOf(*camera);
        camera->aspect = aspect;
    }
    // One point light is drawn: the one nearest the eye lights what the camera looks at.
    out.light.pointIntensity = 0;
    float nearestLight = std::numeric_limits<float>::infinity();
    for (const PointLight* light : lights) {
        float distance = Length(light->Object().Position() - eye);
        if (distance >= nearestLight) continue;
        nearestLight = distance;
        out.light.pointPosition = light->Object().Position();
        out.light.pointIntensity = light->intensity;
        out.light.pointRange = light->range;
        out.light.pointColor = light->color;
    }
}

}  // namespace anvil
