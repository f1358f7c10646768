/*
 * Runs particle bursts and collects what the world view draws. Play fills a burst's specks and
 * turns frame calls on; OnFrame steps them until none are left, then removes the object or turns
 * the calls off. GatherWorld picks the camera first, since the choice of light depends on its
 * position, then appends solids, particles and texts to the draw list.
 */
#include "engine/world/Visuals.h"

#include <algorithm>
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
    // A burst that has played and is to be removed keeps its frame calls even with no specks,
    // because OnFrame is what removes the object.
    if (playOnCreate) Play();
    else if (specks_.Empty() && !(removeWhenDone && played_)) SetFrameCalls(false);  // until it plays
}

void ParticleBurst::Play() {
    ++burstsPlayed_;
    Random& random = GetScene().GetRandom();
    Vec3 origin = Object().Position();
    Quat rotation = Object().Rotation();
    // A negative count would turn into a huge size, hence the test; the loop below adds nothing
    // for it either.
    if (count > 0) specks_.Reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float yaw = random.RandFloat(0, 360) * kDegToRad;
        float tilt = random.RandFloat(0, spread) * kDegToRad;
        // Unit direction around local up: tilt 0 gives (0, 1, 0), and tilt 90 degrees lies flat,
        // with yaw choosing the side.
        Vec3 local{std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw)};
        float s = speed * random.RandFloat(0.5f, 1.0f);
        // Starting ages differ by up to a fifth of the lifetime, so specks do not all vanish
        // together: at 0.8 seconds they begin between 0 and 0.16.
        specks_.Add(origin, rotation * local * s, random.RandFloat(0, lifetime * 0.2f));
    }
    played_ = true;
    SetFrameCalls(true);
}

void ParticleBurst::OnFrame() {
    specks_.Step(GetScene().GetTime().deltaTime, gravity, lifetime);
    // Reached with specks empty also after a Play with count 0, so such a burst still ends
    // properly.
    if (!specks_.Empty()) return;
    if (removeWhenDone && played_) GetScene().Remove(Object());
    else SetFrameCalls(false);  // nothing in flight: no frame calls until it plays again
}

void ParticleBurst::Gather(std::vector<ParticleDraw>& out) const {
    for (size_t i = 0; i < specks_.Size(); ++i) {
        const float age = specks_.Age(i);
        // Share of life used, from color to colorEnd: age 0.2 of 0.8 gives 0.25. A lifetime of
        // zero or less goes straight to colorEnd instead of dividing.
        float t = lifetime > 0 ? age / lifetime : 1;
        out.push_back({specks_.Position(i), size, Lerp(color, colorEnd, t)});
    }
}

namespace {
// Calls `f` on each active and enabled component of exactly class T, in creation order.
template <class T, class F>
void ForEachActive(const Scene& scene, F&& f) {
    const void* const tags[] = {T::Tag()};
    // The static cast relies on the list holding components of the one tag asked for.
    for (Component* c : scene.ActiveOfClasses(tags)) f(*static_cast<T*>(c));
}
}  // namespace

void GatherWorld(const Scene& scene, float aspect, DrawList& out) {
    // The scene keeps a list of each kind drawn, so nothing else is walked.
    Camera* camera = nullptr;
    ForEachActive<Camera>(scene, [&](Camera& lens) {
        // The first camera made wins a tie, as later ones need a strictly higher priority.
        if (!camera || lens.priority > camera->priority) camera = &lens;
    });
    Vec3 eye = camera ? camera->Object().Position() : Vec3{};
    if (camera) {
        out.camera = ViewOf(*camera);
        // ViewOf does not read aspect; it is stored on the camera for others to use.
        camera->aspect = aspect;
    }
    ForEachActive<Solid>(scene, [&](const Solid& solid) {
        Color color = solid.color;
        color.a *= solid.opacity;
        // Solids faded almost to nothing are left out of the list.
        if (color.a > 0.01f) out.solids.push_back({solid.shape, solid.Object().WorldMatrix(), color});
    });
    // Bursts and trails share the particles, in the order they were made.
    const void* const particles[] = {ParticleBurst::Tag(), WeaponTrail::Tag()};
    for (Component* c : scene.ActiveOfClasses(particles)) {
        if (auto* burst = ExactlyA<ParticleBurst>(c)) burst->Gather(out.particles);
        else static_cast<const WeaponTrail*>(c)->Gather(out.particles);
    }
    ForEachActive<WorldText>(scene, [&](const WorldText& text) {
        if (!text.text.empty()) out.worldTexts.push_back({text.Object().Position(), text.text, text.size, text.color});
    });
    // One point light is drawn: the one nearest the eye lights what the camera looks at.
    out.light.pointIntensity = 0;
    // Starting at infinity lets the first light at a finite distance win; at equal distances the
    // earlier one stays. With no light, the intensity remains 0.
    float nearestLight = std::numeric_limits<float>::infinity();
    ForEachActive<PointLight>(scene, [&](const PointLight& light) {
        float distance = Length(light.Object().Position() - eye);
        if (distance >= nearestLight) return;
        nearestLight = distance;
        out.light.pointPosition = light.Object().Position();
        out.light.pointIntensity = light.intensity;
        out.light.pointRange = light.range;
        out.light.pointColor = light.color;
    });
}

}  // namespace anvil
