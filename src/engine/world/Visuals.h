#pragma once
// What the world view draws: shaded solids, camera-facing texts, a point
// light and bursts of particles.
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/world/Specks.h"

namespace anvil {

// A unit solid shaped by its object's transform.
class Solid : public ComponentOf<Solid> {
public:
    static constexpr std::string_view kTypeName = "Solid";
    SolidShape shape = SolidShape::Box;
    Color color{0.7f, 0.7f, 0.7f, 1};
    float opacity = 1;  // animated fades multiply this
    static void Bind(Binder<Solid> b);
};

class WorldText : public ComponentOf<WorldText> {
public:
    static constexpr std::string_view kTypeName = "WorldText";
    std::string text;
    float size = 0.5f;
    Color color{1, 1, 1, 1};
    static void Bind(Binder<WorldText> b);
};

class PointLight : public ComponentOf<PointLight> {
public:
    static constexpr std::string_view kTypeName = "PointLight";
    float intensity = 1;
    float range = 10;
    Color color{1, 0.6f, 0.3f, 1};
    static void Bind(Binder<PointLight> b);
};

// A burst of specks that fly out, fall and fade, then end by themselves.
class ParticleBurst : public ComponentOf<ParticleBurst> {
public:
    static constexpr std::string_view kTypeName = "ParticleBurst";
    int count = 16;
    Color color{1, 0.8f, 0.3f, 1};
    Color colorEnd{1, 0.3f, 0.1f, 0};
    float speed = 3;        // units per second
    float spread = 60;      // cone half-angle in degrees around local up
    float gravity = 9.8f;
    float lifetime = 0.8f;  // seconds
    float size = 0.08f;
    bool playOnCreate = false;
    // The object goes once its played specks have all ended; read at that
    // moment, so set it before then.
    bool removeWhenDone = false;

    void Play();
    bool IsPlaying() const { return !specks_.Empty(); }
    // Plays so far (a clone starts from its source's count).
    int BurstsPlayed() const { return burstsPlayed_; }
    static void Bind(Binder<ParticleBurst> b);
    void OnFirstFrame() override;
    void OnFrame() override;
    void Gather(std::vector<ParticleDraw>& out) const;

private:
    Specks specks_;
    bool played_ = false;
    int burstsPlayed_ = 0;
};

class Scene;
// The world part of a frame: camera, lights, solids, texts and particles.
// `aspect` is the width / height of the view the camera fills.
void GatherWorld(const Scene& scene, float aspect, DrawList& out);

}  // namespace anvil
