#include "engine/physics/TriggerVolume.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/GameObject.h"

namespace anvil {

void TriggerVolume::Bind(Binder<TriggerVolume> b) {
    b.Field("layer", &TriggerVolume::layer);
    b.Field("radius", &TriggerVolume::radius);
    b.Field("height", &TriggerVolume::height);
}

void TriggerVolume::OnEnable() {
    if (auto* s = GetScene().FindSystem<TriggerSystem>()) s->Register(this);
}

void TriggerVolume::OnDisable() {
    if (auto* s = GetScene().FindSystem<TriggerSystem>()) s->Unregister(this);
}

void TriggerSystem::Register(TriggerVolume* v) {
    if (std::none_of(volumes_.begin(), volumes_.end(), [v](const Entry& e) { return e.volume == v; }))
        volumes_.push_back(Entry{.volume = v, .object = &v->Object()});
}

void TriggerSystem::Unregister(TriggerVolume* v) {
    std::erase_if(volumes_, [v](const Entry& e) { return e.volume == v; });
    std::erase_if(overlapping_, [v](auto& p) { return p.first == v || p.second == v; });
}

namespace {

struct Box {
    Vec3 min, max;
};
struct Segment {
    Vec3 a, b;
    float radius;
};

Box WorldBox(const TriggerVolume& v) {
    Mat4 m = v.Object().WorldMatrix();
    Vec3 h = v.size * 0.5f;
    Box box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Vec3 p = m.TransformPoint(v.centre + corner);
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    return box;
}

Segment WorldSegment(const TriggerVolume& v) {
    Mat4 m = v.Object().WorldMatrix();
    Vec3 s = v.Object().LossyScale();
    float radius = v.radius * std::max(std::fabs(s.x), std::fabs(s.z));
    float half = std::max(0.0f, v.height * 0.5f - v.radius);
    return {m.TransformPoint(v.centre + Vec3{0, half, 0}), m.TransformPoint(v.centre - Vec3{0, half, 0}), radius};
}

Vec3 ClampToBox(Vec3 p, const Box& b) {
    return {std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y), std::clamp(p.z, b.min.z, b.max.z)};
}

float SegmentBoxDistance(const Segment& s, const Box& b) {
    // The distance along the segment is convex: a ternary search finds its least value.
    auto at = [&](float t) {
        Vec3 p = Lerp(s.a, s.b, t);
        return Length(p - ClampToBox(p, b));
    };
    float lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) < at(m2)) hi = m2;
        else lo = m1;
    }
    return at((lo + hi) * 0.5f);
}

float SegmentSegmentDistance(const Segment& p, const Segment& q) {
    Vec3 d1 = p.b - p.a, d2 = q.b - q.a, r = p.a - q.a;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-9f && e <= 1e-9f) return Length(r);
    if (a <= 1e-9f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Dot(d1, r);
        if (e <= 1e-9f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-9f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return Length((p.a + d1 * s) - (q.a + d2 * t));
}

}  // namespace

WorldTriggerShape ShapeOf(const TriggerVolume& v) {
    WorldTriggerShape w;
    w.shape = v.shape;
    if (v.shape == TriggerVolume::Shape::Box) {
        Box box = WorldBox(v);
        w.min = box.min;
        w.max = box.max;
    } else {
        Segment s = WorldSegment(v);
        w.a = s.a;
        w.b = s.b;
        w.radius = s.radius;
    }
    return w;
}

bool ShapesOverlap(const WorldTriggerShape& a, const WorldTriggerShape& b) {
    using S = TriggerVolume::Shape;
    if (a.shape == S::Box && b.shape == S::Box)
        return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
               a.min.z <= b.max.z && b.min.z <= a.max.z;
    if (a.shape == S::Capsule && b.shape == S::Capsule)
        return SegmentSegmentDistance({a.a, a.b, a.radius}, {b.a, b.b, b.radius}) <= a.radius + b.radius;
    const WorldTriggerShape& cap = a.shape == S::Capsule ? a : b;
    const WorldTriggerShape& box = a.shape == S::Capsule ? b : a;
    return SegmentBoxDistance({cap.a, cap.b, cap.radius}, {box.min, box.max}) <= cap.radius;
}

bool VolumesOverlap(const TriggerVolume& a, const TriggerVolume& b) { return ShapesOverlap(ShapeOf(a), ShapeOf(b)); }

