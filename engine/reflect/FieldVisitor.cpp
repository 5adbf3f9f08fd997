/*
 * Provides the default walk through reflected data. Each composite method passes the visitor
 * itself to the erased operations, which call it again for the nested values. Elements, map
 * entries and optional values are reached through their own tables, while a pointee is looked up
 * in the type registry by its dynamic type.
 */
#include "engine/reflect/FieldVisitor.h"

#include "engine/reflect/TypeRegistry.h"

#include <stdexcept>

namespace engine {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int32:
            return "int32";
        case FieldKind::Int64:
            return "int64";
        case FieldKind::UInt32:
            return "uint32";
        case FieldKind::UInt64:
            return "uint64";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Vec4:
            return "vec4";
        case FieldKind::Quat:
            return "quat";
        case FieldKind::Color:
            return "color";
        case FieldKind::Custom:
            return "custom";
        case FieldKind::Record:
            return "record";
        case FieldKind::Sequence:
            return "vector";
        case FieldKind::Map:
            return "map";
        case FieldKind::Optional:
            return "optional";
        case FieldKind::Pointer:
            return "pointer";
    }
    // Reached only by a number outside the enumerators, for instance one produced by a cast.
    return "?";
}

void VisitPointee(void* ptr, const PointerOps& ops, FieldVisitor& v) {
    void* object = ops.Get(ptr);
    if (!object) return;
    // Must follow the null test, since DynamicType returns null for an empty pointer. Using the
    // dynamic type brings in the fields of a derived class held through its base.
    const std::type_info& dynamic = *ops.DynamicType(ptr);
    const TypeInfo* type = TypeRegistry::Instance().FindByType(dynamic);
    if (!type)
        throw std::logic_error(std::string("reflection: pointee type is not registered: ") + dynamic.name());
    type->VisitFields(object, v);
}

void RecursiveFieldVisitor::Record(const FieldKey&, void* object, const RecordOps& ops) {
    ops.Visit(object, *this);
}

void RecursiveFieldVisitor::Sequence(const FieldKey& key, void* seq, const SequenceOps& ops) {
    std::size_t n = ops.Size(seq);
    // The size is read once, so a visitor must not shrink the sequence during the walk. The
    // field's options are handed on to each element.
    for (std::size_t i = 0; i < n; ++i) ops.VisitElement(seq, i, *this, key.Options);
}

void RecursiveFieldVisitor::Map(const FieldKey& key, void* map, const MapOps& ops) {
    ops.ForEach(map, *this, key.Options);
}

void RecursiveFieldVisitor::Optional(const FieldKey& key, void* opt, const OptionalOps& ops) {
    // The value keeps the optional's own key, so an override sees the field's name and options
    // unchanged.
    if (ops.Has(opt)) ops.VisitValue(opt, *this, key);
}

void RecursiveFieldVisitor::Pointer(const FieldKey&, void* ptr, const PointerOps& ops) {
    VisitPointee(ptr, ops, *this);
}

}  // namespace engine
