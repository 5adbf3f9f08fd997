/*
 * Stores a callback argument as a plain JSON value: the JSON type alone decides the argument's
 * kind on reading, and the kind decides the JSON type on writing. RegisterCallArgCodec installs
 * both directions for one reference class, and each hands object values on to that class's own
 * codec. That codec is looked up when an object value is met, so it may be registered after this
 * one, but must be there before the first such value.
 */
#pragma once
/// Internal: the JSON codec of BasicCallArg<Ref>; object values go through Ref's own codec.
/// Include only where the codec is registered (it needs json.hpp).
#include "engine/content/BasicCallbackList.h"
#include "engine/reflect/CustomLeaf.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace engine::detail {

template <class Ref>
const CustomLeafCodec& RefCodec() {
    using Stored = typename FieldTraits<Ref>::Stored;
    const CustomLeafCodec* codec = FindCustomLeafCodec(typeid(Stored));
    if (!codec)
        throw std::logic_error(std::string("no JSON codec for callback references ") + typeid(Ref).name());
    return *codec;
}

template <class Ref>
void RegisterCallArgCodec(std::string name) {
    using Arg = BasicCallArg<Ref>;
    using Stored = typename FieldTraits<Ref>::Stored;
    RegisterCustomLeafCodec<Arg>(
        std::move(name),
        [](const nlohmann::json& j, Arg& arg, CustomLeafReader& reader) {
            // Clears what an earlier value left behind; null and refused values end with this
            // default.
            arg = Arg{};
            if (j.is_null()) return;
            if (j.is_boolean()) {
                arg.ArgKind = MethodArg::Kind::Bool;
                // The test for integers must come before the one for numbers, which integers also
                // pass. So 3 becomes an Int and 3.0 a Float.
                arg.BoolValue = j.get<bool>();
            } else if (j.is_number_integer()) {
                // 9223372036854775808 is one more than int64 holds and would turn negative if it
                // were converted.
                if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                    return reader.Error("is out of range for an integer argument");
                arg.ArgKind = MethodArg::Kind::Int;
                arg.IntValue = j.get<std::int64_t>();
            } else if (j.is_number()) {
                arg.ArgKind = MethodArg::Kind::Float;
                arg.FloatValue = j.get<double>();
            } else if (j.is_string()) {
                arg.ArgKind = MethodArg::Kind::String;
                arg.StringValue = j.get<std::string>();
            } else if (j.is_object()) {
                arg.ArgKind = MethodArg::Kind::Object;
                // The kind is already Object here, and stays so even if the reference codec
                // reports an error.
                RefCodec<Ref>().Read(j, static_cast<Stored*>(&arg.ObjectValue), reader);
            } else {
                reader.Error("expects a bool, a number, a string, an object reference or null");
            }
        },
        [](const Arg& arg, nlohmann::ordered_json& out, const WriteOptions& options) {
            switch (arg.ArgKind) {
                case MethodArg::Kind::None:
                    out = nullptr;
                    return;
                case MethodArg::Kind::Bool:
                    out = arg.BoolValue;
                    return;
                case MethodArg::Kind::Int:
                    out = arg.IntValue;
                    return;
                case MethodArg::Kind::Float:
                    // A whole value is written with its fraction, as 3.0, so it reads back as a
                    // Float.
                    out = arg.FloatValue;
                    return;
                case MethodArg::Kind::String:
                    out = arg.StringValue;
                    return;
                case MethodArg::Kind::Object:
                    RefCodec<Ref>().Write(static_cast<const Stored*>(&arg.ObjectValue), out, options);
                    return;
            }
        });
}

}  // namespace engine::detail
