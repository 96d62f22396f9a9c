#pragma once
// Calls by name. A component class lists, once, the operations that may be reached by
// name, inside its body:
//
//   FURROW_CALLS(Crop_Entity, FURROW_CALL(SetParentRefernce), FURROW_CALL(InitilizeCrop),
//                FURROW_ROUTINE(Init))
//
// FURROW_CALLS_EXTEND(Derived, Base, ...) adds to the base class's table. The macro
// leaves the class in a public section: put it last, or follow it with an access label. An
// operation takes no argument or one: bool, int, float, an enumeration, a string, a scene object or
// a component (pointer or reference), and returns void; a routine returns Routine.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Routine.h"

namespace furrow {

class Component;
class SceneObject;

// The argument of a call by name.
class CallArg {
public:
    using Value =
        std::variant<std::monostate, bool, int, float, std::string, Component*, SceneObject*>;
    CallArg() = default;
    CallArg(bool v) : _value(v) {}
    CallArg(int v) : _value(v) {}
    CallArg(float v) : _value(v) {}
    CallArg(double v) : _value(static_cast<float>(v)) {}
    CallArg(const char* v) : _value(std::string(v)) {}
    CallArg(std::string v) : _value(std::move(v)) {}
    CallArg(std::string_view v) : _value(std::string(v)) {}
    CallArg(SceneObject* v) : _value(v) {}
    CallArg(SceneObject& v) : _value(&v) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
    CallArg(T* v) : _value(static_cast<Component*>(v)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
    CallArg(T& v) : _value(static_cast<Component*>(&v)) {}
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>, class = void>
    CallArg(E v) : _value(static_cast<int>(v)) {}

    const Value& value() const { return _value; }
    bool empty() const { return std::holds_alternative<std::monostate>(_value); }
    std::string Describe() const;

private:
    Value _value;
};

namespace detail {

template <class P>
struct ArgFit {
    using D = std::remove_cvref_t<P>;
    // Returns a pointer to a value of D that lives as long as `keep`, or nullptr.
    static const D* Get(const CallArg& arg, D& keep) {
        const auto& v = arg.value();
        if constexpr (std::is_same_v<D, bool>) {
            if (auto* b = std::get_if<bool>(&v)) {
                keep = *b;
                return &keep;
            }
        } else if constexpr (std::is_enum_v<D>) {
            if (auto* i = std::get_if<int>(&v)) {
                keep = static_cast<D>(*i);
                return &keep;
            }
        } else if constexpr (std::is_arithmetic_v<D>) {
            if (auto* i = std::get_if<int>(&v)) {
                keep = static_cast<D>(*i);
                return &keep;
            }
            if (auto* f = std::get_if<float>(&v)) {
                keep = static_cast<D>(*f);
                return &keep;
            }
        } else if constexpr (std::is_same_v<D, std::string> ||
                             std::is_same_v<D, std::string_view>) {
            if (auto* s = std::get_if<std::string>(&v)) {
                keep = D(*s);
                return &keep;
            }
        } else if constexpr (std::is_pointer_v<D>) {
            using Pointee = std::remove_pointer_t<D>;
            if constexpr (std::is_base_of_v<SceneObject, Pointee>) {
                if (auto* o = std::get_if<SceneObject*>(&v)) {
                    keep = *o;
                    return &keep;
                }
            } else {
                if (auto* c = std::get_if<Component*>(&v)) {
                    keep = *c ? dynamic_cast<D>(*c) : nullptr;
                    if (keep || !*c) {
                        return &keep;
                    }
                }
            }
            if (std::holds_alternative<std::monostate>(v)) {
                keep = nullptr;
                return &keep;
            }
        }
        return nullptr;
    }
};

template <class T>
struct MethodTraits;
template <class C, class R>
struct MethodTraits<R (C::*)()> {
    using Class = C;
    using Result = R;
    static constexpr int kArity = 0;
};
template <class C, class R, class A>
struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    using Result = R;
    using Arg = A;
    static constexpr int kArity = 1;
};

// Calls `m` on `self` with the argument converted; false when the argument does not fit.
template <auto M>
bool InvokeMethod(Component& self, const CallArg& arg, Routine* out) {
    using Tr = MethodTraits<decltype(M)>;
    auto& obj = static_cast<typename Tr::Class&>(self);
    auto finish = [&](auto&& call) {
        if constexpr (std::is_same_v<typename Tr::Result, Routine>) {
            Routine r = call();
            if (out) {
                *out = std::move(r);
            }
        } else {
            call();
        }
        return true;
    };
    if constexpr (Tr::kArity == 0) {
        return finish([&] { return (obj.*M)(); });
    } else {
        using A = typename Tr::Arg;
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_lvalue_reference_v<A> &&
                      (std::is_base_of_v<SceneObject, D> || std::is_base_of_v<Component, D>)) {
            D* keep = nullptr;
            const auto* p = ArgFit<D*>::Get(arg, keep);
            if (!p || !*p) {
                return false;
            }
            return finish([&] { return (obj.*M)(**p); });
        } else {
            D keep{};
            const D* p = ArgFit<D>::Get(arg, keep);
            if (!p) {
                return false;
            }
            return finish([&] { return (obj.*M)(*p); });
        }
    }
}

}  // namespace detail

struct CallEntry {
    std::string_view name;
    bool (*invoke)(Component&, const CallArg&, Routine* out);
    bool isRoutine;

    template <auto M>
    static constexpr CallEntry Make(std::string_view name) {
        using Tr = detail::MethodTraits<decltype(M)>;
        return {name, &detail::InvokeMethod<M>, std::is_same_v<typename Tr::Result, Routine>};
    }
};

class CallTable {
public:
    CallTable(const CallTable* base, std::vector<CallEntry> entries)
        : _base(base), _entries(std::move(entries)) {}
    // The entry answering `name`, searching this class first, then its bases.
    const CallEntry* Find(std::string_view name) const {
        for (const CallTable* t = this; t; t = t->_base) {
            for (const CallEntry& e : t->_entries) {
                if (e.name == name) {
                    return &e;
                }
            }
        }
        return nullptr;
    }
    static const CallTable& Empty() {
        static const CallTable empty{nullptr, {}};
        return empty;
    }

private:
    const CallTable* _base;
    std::vector<CallEntry> _entries;
};

// Whether a call by name must find a component that answers it.
enum class Receiver { Required, Optional };

}  // namespace furrow

#define FURROW_CALL(method) ::furrow::CallEntry::Make<&FurrowCallSelf::method>(#method)
#define FURROW_ROUTINE(method) FURROW_CALL(method)
#define FURROW_CALL_AS(name, method) ::furrow::CallEntry::Make<&FurrowCallSelf::method>(name)

#define FURROW_CALLS_EXTEND(Self, Base, ...)                                             \
public:                                                                                  \
    static const ::furrow::CallTable& StaticCallTable() {                                \
        using FurrowCallSelf = Self;                                                     \
        static const ::furrow::CallTable table{&Base::StaticCallTable(), {__VA_ARGS__}}; \
        return table;                                                                    \
    }                                                                                    \
    const ::furrow::CallTable& Calls() const override {                                  \
        return StaticCallTable();                                                        \
    }

#define FURROW_CALLS(Self, ...) FURROW_CALLS_EXTEND(Self, ::furrow::Component, __VA_ARGS__)
