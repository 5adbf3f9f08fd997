#pragma once
/// Methods that content may call by name (callback lists), per registered type. A method is
/// registered next to its type, in the type's registration function:
///     ENGINE_REGISTER_TYPE(Door, Component);
///     ENGINE_METHOD(Door, Open);        // void Open()
///     ENGINE_METHOD(Door, SetLocked);   // void SetLocked(bool)
/// Parameters: none, bool, int, float, double, std::string (by value or const&), std::string_view,
/// or a pointer to a registered type (an object argument). Methods of a base type are found on
/// derived types. Overloaded names cannot be registered this way.
#include "engine/reflect/TypeRegistry.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

/// An object a method is called on or handed: its registered dynamic type and most-derived
/// address. No object when the referenced thing is gone; no type when its class is unregistered.
struct MethodTarget {
    const TypeInfo* Type = nullptr;
    void* Object = nullptr;
    explicit operator bool() const { return Type && Object; }

    /// The target for an object of a registered type (its dynamic type when polymorphic).
    template <class T>
    static MethodTarget Of(T& object) {
        if constexpr (std::is_polymorphic_v<T>) {
            const TypeInfo* type = TypeRegistry::Instance().FindByType(typeid(object));
            if (!type)
                throw std::logic_error(std::string("method target of unregistered type ") +
                                       typeid(object).name());
            return {type, dynamic_cast<void*>(&object)};
        } else {
            return {&TypeRegistry::Instance().Get<T>(), &object};
        }
    }
};

/// The argument of a content call.
struct MethodArg {
    enum class Kind : std::uint8_t { None, Bool, Int, Float, String, Object };
    Kind ArgKind = Kind::None;
    bool BoolValue = false;
    std::int64_t IntValue = 0;
    double FloatValue = 0.0;
    std::string StringValue;
    MethodTarget ObjectValue;  ///< empty when the referenced object is gone

    static MethodArg None() { return {}; }
    static MethodArg Bool(bool b) { return {Kind::Bool, b, 0, 0.0, {}, {}}; }
    static MethodArg Int(std::int64_t i) { return {Kind::Int, false, i, 0.0, {}, {}}; }
    static MethodArg Float(double f) { return {Kind::Float, false, 0, f, {}, {}}; }
    static MethodArg String(std::string s) { return {Kind::String, false, 0, 0.0, std::move(s), {}}; }
    static MethodArg Object(MethodTarget t) { return {Kind::Object, false, 0, 0.0, {}, t}; }
};

/// "nothing", "a bool", "an int", "a float", "a string", "an object".
const char* MethodArgKindName(MethodArg::Kind kind);

/// Converts a content argument to a parameter type; specialise it for more parameter types.
template <class P>
struct MethodParam;

/// A method as content sees it: its name, the kind of argument it takes and an erased call.
struct MethodInfo {
    std::string Name;
    MethodArg::Kind Param = MethodArg::Kind::None;
    std::string ParamType;  ///< for messages: "bool", "Door", ...
    /// Calls the method on `self` (the address of the declaring type's subobject). Returns an
    /// empty string on success, otherwise why the argument did not fit.
    std::string (*Call)(void* self, const MethodArg& arg) = nullptr;
};

class MethodTable {
public:
    /// Adds a method of registered type `type`. Adding the same method again is a no-op; another
    /// method under a name the type already has throws.
    static void Add(const TypeInfo& type, MethodInfo method);
    /// The method `name` of `type` or of its nearest registered ancestor that has it, or null.
    /// `declaring` (when given) receives the type that declares it.
    static const MethodInfo* Find(const TypeInfo& type, std::string_view name,
                                  const TypeInfo** declaring = nullptr);
    /// Every method callable on `type`, its own first, then its ancestors'.
    static std::vector<const MethodInfo*> List(const TypeInfo& type);

    /// Calls `name` on `target`. A gone target, an unknown method or an unfit argument is one
    /// error line (prefixed by `where` when given) and false; the call is not made.
    static bool Invoke(const MethodTarget& target, std::string_view name, const MethodArg& arg,
                       std::string_view where = {});
};

namespace detail {
template <class M>
struct MemberFunction;
template <class R, class C>
struct MemberFunction<R (C::*)()> {
    using Class = C;
    using Param = void;
};
template <class R, class C, class P>
struct MemberFunction<R (C::*)(P)> {
    using Class = C;
    using Param = P;
};
template <class R, class C>
struct MemberFunction<R (C::*)() const> : MemberFunction<R (C::*)()> {};
template <class R, class C, class P>
struct MemberFunction<R (C::*)(P) const> : MemberFunction<R (C::*)(P)> {};
template <class R, class C>
struct MemberFunction<R (C::*)() noexcept> : MemberFunction<R (C::*)()> {};
template <class R, class C, class P>
struct MemberFunction<R (C::*)(P) noexcept> : MemberFunction<R (C::*)(P)> {};
template <class R, class C>
struct MemberFunction<R (C::*)() const noexcept> : MemberFunction<R (C::*)()> {};
template <class R, class C, class P>
struct MemberFunction<R (C::*)(P) const noexcept> : MemberFunction<R (C::*)(P)> {};

std::string ArgMismatch(const MethodArg& arg, std::string_view expected);
/// `object`'s registered ancestor (or itself) of C++ type `type`, upcast; null when it has none.
void* ObjectAs(const MethodTarget& object, const std::type_info& type);
}  // namespace detail

