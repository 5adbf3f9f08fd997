/*
 * Copies reflected values by flattening a composite into slots (kind, address, operations table,
 * name) and then copying slot to slot. CopyRecord wraps both objects as Record slots for CopySlot,
 * which tries CopyLeaf first and otherwise opens the composite one level and calls itself on the
 * parts. Pointees are cloned through the type registry instead. Both sides must have the same
 * type, because only the source's kind and operations table are consulted.
 */
#include "engine/reflect/detail/FieldSlots.h"

#include "engine/reflect/Enum.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <stdexcept>

namespace engine::detail {
namespace {

/// Records each value it is shown, without descending.
class SlotCollector final : public FieldVisitor {
public:
    // Slots hold raw addresses into the visited object, so they are usable only until a container
    // holding those values is resized, cleared or destroyed.
    std::vector<FieldSlot> Slots;

    void Bool(const FieldKey& k, bool& x) override { Add(k, FieldKind::Bool, &x); }
    void Int32(const FieldKey& k, std::int32_t& x) override { Add(k, FieldKind::Int32, &x); }
    void Int64(const FieldKey& k, std::int64_t& x) override { Add(k, FieldKind::Int64, &x); }
    void UInt32(const FieldKey& k, std::uint32_t& x) override { Add(k, FieldKind::UInt32, &x); }
    void UInt64(const FieldKey& k, std::uint64_t& x) override { Add(k, FieldKind::UInt64, &x); }
    void Float(const FieldKey& k, float& x) override { Add(k, FieldKind::Float, &x); }
    void Double(const FieldKey& k, double& x) override { Add(k, FieldKind::Double, &x); }
    void String(const FieldKey& k, std::string& x) override { Add(k, FieldKind::String, &x); }
    void Enum(const FieldKey& k, void* x, const EnumInfo& info) override {
        Add(k, FieldKind::Enum, x, &info);
    }
    void Vec2(const FieldKey& k, glm::vec2& x) override { Add(k, FieldKind::Vec2, &x); }
    void Vec3(const FieldKey& k, glm::vec3& x) override { Add(k, FieldKind::Vec3, &x); }
    void Vec4(const FieldKey& k, glm::vec4& x) override { Add(k, FieldKind::Vec4, &x); }
    void Quat(const FieldKey& k, glm::quat& x) override { Add(k, FieldKind::Quat, &x); }
    void ColorValue(const FieldKey& k, Color& x) override { Add(k, FieldKind::Color, &x); }
    void Custom(const FieldKey& k, void* x, const CustomLeafOps& o) override {
        Add(k, FieldKind::Custom, x, &o);
    }
    void Record(const FieldKey& k, void* x, const RecordOps& o) override { Add(k, FieldKind::Record, x, &o); }
    void Sequence(const FieldKey& k, void* x, const SequenceOps& o) override {
        Add(k, FieldKind::Sequence, x, &o);
    }
    void Map(const FieldKey& k, void* x, const MapOps& o) override { Add(k, FieldKind::Map, x, &o); }
    void Optional(const FieldKey& k, void* x, const OptionalOps& o) override {
        Add(k, FieldKind::Optional, x, &o);
    }
    void Pointer(const FieldKey& k, void* x, const PointerOps& o) override {
        Add(k, FieldKind::Pointer, x, &o);
    }

private:
    void Add(const FieldKey& k, FieldKind kind, void* ptr, const void* ops = nullptr) {
        // The key text is copied because it is only valid during the call; for an integer map key
        // it lies in a stack buffer.
        Slots.push_back({kind, ptr, ops, std::string(k.Name)});
    }
};

template <class T>
bool Assign(const void* from, void* to) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
    return true;
}

// Each element, entry or optional value must yield exactly one slot. A map key that VisitNew
// refuses yields none, so it ends in this exception.
FieldSlot OnlySlot(SlotCollector& c) {
    if (c.Slots.size() != 1) throw std::logic_error("reflection: a container visited no single element");
    return c.Slots.front();
}

// Gives the destination its own clone, so two shared_ptr fields do not end up sharing one object.
// An empty source empties the destination. The pointee's dynamic type and the declared base must
// both be registered; if not, this throws before the destination changes.
void CopyPointer(const FieldSlot& from, const FieldSlot& to) {
    const auto& ops = *static_cast<const PointerOps*>(from.Ops);
    void* source = ops.Get(from.Ptr);
    if (!source) {
        ops.Reset(to.Ptr);
        return;
    }
    const TypeInfo* type = TypeRegistry::Instance().FindByType(*ops.DynamicType(from.Ptr));
    const TypeInfo* base = TypeRegistry::Instance().FindByType(*ops.BaseType);
    if (!type || !base)
        throw std::logic_error(std::string("reflection: cannot copy an unregistered pointee of type ") +
                               ops.DynamicType(from.Ptr)->name());
    // The clone stays owned by ObjectPtr while Upcast runs, so an exception there does not leak
    // it. Upcast is needed because Adopt casts the void* straight to Base*, and under multiple
    // inheritance the base part can lie at another address than the whole object.
    ObjectPtr copy = type->Clone(source);
    void* asBase = type->Upcast(copy.get(), *base);
    copy.release();
    ops.Adopt(to.Ptr, asBase);
}

}  // namespace

