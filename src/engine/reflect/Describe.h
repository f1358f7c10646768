/*
 * Turns typed member variables into type-erased accessors found by name. Field, ReadOnly, Getter,
 * Op and OpInt wrap what a component declares in a FieldAccess or an Operation and pass it to the
 * virtual OnField or OnOp, where the derived describer decides what to keep. MakeAccess chooses
 * the accessor bodies at compile time from the field's type. Those accessors refer to the field
 * itself, so they must not be used after the component that declared it is gone.
 */
#pragma once
// Components declare the fields other code and the scenario driver may read
// and write, and the operations that controls and animation events call by
// name. The same declaration lets a clone point its references at its own parts.
//
//   void Describe(Describer& d) override {
//       d.Field("moneyCount", moneyCount);
//       d.Field("moneyCountText", moneyCountText);   // a component reference
//       d.Op("SaveData", [this] { SaveData(); });
//   }
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/reflect/Value.h"

namespace anvil {

class Component;
class GameObject;

// A type-erased reference to one field.
struct FieldAccess {
    std::function<Value()> get;
    std::function<bool(const Value&)> set;  // false when the value does not fit
    // Reference fields: visits each referenced component or object slot so a
    // clone can point it at its own copy. Empty for plain values.
    std::function<void(const std::function<void(Component*&)>&, const std::function<void(GameObject*&)>&)>
        references;
};

using Operation = std::function<void(int)>;

class Describer {
public:
    virtual ~Describer() = default;
    virtual void OnField(std::string_view name, FieldAccess access) = 0;
    // Empty by default, so a describer that cares only about fields need not override it.
    virtual void OnOp(std::string_view, Operation) {}

    template <class T>
    void Field(std::string_view name, T& field);
    template <class T>
    void ReadOnly(std::string_view name, const T& field);
    // A value computed when read.
    void Getter(std::string_view name, std::function<Value()> get) {
        FieldAccess a;
        // Leaves references empty: a computed value has no slot that a clone could repoint.
        a.get = std::move(get);
        a.set = [](const Value&) { return false; };
        OnField(name, std::move(a));
    }

