#pragma once
// Each component class declares, once, the fields that other code and the
// scenario driver may read and write, and the operations that controls,
// clip events and repeating calls invoke by name:
//
//   static void Bind(Binder<MoneyHandler> b) {
//       b.Field("moneyCount", &MoneyHandler::moneyCount);
//       b.Field("moneyCountText", &MoneyHandler::moneyCountText);  // a reference: clones point it at their own part
//       b.Op("SaveData", &MoneyHandler::SaveData);
//       b.Op("OpenPanel", &PanelsHandler::OpenPanel);             // a void(int) takes the control's argument
//   }
//
// A class derived from another bound class calls Base::Bind(b) in its own
// Bind, or has none and takes its base's. The table is built on first use
// and shared by every instance of the class.
// A name is looked up once, when it is bound (BindOperation); calling the
// bound operation afterwards is an indirect call, no lookup, no allocation.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/reflect/Value.h"

namespace anvil {

class Component;
class GameObject;

// A misspelt or missing name at binding time; the message names the object,
// the component and the name.
struct BindingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Visits every reference slot of a component, so a clone can point its
// references at its own parts (and a check can find any that were missed).
class ReferenceVisitor {
public:
    virtual void Visit(Component*& component) = 0;
    virtual void Visit(GameObject*& object) = 0;

protected:
    ~ReferenceVisitor() = default;
};

struct FieldBinding {
    std::string name;
    std::function<Value(const Component&)> get;
    std::function<bool(Component&, const Value&)> set;                // empty when read-only; false when the value does not fit
    std::function<void(Component&, ReferenceVisitor&)> references;  // empty for plain values
};

struct OperationBinding {
    std::string name;
    std::function<void(Component&, int)> call;
};

class ClassBindings {
public:
    const FieldBinding* FindField(std::string_view name) const;
    const OperationBinding* FindOperation(std::string_view name) const;
    const std::vector<FieldBinding>& Fields() const { return fields_; }
    const std::vector<OperationBinding>& Operations() const { return operations_; }
    void VisitReferences(Component& component, ReferenceVisitor& visitor) const;

    void AddField(FieldBinding field);
    void AddOperation(OperationBinding operation);

private:
    std::vector<FieldBinding> fields_;
    std::vector<OperationBinding> operations_;
    std::vector<size_t> referenceFields_;
};

// One operation of one component, resolved by name once.
class BoundOperation {
public:
    BoundOperation() = default;
    BoundOperation(Component& target, const OperationBinding& operation) : target_(&target), operation_(&operation) {}

    void operator()(int argument = 0) const { operation_->call(*target_, argument); }
    explicit operator bool() const { return target_ && operation_; }
    Component* Target() const { return target_; }
    Component*& TargetSlot() { return target_; }
    std::string_view Name() const { return operation_ ? std::string_view(operation_->name) : std::string_view(); }

private:
    Component* target_ = nullptr;
    const OperationBinding* operation_ = nullptr;
};

// Throws BindingError naming the object, the component's type and `name`
// when the component's class declares no such operation.
BoundOperation BindOperation(Component& target, std::string_view name);

namespace detail {
bool ValueToInt64(const Value& v, int64_t& out);
bool ValueToDouble(const Value& v, double& out);
bool ValueToBool(const Value& v, bool& out);
Component* ValueToComponent(const Value& v);
GameObject* ValueToObject(const Value& v);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr bool kIsComponentPointer = std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>;
template <class T>
constexpr bool kIsReference = std::is_same_v<T, GameObject*> || kIsComponentPointer<T>;

template <class T>
Value ToValue(const T& field) {
    if constexpr (std::is_same_v<T, bool>) return Value{field};
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) return Value{static_cast<int64_t>(field)};
    else if constexpr (std::is_floating_point_v<T>) return Value{static_cast<double>(field)};
    else if constexpr (std::is_same_v<T, std::string>) return Value{field};
    else if constexpr (std::is_same_v<T, GameObject*>) return Value{field};
    else if constexpr (kIsComponentPointer<T>) return Value{static_cast<Component*>(field)};
    else if constexpr (IsVector<T>::value) return Value{static_cast<int64_t>(field.size())};
    else if constexpr (std::is_same_v<T, Vec3>)
        return Value{std::to_string(field.x) + "," + std::to_string(field.y) + "," + std::to_string(field.z)};
    else static_assert(sizeof(T) == 0, "this field type cannot be bound");
}

template <class T>
bool FromValue(const Value& v, T& field) {
    if constexpr (std::is_same_v<T, bool>) {
        return ValueToBool(v, field);
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        int64_t n;
        if (!ValueToInt64(v, n)) return false;
        field = static_cast<T>(n);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double d;
        if (!ValueToDouble(v, d)) return false;
        field = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        auto s = std::get_if<std::string>(&v);
        if (s) field = *s;
        return s != nullptr;
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        field = ValueToObject(v);
        return field != nullptr || std::holds_alternative<std::monostate>(v);
    } else if constexpr (kIsComponentPointer<T>) {
        Component* c = ValueToComponent(v);
        auto* t = dynamic_cast<T>(c);
        if (c && !t) return false;
        field = t;
        return t != nullptr || std::holds_alternative<std::monostate>(v);
    } else {
        return false;  // lists and vectors are read-only here
    }
}

template <class T>
void VisitReference(T& slot, ReferenceVisitor& visitor) {
    if constexpr (std::is_same_v<T, GameObject*>) {
        visitor.Visit(slot);
    } else {
        Component* c = slot;
        visitor.Visit(c);
        slot = dynamic_cast<T>(c);
    }
}

template <class T>
struct HasReferences : std::bool_constant<kIsReference<T>> {};
template <class T, class A>
struct HasReferences<std::vector<T, A>> : std::bool_constant<kIsReference<T>> {};
template <class T>
constexpr bool kHasReferences = HasReferences<T>::value;
}  // namespace detail