namespace {
// Byte by byte: a float that compares equal in another bit pattern (-0) may shape differently.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "compared without padding");
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

inline bool TriggerSystem::Holds(const Entry& e) {
    if (!e.shaped || e.object->WorldStamp() != e.worldStamp) return false;
    const TriggerVolume& v = *e.volume;
    const Settings& s = e.settings;
    if (v.shape != s.shape || !SameBits(v.centre, s.centre) || !SameBits(v.size, s.size) ||
        !SameBits(v.radius, s.radius) || !SameBits(v.height, s.height) || v.layer != s.layer ||
        v.collidesWith != s.collidesWith)
        return false;
    return v.shape != TriggerVolume::Shape::Capsule || SameBits(e.object->LossyScale(), e.lossyScale);
}

void TriggerSystem::Reshape(Entry& e) {
    const TriggerVolume& v = *e.volume;
    e.worldStamp = v.Object().WorldStamp();
    e.lossyScale = v.shape == TriggerVolume::Shape::Capsule ? v.Object().LossyScale() : Vec3{};
    e.settings = {v.shape, v.centre, v.size, v.radius, v.height, v.layer, v.collidesWith};
    e.shaped = true;
    e.shape = ShapeOf(v);
    Vec3 lo = e.shape.min, hi = e.shape.max;
    if (e.shape.shape == TriggerVolume::Shape::Capsule) {
        const Vec3 r{e.shape.radius, e.shape.radius, e.shape.radius};
        lo = Vec3{std::min(e.shape.a.x, e.shape.b.x), std::min(e.shape.a.y, e.shape.b.y), std::min(e.shape.a.z, e.shape.b.z)} - r;
        hi = Vec3{std::max(e.shape.a.x, e.shape.b.x), std::max(e.shape.a.y, e.shape.b.y), std::max(e.shape.a.z, e.shape.b.z)} + r;
    }
    // Bounds only ever rule a pair out, so they are kept a little wide of the
    // shape: the close test's rounding never lands outside them.
    auto widen = [](float& low, float& high) {
        const float slack = 1e-3f + 1e-4f * std::max(std::fabs(low), std::fabs(high));
        low -= slack;
        high += slack;
    };
    widen(lo.x, hi.x);
    widen(lo.y, hi.y);
    widen(lo.z, hi.z);
    e.boundsMin = lo;
    e.boundsMax = hi;
}

void TriggerSystem::TestPair(size_t i, size_t j) {
    // Only what this step's Reshape left in the entries is read: the layers are the volumes' own as of now.
    const Entry& ea = volumes_[i];
    const Entry& eb = volumes_[j];
    if (ea.boundsMin.x > eb.boundsMax.x || eb.boundsMin.x > ea.boundsMax.x || ea.boundsMin.y > eb.boundsMax.y ||
        eb.boundsMin.y > ea.boundsMax.y || ea.boundsMin.z > eb.boundsMax.z || eb.boundsMin.z > ea.boundsMax.z)
        return;
    if (ea.object == eb.object) return;
    if (!(ea.settings.collidesWith & (1u << eb.settings.layer)) || !(eb.settings.collidesWith & (1u << ea.settings.layer)))
        return;
    if (ShapesOverlap(ea.shape, eb.shape)) now_.emplace_back(ea.volume, eb.volume);
}

void TriggerSystem::AfterFixedStep(Scene&) {
    bool any = false;
    for (Entry& e : volumes_) {
        e.changed = !Holds(e);
        any |= e.changed;
    }
    // Nothing changed: every pair overlaps as it did, and nothing enters.
    if (any) Meet();
}

void TriggerSystem::Meet() {
    now_.clear();
    changed_.clear();
    for (size_t i = 0; i < volumes_.size(); ++i) {
        if (!volumes_[i].changed) continue;
        Reshape(volumes_[i]);
        changed_.push_back(i);
    }
    // Pairs in which something changed, in the order of the volumes: a
    // changed volume against every later one, an unchanged one against the
    // later changed ones.
    for (size_t i = 0; i < volumes_.size(); ++i) {
        if (volumes_[i].changed) {
            for (size_t j = i + 1; j < volumes_.size(); ++j) TestPair(i, j);
        } else {
            for (auto k = std::upper_bound(changed_.begin(), changed_.end(), i); k != changed_.end(); ++k) TestPair(i, *k);
        }
    }
    // Entries are the pairs that overlap now and did not at the last step.
    entered_.clear();
    for (auto& p : now_)
        if (std::find(overlapping_.begin(), overlapping_.end(), p) == overlapping_.end()) entered_.push_back(p);
    // A pair in which nothing changed overlaps as it did.
    auto unchanged = [this](TriggerVolume* v) {
        auto it = std::find_if(volumes_.begin(), volumes_.end(), [v](const Entry& e) { return e.volume == v; });
        return it != volumes_.end() && !it->changed;
    };
    for (auto& p : overlapping_)
        if (unchanged(p.first) && unchanged(p.second)) now_.push_back(p);
    overlapping_.swap(now_);
    // Both sides of a pair hear of its entry, even when the first one's
    // callback switches a volume off (a fighter that stops meeting enemies
    // once it has met one). Volumes are only destroyed at the end of the
    // frame, so the pointers of this step's pairs stay good.
    for (auto& [a, b] : entered_) {
        auto notify = [](TriggerVolume* self, TriggerVolume* other) {
            GameObject& obj = self->Object();
            for (size_t k = 0; k < obj.Components().size(); ++k) {
                Component* c = obj.Components()[k].get();
                if (c->IsActiveAndEnabled()) c->OnTriggerEntry(*other);
            }
        };
        notify(a, b);
        notify(b, a);
    }
}

}  // namespace anvil
