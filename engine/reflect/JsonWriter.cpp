// Writes reflected fields as an order-keeping JSON tree (ToJson). Floats go through their shortest
// decimal form, so 0.1f is written as 0.1 rather than the double nearest to the float. The text
// writers stream instead (JsonStreamWriter.cpp) and give the text this tree dumps to.
#include "engine/core/Log.h"
#include "engine/reflect/CustomLeaf.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/detail/JsonPath.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace engine::detail {
namespace {

using ojson = nlohmann::ordered_json;

// Builds the tree depth first: a visit method asks Slot for the place its value goes, and a method
// with children makes that place the current container through a Scope while they are visited.
// Below the root, Slot and Add both append, so a visited value must claim its place exactly once.
class JsonWriter final : public FieldVisitor {
public:
    explicit JsonWriter(const WriteOptions& options) : _options(options) {}
    ojson& Result() { return _root; }

    void Bool(const FieldKey& key, bool& value) override { Slot(key) = value; }
    void Int32(const FieldKey& key, std::int32_t& value) override { Slot(key) = value; }
    void Int64(const FieldKey& key, std::int64_t& value) override { Slot(key) = value; }
    void UInt32(const FieldKey& key, std::uint32_t& value) override { Slot(key) = value; }
    void UInt64(const FieldKey& key, std::uint64_t& value) override { Slot(key) = value; }
    void Float(const FieldKey& key, float& value) override { WriteFloat(Slot(key), key, value); }
    void Double(const FieldKey& key, double& value) override {
        ojson& slot = Slot(key);
        if (std::isfinite(value))
            slot = value;
        else
            NotFinite(slot, key);
    }
    void String(const FieldKey& key, std::string& value) override { Slot(key) = value; }

    void Enum(const FieldKey& key, void* value, const EnumInfo& info) override {
        std::int64_t number = info.Get(value);
        // A field's own EnumAsName wins over everything; otherwise the enum's WriteNames decides,
        // unless the field asks for EnumAsNumber. When NameOf finds no name, the number is written
        // instead.
        bool byName = HasOption(key.Options, FieldOptions::EnumAsName) ||
                      (info.WriteNames && !HasOption(key.Options, FieldOptions::EnumAsNumber));
        const char* name = byName ? info.NameOf(number) : nullptr;
        if (name)
            Slot(key) = name;
        else
            Slot(key) = number;
    }

    void Vec2(const FieldKey& key, glm::vec2& v) override { WriteFloats<2>(key, {v.x, v.y}, "xy"); }
    void Vec3(const FieldKey& key, glm::vec3& v) override { WriteFloats<3>(key, {v.x, v.y, v.z}, "xyz"); }
    void Vec4(const FieldKey& key, glm::vec4& v) override {
        WriteFloats<4>(key, {v.x, v.y, v.z, v.w}, "xyzw");
    }
    void Quat(const FieldKey& key, glm::quat& q) override {
        WriteFloats<4>(key, {q.x, q.y, q.z, q.w}, "xyzw");
    }
    void ColorValue(const FieldKey& key, Color& c) override {
        WriteFloats<4>(key, {c.r, c.g, c.b, c.a}, "rgba");
    }

    void Custom(const FieldKey& key, void* value, const CustomLeafOps& ops) override {
        const CustomLeafCodec* codec = FindCustomLeafCodec(*ops.Type);
        if (!codec && _options.UnwritableAsNull) {
            Slot(key) = nullptr;
            return;
        }
        if (!codec) throw std::logic_error(std::string("no JSON codec for custom leaf ") + ops.Type->name());
        codec->Write(value, Slot(key), _options);
    }

    void Record(const FieldKey& key, void* object, const RecordOps& ops) override {
        // The reference stays valid while the children are written: they append to this node, and
        // the parent that holds it does not grow until this method returns.
        ojson& node = Slot(key) = ojson::object();
        // Only a root record is tagged here, and an unregistered one is written without a tag
        // rather than refused. A record held by value in a field goes untagged.
        if (key.KeyKind == FieldKey::Kind::Root && _options.WriteType) {
            if (const TypeInfo* type = TypeRegistry::Instance().FindByType(*ops.Type))
                Add(node, "$type") = type->Name();
        }
        Scope scope(*this, &node, key);
        ops.Visit(object, *this);
    }

    void Sequence(const FieldKey& key, void* seq, const SequenceOps& ops) override {
        ojson& node = Slot(key) = ojson::array();
        std::size_t n = ops.Size(seq);
        // Reserving up front keeps the element nodes from being moved as the array grows.
        node.get_ref<ojson::array_t&>().reserve(n);
        Scope scope(*this, &node, key);
        for (std::size_t i = 0; i < n; ++i) ops.VisitElement(seq, i, *this, key.Options);
    }

    void Map(const FieldKey& key, void* map, const MapOps& ops) override {
        ojson& node = Slot(key) = ojson::object();
        Scope scope(*this, &node, key);
        ops.ForEach(map, *this, key.Options);
    }

    // The value is visited under the same key, so it claims the slot itself; calling Slot
    // beforehand would append a second entry with that name. An empty optional still leaves an
    // entry, as null.
    void Optional(const FieldKey& key, void* opt, const OptionalOps& ops) override {
        if (ops.Has(opt))
            ops.VisitValue(opt, *this, key);
        else
            Slot(key) = nullptr;
    }