template <class T>
class Binder {
public:
    explicit Binder(ClassBindings& table) : table_(table) {}
    // The same table, seen from a base class (for Base::Bind).
    template <class Base>
        requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>)
    operator Binder<Base>() const {
        return Binder<Base>(table_);
    }

    template <class C, class M>
        requires std::is_base_of_v<C, T>
    void Field(std::string name, M C::*member) {
        Add<C, M>(std::move(name), member, true);
    }
    template <class C, class M>
        requires std::is_base_of_v<C, T>
    void ReadOnly(std::string name, M C::*member) {
        Add<C, M>(std::move(name), member, false);
    }
    // A field reached through the component, a part of a member say:
    //   b.FieldOf("r", [](Label& l) -> auto& { return l.color.r; });
    template <class F>
    void FieldOf(std::string name, F project) {
        FieldBinding f;
        f.name = std::move(name);
        f.get = [project](const Component& c) { return detail::ToValue(project(const_cast<T&>(Self(c)))); };
        f.set = [project](Component& c, const Value& v) { return detail::FromValue(v, project(Self(c))); };
        table_.AddField(std::move(f));
    }
    // A value worked out when read.
    void Getter(std::string name, std::function<Value(const T&)> get) {
        table_.AddField({std::move(name), [get = std::move(get)](const Component& c) { return get(Self(c)); }, {}, {}});
    }
    // A value read through a getter (or a member) and written through a setter
    // of the component's own, converted as a field of the setter's type is:
    //   b.Accessor("emitting", &WeaponTrail::Emitting, &WeaponTrail::SetEmitting);
    template <class C, class G, class D, class V>
        requires std::is_base_of_v<C, T> && std::is_base_of_v<D, T>
    void Accessor(std::string name, G C::*get, void (D::*set)(V)) {
        FieldBinding f;
        f.name = std::move(name);
        using Kind = std::remove_cvref_t<V>;
        f.get = [get](const Component& c) { return detail::ToValue(static_cast<Kind>(std::invoke(get, Self(c)))); };
        f.set = [set](Component& c, const Value& v) {
            Kind value{};
            if (!detail::FromValue(v, value)) return false;
            (Self(c).*set)(value);
            return true;
        };
        table_.AddField(std::move(f));
    }
    // A value read and written through code of the component's own.
    void Property(std::string name, std::function<Value(const T&)> get, std::function<bool(T&, const Value&)> set) {
        table_.AddField({std::move(name), [get = std::move(get)](const Component& c) { return get(Self(c)); },
                         [set = std::move(set)](Component& c, const Value& v) { return set(Self(c), v); }, {}});
    }
    // Reference slots that are not a field of their own (bound operations, say).
    void References(std::string name, std::function<void(T&, ReferenceVisitor&)> visit) {
        table_.AddField({std::move(name), [](const Component&) { return Value{}; }, {},
                         [visit = std::move(visit)](Component& c, ReferenceVisitor& v) { visit(Self(c), v); }});
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    void Op(std::string name, void (C::*method)()) {
        table_.AddOperation({std::move(name), [method](Component& c, int) { (Self(c).*method)(); }});
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    void Op(std::string name, void (C::*method)(int)) {
        table_.AddOperation({std::move(name), [method](Component& c, int n) { (Self(c).*method)(n); }});
    }
    void Op(std::string name, std::function<void(T&)> call) {
        table_.AddOperation({std::move(name), [call = std::move(call)](Component& c, int) { call(Self(c)); }});
    }
    void OpInt(std::string name, std::function<void(T&, int)> call) {
        table_.AddOperation({std::move(name), [call = std::move(call)](Component& c, int n) { call(Self(c), n); }});
    }

private:
    static T& Self(Component& c) { return static_cast<T&>(c); }
    static const T& Self(const Component& c) { return static_cast<const T&>(c); }

    template <class C, class M>
    void Add(std::string name, M C::*member, bool writable) {
        FieldBinding f;
        f.name = std::move(name);
        f.get = [member](const Component& c) { return detail::ToValue(Self(c).*member); };
        if (writable && !detail::IsVector<M>::value)
            f.set = [member](Component& c, const Value& v) { return detail::FromValue(v, Self(c).*member); };
        if constexpr (detail::kHasReferences<M>) {
            f.references = [member](Component& c, ReferenceVisitor& visitor) {
                M& slot = Self(c).*member;
                if constexpr (detail::IsVector<M>::value) {
                    for (auto& e : slot) detail::VisitReference(e, visitor);
                } else {
                    detail::VisitReference(slot, visitor);
                }
            };
        }
        table_.AddField(std::move(f));
    }

    template <class>
    friend class Binder;
    ClassBindings& table_;
};

// The shared table of class T: its own Bind, after what every component has.
template <class T>
const ClassBindings& BindingsOf() {
    static const ClassBindings table = [] {
        ClassBindings t;
        Binder<T> b(t);
        b.Accessor("enabled", &T::Enabled, &T::SetEnabled);
        if constexpr (requires { T::Bind(b); }) T::Bind(b);
        return t;
    }();
    return table;
}

}  // namespace anvil