template <>
struct MethodParam<bool> {
    static constexpr MethodArg::Kind Kind = MethodArg::Kind::Bool;
    static std::string TypeName() { return "bool"; }
    static bool Convert(const MethodArg& a, bool& out) {
        out = a.BoolValue;
        return a.ArgKind == MethodArg::Kind::Bool;
    }
};

template <>
struct MethodParam<int> {
    static constexpr MethodArg::Kind Kind = MethodArg::Kind::Int;
    static std::string TypeName() { return "int"; }
    static bool Convert(const MethodArg& a, int& out) {
        if (a.ArgKind != MethodArg::Kind::Int || a.IntValue < INT32_MIN || a.IntValue > INT32_MAX)
            return false;
        out = static_cast<int>(a.IntValue);
        return true;
    }
};

/// Floating parameters also take whole numbers (content writes 2 for 2.0).
template <class F>
requires std::is_floating_point_v<F>
struct MethodParam<F> {
    static constexpr MethodArg::Kind Kind = MethodArg::Kind::Float;
    static std::string TypeName() { return std::is_same_v<F, float> ? "float" : "double"; }
    static bool Convert(const MethodArg& a, F& out) {
        if (a.ArgKind == MethodArg::Kind::Int)
            out = static_cast<F>(a.IntValue);
        else if (a.ArgKind == MethodArg::Kind::Float)
            out = static_cast<F>(a.FloatValue);
        else
            return false;
        return true;
    }
};

template <>
struct MethodParam<std::string> {
    static constexpr MethodArg::Kind Kind = MethodArg::Kind::String;
    static std::string TypeName() { return "string"; }
    static bool Convert(const MethodArg& a, std::string& out) {
        if (a.ArgKind != MethodArg::Kind::String) return false;
        out = a.StringValue;
        return true;
    }
};

template <>
struct MethodParam<std::string_view> {
    static constexpr MethodArg::Kind Kind = MethodArg::Kind::String;
    static std::string TypeName() { return "string"; }
    static bool Convert(const MethodArg& a, std::string_view& out) {
        if (a.ArgKind != MethodArg::Kind::String) return false;
        out = a.StringValue;
        return true;
    }
};

/// An object argument; a gone object arrives as null.
template <class T>
struct MethodParam<T*> {
    static constexpr MethodArg::Kind Kind = MethodArg::Kind::Object;
    static std::string TypeName() { return TypeRegistry::Instance().Get<std::remove_const_t<T>>().Name(); }
    static bool Convert(const MethodArg& a, T*& out) {
        if (a.ArgKind != MethodArg::Kind::Object) return false;
        out = nullptr;
        if (!a.ObjectValue.Object) return true;
        if (!a.ObjectValue.Type) return false;
        out = static_cast<T*>(detail::ObjectAs(a.ObjectValue, typeid(std::remove_const_t<T>)));
        return out != nullptr;
    }
};

/// Registers member function M under `name` on its class, which must be registered.
template <auto M>
void RegisterMethod(std::string name) {
    using Traits = detail::MemberFunction<decltype(M)>;
    using C = typename Traits::Class;
    using P = typename Traits::Param;
    MethodInfo info;
    info.Name = std::move(name);
    if constexpr (std::is_void_v<P>) {
        info.Call = [](void* self, const MethodArg& arg) -> std::string {
            if (arg.ArgKind != MethodArg::Kind::None) return detail::ArgMismatch(arg, "no argument");
            (static_cast<C*>(self)->*M)();
            return {};
        };
    } else {
        using Value = std::remove_cvref_t<P>;
        using Param = MethodParam<Value>;
        info.Param = Param::Kind;
        info.ParamType = Param::TypeName();
        info.Call = [](void* self, const MethodArg& arg) -> std::string {
            Value value{};
            if (!Param::Convert(arg, value)) return detail::ArgMismatch(arg, Param::TypeName());
            (static_cast<C*>(self)->*M)(value);
            return {};
        };
    }
    MethodTable::Add(TypeRegistry::Instance().Get<C>(), std::move(info));
}

}  // namespace engine

/// Registers `Type::Name` for content calls under the name "Name".
#define ENGINE_METHOD(Type, Name) ::engine::RegisterMethod<&Type::Name>(#Name)
