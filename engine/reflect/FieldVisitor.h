#pragma once
/// The type-erased side of reflection: a virtual visitor with a fixed set of leaf kinds and
/// composites. Readers, writers, copiers and reference walkers implement it in .cpp files;
/// field declarations reach it through FieldTraits (FieldTraits.h) without knowing about JSON.
#include "engine/reflect/Color.h"

#include <glm/fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

struct EnumInfo;
class FieldVisitor;

/// What a visited value is; also used in a type's field list.
enum class FieldKind : std::uint8_t {
    Bool,
    Int32,
    Int64,
    UInt32,
    UInt64,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Custom,
    Record,
    Sequence,
    Map,
    Optional,
    Pointer,
};

/// Stable lower-case name of a kind ("int32", "vector", ...), for messages and tools.
const char* FieldKindName(FieldKind kind);

/// Per-field options, given as the third argument of a field declaration; they also apply to
/// the elements of a container field.
enum class FieldOptions : std::uint32_t {
    None = 0,
    EnumAsName = 1u << 0,    ///< write this enum field by name even if its type writes numbers
    EnumAsNumber = 1u << 1,  ///< write this enum field by number even if its type writes names
};
constexpr FieldOptions operator|(FieldOptions a, FieldOptions b) {
    return FieldOptions(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool HasOption(FieldOptions set, FieldOptions o) {
    return (std::uint32_t(set) & std::uint32_t(o)) != 0;
}

/// Where a visited value sits in its parent: a named field, an element index, a map entry,
/// or the root of the visit. Names and map keys stay valid for the duration of the call.
struct FieldKey {
    enum class Kind : std::uint8_t { Root, Field, Index, MapKey };
    Kind KeyKind = Kind::Root;
    FieldOptions Options = FieldOptions::None;
    std::string_view Name;  ///< field name or map key text
    std::size_t Index = 0;  ///< element index

    static FieldKey Root() { return {}; }
    static FieldKey Field(std::string_view name, FieldOptions o) { return {Kind::Field, o, name, 0}; }
    static FieldKey Element(std::size_t i, FieldOptions o) { return {Kind::Index, o, {}, i}; }
    static FieldKey Entry(std::string_view key, FieldOptions o) { return {Kind::MapKey, o, key, 0}; }
};

/// A nested record: visits the fields of the object at `object`.
struct RecordOps {
    void (*Visit)(void* object, FieldVisitor& v);
    const std::type_info* Type;
};

/// A custom leaf (see CustomLeaf.h): its codec type id and a copy for CopyFields.
struct CustomLeafOps {
    const std::type_info* Type;
    void (*Copy)(const void* from, void* to);
};

/// A std::vector<T>.
struct SequenceOps {
    std::size_t (*Size)(const void* seq);
    /// Clears, then holds `n` default elements.
    void (*Reset)(void* seq, std::size_t n);
    void (*VisitElement)(void* seq, std::size_t i, FieldVisitor& v, FieldOptions o);
};

/// A std::map<std::string, T> or std::map<int32_t, T>; keys travel as text.
struct MapOps {
    bool IntKeys;
    std::size_t (*Size)(const void* map);
    void (*Clear)(void* map);
    /// Visits every entry in key order.
    void (*ForEach)(void* map, FieldVisitor& v, FieldOptions o);
    /// Adds a default entry for this key text and visits it; false when the text is not a key.
    bool (*VisitNew)(void* map, std::string_view key, FieldVisitor& v, FieldOptions o);
};

/// A std::optional<T>; the value is visited under the optional's own key.
struct OptionalOps {
    bool (*Has)(const void* opt);
    void (*Reset)(void* opt);
    void (*Emplace)(void* opt);                                           ///< engages with a default value
    void (*VisitValue)(void* opt, FieldVisitor& v, const FieldKey& key);  ///< requires Has
};

/// A std::shared_ptr<Base> or std::unique_ptr<Base> owning a polymorphic registered object.
struct PointerOps {
    const std::type_info* BaseType;
    /// Address of the pointee's most-derived object, or null when empty.
    void* (*Get)(const void* ptr);
    /// Dynamic type of the pointee, or null when empty.
    const std::type_info* (*DynamicType)(const void* ptr);
    void (*Reset)(void* ptr);
    /// Takes ownership of an object already converted to Base* (see TypeInfo::Upcast).
    void (*Adopt)(void* ptr, void* baseObject);
};

/// What a reader knows about the text it reads: the file named in messages, the scene
/// loader's resolver, and how many problems were reported.
struct ReadContext {
    std::string File;
    void* User = nullptr;
    int Warnings = 0;
    int Errors = 0;
};

/// Receives every field of a record. Composite methods receive the operations to descend.
/// Visitors of const objects (writers) promise not to modify what they visit.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Bool(const FieldKey& key, bool& value) = 0;
    virtual void Int32(const FieldKey& key, std::int32_t& value) = 0;
    virtual void Int64(const FieldKey& key, std::int64_t& value) = 0;
    virtual void UInt32(const FieldKey& key, std::uint32_t& value) = 0;
    virtual void UInt64(const FieldKey& key, std::uint64_t& value) = 0;
    virtual void Float(const FieldKey& key, float& value) = 0;
    virtual void Double(const FieldKey& key, double& value) = 0;
    virtual void String(const FieldKey& key, std::string& value) = 0;
    /// `value` points at the enum object; read and write it through info.Get / info.Set.
    virtual void Enum(const FieldKey& key, void* value, const EnumInfo& info) = 0;
    virtual void Vec2(const FieldKey& key, glm::vec2& value) = 0;
    virtual void Vec3(const FieldKey& key, glm::vec3& value) = 0;
    virtual void Vec4(const FieldKey& key, glm::vec4& value) = 0;
    virtual void Quat(const FieldKey& key, glm::quat& value) = 0;
    virtual void ColorValue(const FieldKey& key, Color& value) = 0;
    virtual void Custom(const FieldKey& key, void* value, const CustomLeafOps& ops) = 0;

    virtual void Record(const FieldKey& key, void* object, const RecordOps& ops) = 0;
    virtual void Sequence(const FieldKey& key, void* seq, const SequenceOps& ops) = 0;
    virtual void Map(const FieldKey& key, void* map, const MapOps& ops) = 0;
    virtual void Optional(const FieldKey& key, void* opt, const OptionalOps& ops) = 0;
    virtual void Pointer(const FieldKey& key, void* ptr, const PointerOps& ops) = 0;

    /// The reading context when this visitor reads content, else null.
    virtual ReadContext* Context() { return nullptr; }
};

/// Ignores leaves and descends into every composite (records, elements, map values, engaged
/// optionals, pointees). Override the leaves you care about, e.g. Custom to find references.
class RecursiveFieldVisitor : public FieldVisitor {
public:
    void Bool(const FieldKey&, bool&) override {}
    void Int32(const FieldKey&, std::int32_t&) override {}
    void Int64(const FieldKey&, std::int64_t&) override {}
    void UInt32(const FieldKey&, std::uint32_t&) override {}
    void UInt64(const FieldKey&, std::uint64_t&) override {}
    void Float(const FieldKey&, float&) override {}
    void Double(const FieldKey&, double&) override {}
    void String(const FieldKey&, std::string&) override {}
    void Enum(const FieldKey&, void*, const EnumInfo&) override {}
    void Vec2(const FieldKey&, glm::vec2&) override {}
    void Vec3(const FieldKey&, glm::vec3&) override {}
    void Vec4(const FieldKey&, glm::vec4&) override {}
    void Quat(const FieldKey&, glm::quat&) override {}
    void ColorValue(const FieldKey&, Color&) override {}
    void Custom(const FieldKey&, void*, const CustomLeafOps&) override {}

    void Record(const FieldKey& key, void* object, const RecordOps& ops) override;
    void Sequence(const FieldKey& key, void* seq, const SequenceOps& ops) override;
    void Map(const FieldKey& key, void* map, const MapOps& ops) override;
    void Optional(const FieldKey& key, void* opt, const OptionalOps& ops) override;
    void Pointer(const FieldKey& key, void* ptr, const PointerOps& ops) override;
};

/// Visits the fields of the object a pointer field owns (its dynamic registered type);
/// nothing when the pointer is empty. Throws when the dynamic type is not registered.
void VisitPointee(void* ptr, const PointerOps& ops, FieldVisitor& v);

}  // namespace engine