// Lists one level only, in the order Visit declares the fields: a nested record or container
// becomes a single slot.
std::vector<FieldSlot> CollectFields(const RecordOps& ops, void* object) {
    SlotCollector collector;
    ops.Visit(object, collector);
    return std::move(collector.Slots);
}

// Returns false, with nothing copied, when the kind is a composite. The ops pointer is used only
// for Enum, as an EnumInfo, and for Custom, as a CustomLeafOps.
bool CopyLeaf(FieldKind kind, const void* ops, const void* from, void* to) {
    switch (kind) {
        case FieldKind::Bool:
            return Assign<bool>(from, to);
        case FieldKind::Int32:
            return Assign<std::int32_t>(from, to);
        case FieldKind::Int64:
            return Assign<std::int64_t>(from, to);
        case FieldKind::UInt32:
            return Assign<std::uint32_t>(from, to);
        case FieldKind::UInt64:
            return Assign<std::uint64_t>(from, to);
        case FieldKind::Float:
            return Assign<float>(from, to);
        case FieldKind::Double:
            return Assign<double>(from, to);
        case FieldKind::String:
            return Assign<std::string>(from, to);
        case FieldKind::Vec2:
            return Assign<glm::vec2>(from, to);
        case FieldKind::Vec3:
            return Assign<glm::vec3>(from, to);
        case FieldKind::Vec4:
            return Assign<glm::vec4>(from, to);
        case FieldKind::Quat:
            return Assign<glm::quat>(from, to);
        case FieldKind::Color:
            return Assign<Color>(from, to);
        case FieldKind::Enum: {
            const auto& info = *static_cast<const EnumInfo*>(ops);
            // The enum's underlying size is not known here, so the value travels as a 64-bit
            // number through the type's own accessors.
            info.Set(to, info.Get(from));
            return true;
        }
        case FieldKind::Custom:
            static_cast<const CustomLeafOps*>(ops)->Copy(from, to);
            return true;
        default:
            return false;
    }
}

void CopySlot(const FieldSlot& from, const FieldSlot& to) {
    if (CopyLeaf(from.Kind, from.Ops, from.Ptr, to.Ptr)) return;
    switch (from.Kind) {
        case FieldKind::Record: {
            const auto& ops = *static_cast<const RecordOps*>(from.Ops);
            // Fields are paired by position, not by name, so Visit must list the same fields
            // whatever the object holds. Three slots against two throws before any field of this
            // record is copied.
            std::vector<FieldSlot> a = CollectFields(ops, from.Ptr);
            std::vector<FieldSlot> b = CollectFields(ops, to.Ptr);
            if (a.size() != b.size()) throw std::logic_error("reflection: a Visit depends on field values");
            for (std::size_t i = 0; i < a.size(); ++i) CopySlot(a[i], b[i]);
            return;
        }
        case FieldKind::Sequence: {
            const auto& ops = *static_cast<const SequenceOps*>(from.Ops);
            std::size_t n = ops.Size(from.Ptr);
            // Sizes the destination before element addresses are taken. Old elements are dropped,
            // so copying 3 elements over 5 leaves 3.
            ops.Reset(to.Ptr, n);
            for (std::size_t i = 0; i < n; ++i) {
                SlotCollector a, b;
                ops.VisitElement(from.Ptr, i, a, FieldOptions::None);
                ops.VisitElement(to.Ptr, i, b, FieldOptions::None);
                CopySlot(OnlySlot(a), OnlySlot(b));
            }
            return;
        }
        case FieldKind::Map: {
            const auto& ops = *static_cast<const MapOps*>(from.Ops);
            SlotCollector entries;
            // Entries travel by key text: the int32_t key 7 is collected as "7" and parsed back by
            // VisitNew when the destination entry is created.
            ops.ForEach(from.Ptr, entries, FieldOptions::None);
            ops.Clear(to.Ptr);
            for (const FieldSlot& entry : entries.Slots) {
                SlotCollector target;
                ops.VisitNew(to.Ptr, entry.Name, target, FieldOptions::None);
                CopySlot(entry, OnlySlot(target));
            }
            return;
        }
        case FieldKind::Optional: {
            const auto& ops = *static_cast<const OptionalOps*>(from.Ops);
            if (!ops.Has(from.Ptr)) {
                ops.Reset(to.Ptr);
                return;
            }
            // VisitValue needs an engaged optional. One that already holds a value keeps that
            // object and is overwritten in place.
            if (!ops.Has(to.Ptr)) ops.Emplace(to.Ptr);
            SlotCollector a, b;
            ops.VisitValue(from.Ptr, a, FieldKey::Root());
            ops.VisitValue(to.Ptr, b, FieldKey::Root());
            CopySlot(OnlySlot(a), OnlySlot(b));
            return;
        }
        case FieldKind::Pointer:
            return CopyPointer(from, to);
        default:
            return;  // leaves were copied above
    }
}

}  // namespace engine::detail

namespace engine::detail {

void CopyRecord(const RecordOps& ops, const void* from, void* to) {
    // Copying onto itself must stop here, because resetting a destination vector or map would also
    // wipe the source.
    if (from == to) return;
    CopySlot({FieldKind::Record, const_cast<void*>(from), &ops, {}}, {FieldKind::Record, to, &ops, {}});
}

}  // namespace engine::detail
