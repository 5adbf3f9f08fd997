#pragma once
/// Content-configured calls: `[{"target": <ref>, "method": "Show", "arg": <optional value>}]`.
/// Each call finds its method through the target's method table (MethodTable.h) when invoked;
/// an unknown method, an unfit argument or a gone target is one error line and the other calls
/// still run. `Ref` is the reference field type that names targets and object arguments (the
/// scene's object references); `ResolveMethodTarget(const Ref&)` (found by lookup beside Ref)
/// turns it into a MethodTarget at call time.
#include "engine/content/MethodTable.h"
#include "engine/reflect/FieldTraits.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The argument of one call as written: nothing, a bool, an integer, a number, a string or an
/// object reference.
template <class Ref>
struct BasicCallArg {
    MethodArg::Kind ArgKind = MethodArg::Kind::None;
    bool BoolValue = false;
    std::int64_t IntValue = 0;
    double FloatValue = 0.0;
    std::string StringValue;
    Ref ObjectValue{};

    /// The argument handed to the method, with an object reference resolved now.
    MethodArg Resolve() const {
        MethodArg arg;
        arg.ArgKind = ArgKind;
        arg.BoolValue = BoolValue;
        arg.IntValue = IntValue;
        arg.FloatValue = FloatValue;
        arg.StringValue = StringValue;
        if (ArgKind == MethodArg::Kind::Object) arg.ObjectValue = ResolveMethodTarget(ObjectValue);
        return arg;
    }

    // Read and written by its codec (detail/CallArgCodec.h).
    friend BasicCallArg* EngineCustomLeaf(BasicCallArg*) { return nullptr; }
};

/// One call: who, what, with which argument.
template <class Ref>
struct BasicCallback {
    Ref target{};
    std::string method;
    BasicCallArg<Ref> arg;

    template <class V>
    void Visit(V& v) {
        v("target", target);
        v("method", method);
        v("arg", arg);
    }
};

/// An ordered list of calls, written in content as a plain array.
template <class Ref>
struct BasicCallbackList {
    std::vector<BasicCallback<Ref>> calls;

    /// Makes every call in order. Returns how many were made.
    int Invoke() const {
        int made = 0;
        for (const BasicCallback<Ref>& call : calls)
            made += MethodTable::Invoke(ResolveMethodTarget(call.target), call.method, call.arg.Resolve());
        return made;
    }
    void Add(Ref target, std::string method, BasicCallArg<Ref> arg = {}) {
        calls.push_back({std::move(target), std::move(method), std::move(arg)});
    }
    std::size_t Size() const { return calls.size(); }
    bool Empty() const { return calls.empty(); }
};

template <class Ref>
struct FieldTraits<BasicCallbackList<Ref>> {
    static void Visit(FieldVisitor& v, const FieldKey& k, BasicCallbackList<Ref>& x) {
        FieldTraits<std::vector<BasicCallback<Ref>>>::Visit(v, k, x.calls);
    }
};

}  // namespace engine
