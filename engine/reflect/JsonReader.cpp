// Reads reflected fields from nlohmann::json. A problem with one field is one log line and
// leaves that field as it was; only malformed text, a number the JSON library cannot hold or an
// unfit top level fails the read. No error of the JSON library escapes a read.
#include "engine/core/Log.h"
#include "engine/reflect/CustomLeaf.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/detail/JsonPath.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

using json = nlohmann::json;

// Doubles at or beyond this magnitude do not round to a finite float.
constexpr double kFloatLimit = 3.4028235677973366e38;

// Null is kept apart from NotNumber because a single float skips null silently, while the array
// form of a vector rejects it.
enum class NumberRead { Ok, Null, NotNumber, OutOfRange };

// Writes out only when it returns Ok, so callers can pass the live field directly. For example
// 1e39 is past the limit and gives OutOfRange with out untouched.
NumberRead ToFloat(const json& node, float& out) {
    if (node.is_null()) return NumberRead::Null;
    if (!node.is_number()) return NumberRead::NotNumber;
    double d = node.get<double>();
    if (std::fabs(d) >= kFloatLimit) return NumberRead::OutOfRange;
    // Between FLT_MAX and the limit the double still rounds to FLT_MAX.
    out = std::fabs(d) > FLT_MAX ? (d > 0 ? FLT_MAX : -FLT_MAX) : static_cast<float>(d);
    return NumberRead::Ok;
}