    void Op(std::string_view name, std::function<void()> call) {
        // Drops the int so that both kinds of operation share one signature; invoking with 5 does
        // the same as with 0.
        OnOp(name, [call = std::move(call)](int) { call(); });
    }
    void OpInt(std::string_view name, std::function<void(int)> call) { OnOp(name, std::move(call)); }
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// These three write to out only on success, which lets a setter pass its field directly and keep
// the old value on refusal.
bool ValueToInt64(const Value& v, int64_t& out);
bool ValueToDouble(const Value& v, double& out);
bool ValueToBool(const Value& v, bool& out);
// Null means either a null reference or a value of another kind, so setters also test for
// monostate to recognise a deliberate clear.
Component* ValueToComponent(const Value& v);
GameObject* ValueToObject(const Value& v);
}  // namespace detail

template <class T>
FieldAccess MakeAccess(T& field) {
    FieldAccess a;
    // Must come before the integral branch, because bool also counts as an integral type and would
    // otherwise be read as a number.
    if constexpr (std::is_same_v<T, bool>) {
        a.get = [&field] { return Value{field}; };
        a.set = [&field](const Value& v) { return detail::ValueToBool(v, field); };
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        a.get = [&field] { return Value{static_cast<int64_t>(field)}; };
        // A double is accepted when it is whole: 3.0 stores 3, while 3.5 is refused and the field
        // keeps its value. true stores 1.
        a.set = [&field](const Value& v) {
            int64_t n;
            if (!detail::ValueToInt64(v, n)) return false;
            field = static_cast<T>(n);
            return true;
        };
    } else if constexpr (std::is_floating_point_v<T>) {
        a.get = [&field] { return Value{static_cast<double>(field)}; };
        a.set = [&field](const Value& v) {
            double d;
            if (!detail::ValueToDouble(v, d)) return false;
            field = static_cast<T>(d);
            return true;
        };
    } else if constexpr (std::is_same_v<T, std::string>) {
        a.get = [&field] { return Value{field}; };
        a.set = [&field](const Value& v) {
            if (auto s = std::get_if<std::string>(&v)) {
                field = *s;
                return true;
            }
            return false;
        };
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        a.get = [&field] { return Value{field}; };
        // A component value stores the object that component belongs to. Monostate clears the
        // field and counts as success.
        a.set = [&field](const Value& v) {
            field = detail::ValueToObject(v);
            return field != nullptr || std::holds_alternative<std::monostate>(v);
        };
        a.references = [&field](const std::function<void(Component*&)>&,
                                const std::function<void(GameObject*&)>& onObject) { onObject(field); };
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
        using Target = std::remove_pointer_t<T>;
        a.get = [&field] { return Value{static_cast<Component*>(field)}; };
        a.set = [&field](const Value& v) {
            // A component of an unrelated type makes the cast null while c is not, so it is
            // refused before the field is touched. Monostate gives null for both, clears the field
            // and succeeds.
            Component* c = detail::ValueToComponent(v);
            auto* t = dynamic_cast<Target*>(c);
            if (c && !t) return false;
            field = t;
            return t != nullptr || std::holds_alternative<std::monostate>(v);
        };
        a.references = [&field](const std::function<void(Component*&)>& onComponent,
                                const std::function<void(GameObject*&)>&) {
            // A Target* cannot bind to Component*&, so the callback edits a copy that is then cast
            // back. If it puts in a component that is not a Target, the field becomes null.
            Component* c = field;
            onComponent(c);
            field = dynamic_cast<Target*>(c);
        };
    } else if constexpr (detail::IsVector<T>::value) {
        using Element = typename T::value_type;
        static_assert(std::is_same_v<Element, GameObject*> ||
                          (std::is_pointer_v<Element> && std::is_base_of_v<Component, std::remove_pointer_t<Element>>),
                      "only lists of references can be described");
        // A list reads as its length, so three references give 3; its elements are reachable only
        // through references.
        a.get = [&field] { return Value{static_cast<int64_t>(field.size())}; };
        a.set = [](const Value&) { return false; };
        a.references = [&field](const std::function<void(Component*&)>& onComponent,
                                const std::function<void(GameObject*&)>& onObject) {
            // Slots are rewritten in place; the list's length and order stay the same.
            for (auto& e : field) {
                if constexpr (std::is_same_v<Element, GameObject*>) {
                    onObject(e);
                } else {
                    Component* c = e;
                    onComponent(c);
                    e = dynamic_cast<Element>(c);
                }
            }
        };
    } else if constexpr (std::is_same_v<T, Vec3>) {
        // std::to_string prints six decimals, so (1, 2, 0.5) reads as
        // "1.000000,2.000000,0.500000".
        a.get = [&field] { return Value{std::to_string(field.x) + "," + std::to_string(field.y) + "," + std::to_string(field.z)}; };
        a.set = [](const Value&) { return false; };
    } else {
        // The condition depends on T, so it fails only when a type reaches this branch, not
        // whenever the header is included.
        static_assert(sizeof(T) == 0, "this field type cannot be described");
    }
    return a;
}

template <class T>
void Describer::Field(std::string_view name, T& field) {
    OnField(name, MakeAccess(field));
}

template <class T>
void Describer::ReadOnly(std::string_view name, const T& field) {
    FieldAccess a = MakeAccess(const_cast<T&>(field));
    // The const_cast above only satisfies MakeAccess's signature; this replaces the writing setter
    // before the describer receives the access. A reference field keeps its references closure, so
    // a clone can still repoint it.
    a.set = [](const Value&) { return false; };
    OnField(name, std::move(a));
}

}  // namespace anvil
