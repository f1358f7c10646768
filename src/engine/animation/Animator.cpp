#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/world/Visuals.h"

namespace anvil {

float OpacityOf(const GameObject& o) {
    if (auto* i = o.GetComponent<Image>()) return i->color.a;
    if (auto* l = o.GetComponent<Label>()) return l->color.a;
    if (auto* s = o.GetComponent<Solid>()) return s->opacity;
    return 1;
}

void SetOpacity(GameObject& o, float opacity) {
    if (auto* i = o.GetComponent<Image>()) i->color.a = opacity;
    if (auto* l = o.GetComponent<Label>()) l->color.a = opacity;
    if (auto* s = o.GetComponent<Solid>()) s->opacity = opacity;
}

Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other), speed(other.speed), absolutePosition(other.absolutePosition) {
    SetController(other.controller_);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    runtime_ = controller_ ? std::make_unique<AnimatorRuntime>(controller_) : nullptr;
    restCaptured_ = false;
}

void Animator::Complain(std::string_view what, std::string_view name) const {
    GetScene().GetLog().Write("Animator on " + Object().Path() + ": no " + std::string(what) + " '" +
                              std::string(name) + "'");
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!runtime_ || !runtime_->Play(state, layer, normalizedTime)) Complain("state", state);
}

void Animator::SetTrigger(std::string_view name) {
    if (!runtime_ || !runtime_->SetTrigger(name)) Complain("trigger", name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (!runtime_ || !runtime_->ResetTrigger(name)) Complain("trigger", name);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!runtime_ || !runtime_->SetBool(name, value)) Complain("bool", name);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!runtime_ || !runtime_->SetFloat(name, value)) Complain("float", name);
}

bool Animator::GetBool(std::string_view name) const {
    return runtime_ && runtime_->GetBool(name).value_or(false);
}

std::string_view Animator::CurrentState(int layer) const { return runtime_ ? runtime_->CurrentStateName(layer) : ""; }

void Animator::CaptureRest() {
    restCaptured_ = true;
    rest_.clear();
    for (const std::string& path : controller_->targets) {
        Rest r;
        r.object = path.empty() ? &Object() : Object().FindChild(path);
        if (r.object) {
            r.position = r.object->LocalPosition();
            r.scale = r.object->LocalScale();
            r.euler = r.object->LocalEuler();
            r.image = r.object->GetComponent<Image>();
            r.label = r.object->GetComponent<Label>();
            r.solid = r.object->GetComponent<Solid>();
            r.opacity = r.image ? r.image->color.a : r.label ? r.label->color.a : r.solid ? r.solid->opacity : 1.0f;
        }
        rest_.push_back(r);
    }
}

void Animator::Apply() {
    runtime_->Sample(pose_);
    for (size_t i = 0; i < pose_.targets.size() && i < rest_.size(); ++i) {
        const TargetPose& p = pose_.targets[i];
        const Rest& r = rest_[i];
        if (!r.object) continue;
        if (p.Animates(TrackProperty::Position))
            r.object->SetLocalPosition(absolutePosition ? p.positionOffset : r.position + p.positionOffset);
        if (p.Animates(TrackProperty::Scale)) r.object->SetLocalScale(Scale(r.scale, p.scaleFactor));
        if (p.Animates(TrackProperty::Rotation)) r.object->SetLocalEuler(r.euler + p.rotationOffset);
        if (p.Animates(TrackProperty::Opacity)) {
            const float opacity = r.opacity * p.opacity;
            if (r.image) r.image->color.a = opacity;
            if (r.label) r.label->color.a = opacity;
            if (r.solid) r.solid->opacity = opacity;
        }
    }
}

void Animator::Advance(float scaledDt) {
    if (!runtime_) return;
    if (!restCaptured_) CaptureRest();
    runtime_->speed = speed;
    events_.clear();
    runtime_->Advance(scaledDt, events_);
    Apply();
    for (const FiredEvent& e : events_)
        for (const EventReceiver& r : receivers_)
            if (r.call.data() == e.call.data()) r.operation();
}

void Animator::ResolveBindings() {
    receivers_.clear();
    if (!controller_) return;
    for (const AnimatorLayer& layer : controller_->layers)
        for (const AnimatorState& state : layer.states) {
            if (!state.clip) continue;
            for (const ClipEvent& event : state.clip->events) {
                bool handled = false;
                for (const auto& c : Object().Components()) {
                    if (c.get() == this) continue;
                    if (const OperationBinding* op = c->Bindings().FindOperation(event.call)) {
                        receivers_.push_back({event.call, BoundOperation(*c, *op)});
                        handled = true;
                    }
                }
                if (!handled)
                    throw BindingError(Object().Path() + ": clip '" + state.clip->name + "' calls '" + event.call +
                                       "', which no component on this object has");
            }
        }
}

void Animator::OnEnable() {
    if (auto* s = GetScene().FindSystem<AnimationSystem>()) s->Register(this);
}

void Animator::OnDisable() {
    if (auto* s = GetScene().FindSystem<AnimationSystem>()) s->Unregister(this);
}

void Animator::Bind(Binder<Animator> b) {
    b.Field("speed", &Animator::speed);
    b.Field("absolutePosition", &Animator::absolutePosition);
    b.Getter("state", [](const Animator& a) { return Value{std::string(a.CurrentState(0))}; });
    // Layer 0; the driver's `animator` command shows every layer.
    b.Getter("normalizedTime", [](const Animator& a) {
        auto t = a.runtime_ ? a.runtime_->NormalizedTime(0) : std::nullopt;
        return t ? Value{static_cast<double>(*t)} : Value{};
    });
    b.Getter("stateSpeed", [](const Animator& a) {
        auto s = a.runtime_ ? a.runtime_->StateSpeed(0) : std::nullopt;
        return s ? Value{static_cast<double>(*s * a.speed)} : Value{};
    });
    b.Op("Reset", [](Animator& a) {
        if (a.runtime_) a.runtime_->Reset();
    });
}

void AnimationSystem::Register(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::Unregister(Animator* a) { std::erase(animators_, a); }

void AnimationSystem::OnAnimation(Scene&, float scaledDt) {
    // An event may enable or disable animators; walk a stable count.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count && i < animators_.size(); ++i) animators_[i]->Advance(scaledDt);
}

}  // namespace anvil