// nlohmann's messages start with "[json.exception.<kind>.<id>] "; the rest is what a reader needs.
std::string WithoutTag(const char* what) {
    std::string_view text(what);
    // Searching from position 0 only makes this a prefix test; a text without the tag is returned
    // whole.
    if (text.rfind("[json.exception.", 0) == 0)
        if (auto end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
    return std::string(text);
}

template <class T>
constexpr const char* IntName() {
    if constexpr (std::is_same_v<T, std::int32_t>)
        return "int32";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "int64";
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return "uint32";
    else
        return "uint64";
}

// Visitor that pulls values out of a parsed tree. The visited fields drive the read: each method
// looks up the node for its key, checks its kind, then converts it. A missing member leaves the
// field alone without a message, and a JSON member that no field asks for goes unnoticed. The tree
// must outlive the reader, which keeps only pointers into it.
class JsonReader final : public FieldVisitor {
public:
    JsonReader(const json& root, ReadContext& ctx) : _root(&root), _ctx(ctx) {}
    // Becomes true once Problem is called with a Root key. Problems in nested fields are counted
    // but do not fail the read.
    bool RootFailed() const { return _rootFailed; }

    ReadContext* Context() override { return &_ctx; }

    void Bool(const FieldKey& key, bool& value) override {
        const json* node = Lookup(key);
        if (!node) return;
        if (node->is_boolean())
            value = node->get<bool>();
        else
            Mismatch(key, node, "true or false");
    }
    void Int32(const FieldKey& key, std::int32_t& value) override { ReadInt(key, value); }
    void Int64(const FieldKey& key, std::int64_t& value) override { ReadInt(key, value); }
    void UInt32(const FieldKey& key, std::uint32_t& value) override { ReadInt(key, value); }
    void UInt64(const FieldKey& key, std::uint64_t& value) override { ReadInt(key, value); }

    // ToFloat writes the field itself on success; ReportNumber then logs a wrong kind or range,
    // and lets null pass without a message.
    void Float(const FieldKey& key, float& value) override {
        const json* node = Lookup(key);
        if (!node) return;
        ReportNumber(key, node, ToFloat(*node, value), "float");
    }
    void Double(const FieldKey& key, double& value) override {
        const json* node = Lookup(key);
        if (!node || node->is_null()) return;  // null is how NaN and infinities are written
        if (node->is_number())
            value = node->get<double>();
        else
            Mismatch(key, node, "a number");
    }
    void String(const FieldKey& key, std::string& value) override {
        const json* node = Lookup(key);
        if (!node) return;
        if (node->is_string())
            value = node->get_ref<const std::string&>();
        else
            Mismatch(key, node, "a string");
    }

    // Accepts a name or a number, and sets the value only if the enum knows it. An unknown name or
    // undeclared number is a warning and keeps the old value.
    void Enum(const FieldKey& key, void* value, const EnumInfo& info) override {
        const json* node = Lookup(key);
        if (!node) return;
        if (node->is_string()) {
            const std::string& name = node->get_ref<const std::string&>();
            if (auto number = info.ValueOf(name))
                info.Set(value, *number);
            else
                Problem(LogLevel::Warning, key, "has no value named \"" + name + "\" in " + info.TypeName);
            return;
        }
        // Read as int64 whatever the enum is, so a number above the int64 maximum is reported as
        // out of range before IsDeclared is asked.
        std::int64_t number = 0;
        if (!ReadIntNode(key, node, number, "a name or a number")) return;
        if (info.IsDeclared(number))
            info.Set(value, number);
        else
            Problem(LogLevel::Warning, key,
                    "has no value " + std::to_string(number) + " in " + info.TypeName);
    }

    void Vec2(const FieldKey& key, glm::vec2& v) override { ReadFloats<2>(key, {&v.x, &v.y}, "xy"); }
    void Vec3(const FieldKey& key, glm::vec3& v) override { ReadFloats<3>(key, {&v.x, &v.y, &v.z}, "xyz"); }
    void Vec4(const FieldKey& key, glm::vec4& v) override {
        ReadFloats<4>(key, {&v.x, &v.y, &v.z, &v.w}, "xyzw");
    }
    // The array form is ordered x, y, z, w, unlike glm's quaternion constructor, which takes w
    // first.
    void Quat(const FieldKey& key, glm::quat& q) override {
        ReadFloats<4>(key, {&q.x, &q.y, &q.z, &q.w}, "xyzw");
    }
    // The array form needs all four parts, so [1, 0, 0] is rejected, while an object may leave out
    // "a" and keep the present alpha.
    void ColorValue(const FieldKey& key, Color& c) override {
        ReadFloats<4>(key, {&c.r, &c.g, &c.b, &c.a}, "rgba");
    }

    void Custom(const FieldKey& key, void* value, const CustomLeafOps& ops) override {
        // Looked up before the node, so a type with no codec throws even when the JSON lacks the
        // field. That std::logic_error is not caught in the read functions here and reaches the
        // caller.
        const CustomLeafCodec* codec = FindCustomLeafCodec(*ops.Type);
        if (!codec) throw std::logic_error(std::string("no JSON codec for custom leaf ") + ops.Type->name());
        const json* node = Lookup(key);
        if (!node) return;
        // Carries the path as text, so the codec's own warnings name this field without access to
        // the reader's key stack.
        CustomLeafReader reader(_ctx, PathOf(key));
        try {
            codec->Read(*node, value, reader);
        } catch (const json::exception& e) {
            // A codec that converts a value it did not check first: a problem of this field only.
            Problem(LogLevel::Warning, key, std::string("cannot be read: ") + WithoutTag(e.what()));
        }
    }

    void Record(const FieldKey& key, void* object, const RecordOps& ops) override {
        const json* node = Lookup(key);
        if (!node) return;
        if (!node->is_object()) return Mismatch(key, node, "an object");
        // Opened only after the kind check: a Mismatch logged inside the scope would put this key
        // in the path twice.
        Scope scope(*this, node, key);
        ops.Visit(object, *this);
    }

    void Sequence(const FieldKey& key, void* seq, const SequenceOps& ops) override {
        const json* node = Lookup(key);
        if (!node) return;
        if (!node->is_array()) return Mismatch(key, node, "an array");
        std::size_t n = node->size();
        // The target gets its element count before any element is visited. From here the old
        // contents are given up, whereas a node that is not an array returned above and left them
        // alone.
        ops.Reset(seq, n);
        Scope scope(*this, node, key);
        // The index stays below the node's size, which the unchecked array access in Lookup relies
        // on.
        for (std::size_t i = 0; i < n; ++i) ops.VisitElement(seq, i, *this, key.Options);
    }

    void Map(const FieldKey& key, void* map, const MapOps& ops) override {
        const json* node = Lookup(key);
        if (!node) return;
        if (!node->is_object()) return Mismatch(key, node, "an object");
        // The JSON object replaces the map rather than merging into it, so entries absent from the
        // JSON are dropped.
        ops.Clear(map);
        // Bad keys are collected and reported after the inner scope ends. While it is open the
        // map's key is already on the stack, and PathOf would give m.m instead of m.
        std::vector<std::string> badKeys;
        {
            Scope scope(*this, node, key);
            for (auto it = node->begin(); it != node->end(); ++it)
                if (!ops.VisitNew(map, it.key(), *this, key.Options)) badKeys.push_back(it.key());
        }
        for (const std::string& bad : badKeys)
            Problem(LogLevel::Warning, key, "has a key \"" + bad + "\" that is not an integer");
    }

    void Optional(const FieldKey& key, void* opt, const OptionalOps& ops) override {
        const json* node = Lookup(key);
        if (!node) return;
        if (node->is_null()) return ops.Reset(opt);
        // A value already present is read in place, so fields the JSON leaves out keep their
        // contents, and a wrong kind leaves the old value standing.
        bool had = ops.Has(opt);
        if (!had) ops.Emplace(opt);
        // Cleared so that a mismatch from an earlier field cannot be taken for one of this value.
        _mismatch = nullptr;
        ops.VisitValue(opt, *this, key);
        // Compares nodes because a mismatch deeper inside records the child's node. An optional
        // record with one bad field therefore stays present, while a string given for an optional
        // integer removes the value just emplaced.
        if (!had && _mismatch == node) ops.Reset(opt);  // a value of the wrong kind stays absent
    }

    // null resets the pointer, and a node of another wrong kind is a warning that leaves it as it
    // was. Once the node is an object, any type problem goes through Fail, which also resets the
    // pointer. A successful read makes a new object instead of updating the old pointee.
    void Pointer(const FieldKey& key, void* ptr, const PointerOps& ops) override {
        const json* node = Lookup(key);
        if (!node) return;
        if (node->is_null()) return ops.Reset(ptr);
        if (!node->is_object()) return Mismatch(key, node, "an object or null");
        const TypeRegistry& registry = TypeRegistry::Instance();
        const TypeInfo* base = registry.FindByType(*ops.BaseType);
        if (!base)
            throw std::logic_error(std::string("pointer field to unregistered type ") + ops.BaseType->name());

        // Without "$type" the declared base is made, provided it can be created.
        const TypeInfo* type = base;
        auto tag = node->find("$type");
        if (tag == node->end()) {
            if (!base->CanCreate())
                return Fail(key, ptr, ops, "needs \"$type\" (a kind of " + base->Name() + ")");
        } else if (!tag->is_string()) {
            return Fail(key, ptr, ops, "has a \"$type\" that is not a string");
        } else {
            const std::string& name = tag->get_ref<const std::string&>();
            type = registry.Find(name);
            if (!type) return Fail(key, ptr, ops, "names unknown type \"" + name + "\"");
            // Checked before creation because the Upcast below needs a type that really derives
            // from the base.
            if (!type->IsDerivedFrom(*base))
                return Fail(key, ptr, ops, "names type \"" + name + "\", which is not a " + base->Name());
            if (!type->CanCreate())
                return Fail(key, ptr, ops, "names type \"" + name + "\", which cannot be made");
        }
        ObjectPtr object = type->Create();
        // The base pointer may differ from the object's own address, so both are kept: Adopt takes
        // the base pointer, VisitFields the object as its own type.
        void* asBase = type->Upcast(object.get(), *base);
        void* target = object.release();
        // Handed over before the fields are read, so the object already has its owner if a nested
        // visit throws.
        ops.Adopt(ptr, asBase);
        Scope scope(*this, node, key);
        type->VisitFields(target, *this);
    }

private:
    // Makes a node the current container and adds its key to the path for as long as it lives. The
    // destructor undoes both, also on an early return or an exception, so the container and the
    // key stack stay in step.
    class Scope {
    public:
        Scope(JsonReader& r, const json* node, const FieldKey& key) : _r(r), _saved(r._container) {
            r._container = node;
            r._keys.push_back(key);
        }
        ~Scope() {
            _r._container = _saved;
            _r._keys.pop_back();
        }

    private:
        JsonReader& _r;
        const json* _saved;
    };

    // Returns null when the member is absent, which callers treat as nothing to do. Keys other
    // than Root need an open Scope, since the container starts out null.
    const json* Lookup(const FieldKey& key) const {
        switch (key.KeyKind) {
            case FieldKey::Kind::Root:
                return _root;
            case FieldKey::Kind::Index:
                return &(*_container)[key.Index];
            case FieldKey::Kind::Field:
            case FieldKey::Kind::MapKey:
                break;
        }
        auto it = _container->find(key.Name);
        return it == _container->end() ? nullptr : &*it;
    }

    std::string PathOf(const FieldKey& key) const { return FieldPath(_keys, key); }

    // Counts and logs one problem. A Root key raises any level to Error and marks the whole read
    // as failed, because there is no enclosing field to fall back on.
    void Problem(LogLevel level, const FieldKey& key, std::string_view text) {
        if (key.KeyKind == FieldKey::Kind::Root) {
            _rootFailed = true;
            level = LogLevel::Error;
        }
        (level == LogLevel::Error ? _ctx.Errors : _ctx.Warnings)++;
        Log::Write(level, FieldMessage(_ctx.File, PathOf(key), text));
    }

    // For a node of the wrong kind, as opposed to a bad value of the right kind. Remembering the
    // node is what lets Optional tell the two apart.
    void Mismatch(const FieldKey& key, const json* node, std::string_view expected) {
        _mismatch = node;
        Problem(LogLevel::Warning, key, std::string("expects ") + std::string(expected));
    }

    // Unlike Mismatch this counts as an error and empties the pointer, so no old object remains
    // behind a description that could not be followed.
    void Fail(const FieldKey& key, void* ptr, const PointerOps& ops, const std::string& text) {
        Problem(LogLevel::Error, key, text);
        ops.Reset(ptr);
    }

    // Ok and Null both fall through without a message.
    void ReportNumber(const FieldKey& key, const json* node, NumberRead result, const char* type) {
        if (result == NumberRead::NotNumber)
            Mismatch(key, node, "a number");
        else if (result == NumberRead::OutOfRange)
            Problem(LogLevel::Warning, key, std::string("is out of range for ") + type);
    }

    // Integers: exact JSON integers in range, or whole floating values in range.
    template <class T>
    bool ReadIntNode(const FieldKey& key, const json* node, T& out, const char* expected) {
        using Limits = std::numeric_limits<T>;
        bool inRange = false;
        T result{};
        // Must come before the next test, because is_number_integer is also true for unsigned
        // values. Going through int64 would turn values above its maximum negative.
        if (node->is_number_unsigned()) {
            auto u = node->get<std::uint64_t>();
            inRange = u <= static_cast<std::uint64_t>(Limits::max());
            // May wrap when out of range, which does no harm: result reaches out only after the
            // inRange check. For int32, 3000000000 exceeds 2147483647 and is reported.
            result = static_cast<T>(u);
        } else if (node->is_number_integer()) {
            // Values built in code can be signed yet positive, so unsigned targets test the sign
            // here instead of rejecting the whole branch.
            auto s = node->get<std::int64_t>();
            if constexpr (std::is_signed_v<T>)
                inRange = s >= Limits::min() && s <= Limits::max();
            else
                inRange = s >= 0 && static_cast<std::uint64_t>(s) <= Limits::max();
            result = static_cast<T>(s);
        } else if (node->is_number_float()) {
            double d = node->get<double>();
            // 3.0 is accepted as 3, while 3.5 is a mismatch.
            if (!std::isfinite(d) || d != std::trunc(d)) {
                Mismatch(key, node, "an integer");
                return false;
            }
            // The upper bound max+1 is a power of two, exact as a double.
            inRange = d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0;
            // Cast only when in range, since converting an out-of-range double to an integer is
            // undefined behaviour in C++.
            if (inRange) result = static_cast<T>(d);
        } else {
            Mismatch(key, node, expected);
            return false;
        }
        if (!inRange) {
            Problem(LogLevel::Warning, key, std::string("is out of range for ") + IntName<T>());
            return false;
        }
        out = result;
        return true;
    }

    template <class T>
    void ReadInt(const FieldKey& key, T& value) {
        const json* node = Lookup(key);
        if (node) ReadIntNode(key, node, value, "a number");
    }

    // Reads a group of floats as an object with one-letter members or as an array of exactly N
    // numbers. The object form updates part by part: missing or null members keep their value and
    // each bad one gets its own message. The array form is all or nothing.
    template <std::size_t N>
    void ReadFloats(const FieldKey& key, std::array<float*, N> parts, const char* names) {
        const json* node = Lookup(key);
        if (!node) return;
        if (node->is_object()) {
            Scope scope(*this, node, key);
            for (std::size_t i = 0; i < N; ++i) {
                char name[2] = {names[i], 0};
                // The view points into the loop's local buffer, so this key must not be kept
                // beyond the iteration.
                FieldKey part = FieldKey::Field(std::string_view(name, 1), key.Options);
                if (const json* c = Lookup(part)) ReportNumber(part, c, ToFloat(*c, *parts[i]), "float");
            }
            return;
        }
        // Collected here first so that a bad later element, as in [1, 2, "x"], leaves the target
        // entirely unchanged.
        std::array<float, N> values{};
        bool fits = node->is_array() && node->size() == N;
        for (std::size_t i = 0; fits && i < N; ++i) fits = ToFloat((*node)[i], values[i]) == NumberRead::Ok;
        if (!fits) return Mismatch(key, node, "an object or an array of " + std::to_string(N) + " numbers");
        for (std::size_t i = 0; i < N; ++i) *parts[i] = values[i];
    }

    const json* _root;
    // The object or array whose children are being read; null until the first Scope opens.
    const json* _container = nullptr;
    ReadContext& _ctx;
    // Keys of the open scopes, outermost first. They serve only to build paths for messages.
    std::vector<FieldKey> _keys;
    const json* _mismatch = nullptr;
    bool _rootFailed = false;
};

void ReportParseError(const nlohmann::json::parse_error& e, ReadContext& ctx) {
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at line L, column C: why".
    std::string what = e.what();
    std::string where;
    auto at = what.find("parse error at ");
    if (at != std::string::npos)
        where = what.substr(at + 15);
    else
        where = "byte " + std::to_string(e.byte) + ": " + what;
    ++ctx.Errors;
    Log::Error("{}malformed JSON at {}", ctx.File.empty() ? "" : ctx.File + ": ", where);
}

// Any other error of the JSON library, e.g. out_of_range for a number such as 1e400 that no double
// holds, which the parser throws instead of a parse error.
void ReportJsonError(const nlohmann::json::exception& e, ReadContext& ctx) {
    ++ctx.Errors;
    Log::Error("{}unreadable JSON: {}", ctx.File.empty() ? "" : ctx.File + ": ", WithoutTag(e.what()));
}

// Bundles type and object into the single pointer that a RootVisit receives, for callers that know
// the type only at run time.
struct TypedObject {
    const TypeInfo* Type;
    void* Object;
};

void VisitTypedObject(void* p, FieldVisitor& v) {
    auto* typed = static_cast<TypedObject*>(p);
    // The Root key makes the object the top level, so JSON that is not an object fails the read.
    v.Record(FieldKey::Root(), typed->Object, typed->Type->Ops());
}

}  // namespace