    void Pointer(const FieldKey& key, void* ptr, const PointerOps& ops) override {
        void* object = ops.Get(ptr);
        if (!object) {
            Slot(key) = nullptr;
            return;
        }
        // The registry is asked for the dynamic type, so a Rifle held through a Weapon pointer is
        // written with Rifle's name and fields.
        const std::type_info& dynamic = *ops.DynamicType(ptr);
        const TypeInfo* type = TypeRegistry::Instance().FindByType(dynamic);
        if (!type && _options.UnwritableAsNull) {
            Slot(key) = nullptr;
            return;
        }
        if (!type)
            throw std::logic_error(std::string("cannot write a pointee of unregistered type ") +
                                   dynamic.name());
        ojson& node = Slot(key) = ojson::object();
        // Added ahead of the fields so that it comes first in the object, and regardless of
        // WriteType, which governs the root alone.
        Add(node, "$type") = type->Name();
        Scope scope(*this, &node, key);
        type->VisitFields(object, *this);
    }

private:
    // Makes a node the current container and adds its key to the path used in warnings. The
    // destructor undoes both, also when a visit throws, so scopes must nest.
    class Scope {
    public:
        Scope(JsonWriter& w, ojson* node, const FieldKey& key) : _w(w), _saved(w._container) {
            w._container = node;
            w._keys.push_back(key);
        }
        ~Scope() {
            _w._container = _saved;
            _w._keys.pop_back();
        }

    private:
        JsonWriter& _w;
        ojson* _saved;
    };

    // Field names are unique per record and map keys per map, so entries are appended without
    // the ordered map's linear search for an existing key.
    static ojson& Add(ojson& object, std::string_view name) {
        // The cast reaches the vector underneath the ordered map, whose emplace_back does no
        // search. The returned reference is good until the next entry is added to the same object,
        // which may reallocate.
        auto& entries = static_cast<ojson::object_t::Container&>(object.get_ref<ojson::object_t&>());
        return entries.emplace_back(std::string(name), nullptr).second;
    }

    // Below the root, each call appends a null entry to the current container and returns it, so
    // calling it twice for one value leaves a stray entry. Root is the one kind that needs no open
    // Scope.
    ojson& Slot(const FieldKey& key) {
        switch (key.KeyKind) {
            case FieldKey::Kind::Root:
                return _root;
            case FieldKey::Kind::Index:
                return _container->get_ref<ojson::array_t&>().emplace_back();
            case FieldKey::Kind::Field:
            case FieldKey::Kind::MapKey:
                break;
        }
        return Add(*_container, key.Name);
    }

    // _keys holds the enclosing keys and key is the value's own, so key must not have been pushed
    // yet.
    void NotFinite(ojson& slot, const FieldKey& key) {
        slot = nullptr;
        Log::Warning(
            FieldMessage("JSON writer", FieldPath(_keys, key), "is not a finite number; written as null"));
    }

    void WriteFloat(ojson& slot, const FieldKey& key, float value) {
        if (std::isfinite(value))
            slot = ShortestFloat(value);
        else
            NotFinite(slot, key);
    }

    // names supplies one character per component, so it needs at least N of them. A Vec2 of (1,
    // NaN) with "xy" becomes {"x":1.0,"y":null}, and the warning is about y.
    template <std::size_t N>
    void WriteFloats(const FieldKey& key, std::array<float, N> values, const char* names) {
        ojson& node = Slot(key) = ojson::object();
        // The components go straight to node through Add; the scope is here so that a warning's
        // path includes this field's key.
        Scope scope(*this, &node, key);
        for (std::size_t i = 0; i < N; ++i) {
            std::string_view name(names + i, 1);
            WriteFloat(Add(node, name), FieldKey::Field(name, key.Options), values[i]);
        }
    }

    // Held by reference, so the caller's options must outlive the writer.
    const WriteOptions& _options;
    ojson _root;
    // Null until the first Scope opens, which is fine for a root value because Slot returns _root
    // without looking here.
    ojson* _container = nullptr;
    std::vector<FieldKey> _keys;
};

// Packs a type and an object behind the single void* that a RootVisit takes.
struct TypedObject {
    const TypeInfo* Type;
    const void* Object;
};

// Entering through Record with a root key, rather than TypeInfo::VisitFields, is what creates the
// enclosing object and lets WriteType add "$type".
void VisitTypedObject(void* p, FieldVisitor& v) {
    auto* typed = static_cast<TypedObject*>(p);
    v.Record(FieldKey::Root(), const_cast<void*>(typed->Object), typed->Type->Ops());
}

}  // namespace

nlohmann::ordered_json WriteParsed(RootVisit visit, const void* value, const WriteOptions& options) {
    JsonWriter writer(options);
    visit(const_cast<void*>(value), writer);  // writers only read what they visit
    // Result returns a reference to a member, so without the move the whole tree would be copied.
    return std::move(writer.Result());
}

}  // namespace engine::detail

namespace engine {

std::string WriteJson(const TypeInfo& type, const void* object, const WriteOptions& options) {
    detail::TypedObject typed{&type, object};
    return detail::WriteJsonText(&detail::VisitTypedObject, &typed, options);
}

nlohmann::ordered_json ToJson(const TypeInfo& type, const void* object, const WriteOptions& options) {
    detail::TypedObject typed{&type, object};
    return detail::WriteParsed(&detail::VisitTypedObject, &typed, options);
}

double ShortestFloat(float f) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}

}  // namespace engine