// Returns false on a top-level problem or an escaped JSON library error. Fields read before such
// an error keep their new values, as nothing is rolled back. A std::logic_error, such as one for
// an unregistered pointer type, passes through to the caller.
bool ReadParsed(const nlohmann::json& json, RootVisit visit, void* value, ReadContext& ctx) {
    JsonReader reader(json, ctx);
    try {
        visit(value, reader);
    } catch (const nlohmann::json::exception& e) {
        // Every conversion above is checked first, so this is a value the checks did not foresee;
        // the read fails as a whole rather than ending the program.
        ReportJsonError(e, ctx);
        return false;
    }
    return !reader.RootFailed();
}

// The whole text is parsed before the first field is visited, so malformed input leaves the value
// untouched.
bool ReadJsonText(std::string_view text, RootVisit visit, void* value, ReadContext& ctx) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from the library's general exception, so its handler has to come
        // first to keep the position in the message.
        ReportParseError(e, ctx);
        return false;
    } catch (const nlohmann::json::exception& e) {
        ReportJsonError(e, ctx);
        return false;
    }
    return ReadParsed(doc, visit, value, ctx);
}

// Null is not a failure: it means the object is exactly of its declared type. A different type
// must be registered, otherwise this throws.
const TypeInfo* DynamicTypeOrNull(const std::type_info& dynamic, const std::type_info& declared) {
    if (dynamic == declared) return nullptr;
    const TypeInfo* type = TypeRegistry::Instance().FindByType(dynamic);
    if (!type)
        throw std::logic_error(std::string("reflection: object of unregistered type ") + dynamic.name());
    return type;
}

}  // namespace engine::detail

namespace engine {

bool ReadJson(std::string_view text, const TypeInfo& type, void* object, ReadContext& ctx) {
    // Lives on the stack, which is enough because the visit finishes before this function returns.
    detail::TypedObject typed{&type, object};
    return detail::ReadJsonText(text, &detail::VisitTypedObject, &typed, ctx);
}

bool ReadJsonValue(const nlohmann::json& json, const TypeInfo& type, void* object, ReadContext& ctx) {
    detail::TypedObject typed{&type, object};
    return detail::ReadParsed(json, &detail::VisitTypedObject, &typed, ctx);
}

// Adds to the same counters as the reader's own problems, with the path fixed when the codec was
// called.
void CustomLeafReader::Warning(std::string_view problem) const {
    ++_ctx.Warnings;
    Log::Warning(detail::FieldMessage(_ctx.File, _path, problem));
}

void CustomLeafReader::Error(std::string_view problem) const {
    ++_ctx.Errors;
    Log::Error(detail::FieldMessage(_ctx.File, _path, problem));
}

}  // namespace engine
