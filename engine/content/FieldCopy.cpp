// A copy plan lists a record's fields as offsets from the object's address, nested records
// flattened in. It is only trusted when two different objects of the type show every field at
// the same offsets (a Visit reaching into the heap would not); otherwise the registry's own
// copy runs. Containers copy element by element, records inside them by their own plan.
#include "engine/content/detail/FieldCopy.h"

#include "engine/reflect/Enum.h"
#include "engine/reflect/detail/FieldSlots.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::detail {
namespace {

// One field to copy. Ops has lost its type, and Kind says what to cast it back to: SequenceOps for
// a sequence, EnumInfo for an enum, null for plain values such as a float.
struct Step {
    FieldKind Kind;
    std::ptrdiff_t Offset;
    const void* Ops;
};

// Steps may be partly filled when Valid is false, so check Valid before using them.
struct Plan {
    bool Valid = false;
    std::vector<Step> Steps;
};

/// Captures the one value a container shows for an element, without allocating.
class OneSlot final : public FieldVisitor {
public:
    // These hold whatever the last visit reported. One instance can serve a whole loop, because
    // each visit overwrites all three.
    FieldKind Kind = FieldKind::Bool;
    void* Ptr = nullptr;
    const void* Ops = nullptr;

    void Bool(const FieldKey&, bool& x) override { Set(FieldKind::Bool, &x); }
    void Int32(const FieldKey&, std::int32_t& x) override { Set(FieldKind::Int32, &x); }
    void Int64(const FieldKey&, std::int64_t& x) override { Set(FieldKind::Int64, &x); }
    void UInt32(const FieldKey&, std::uint32_t& x) override { Set(FieldKind::UInt32, &x); }
    void UInt64(const FieldKey&, std::uint64_t& x) override { Set(FieldKind::UInt64, &x); }
    void Float(const FieldKey&, float& x) override { Set(FieldKind::Float, &x); }
    void Double(const FieldKey&, double& x) override { Set(FieldKind::Double, &x); }
    void String(const FieldKey&, std::string& x) override { Set(FieldKind::String, &x); }
    void Enum(const FieldKey&, void* x, const EnumInfo& info) override { Set(FieldKind::Enum, x, &info); }
    void Vec2(const FieldKey&, glm::vec2& x) override { Set(FieldKind::Vec2, &x); }
    void Vec3(const FieldKey&, glm::vec3& x) override { Set(FieldKind::Vec3, &x); }
    void Vec4(const FieldKey&, glm::vec4& x) override { Set(FieldKind::Vec4, &x); }
    void Quat(const FieldKey&, glm::quat& x) override { Set(FieldKind::Quat, &x); }
    void ColorValue(const FieldKey&, Color& x) override { Set(FieldKind::Color, &x); }
    void Custom(const FieldKey&, void* x, const CustomLeafOps& o) override { Set(FieldKind::Custom, x, &o); }
    void Record(const FieldKey&, void* x, const RecordOps& o) override { Set(FieldKind::Record, x, &o); }
    void Sequence(const FieldKey&, void* x, const SequenceOps& o) override {
        Set(FieldKind::Sequence, x, &o);
    }
    void Map(const FieldKey&, void* x, const MapOps& o) override { Set(FieldKind::Map, x, &o); }
    void Optional(const FieldKey&, void* x, const OptionalOps& o) override {
        Set(FieldKind::Optional, x, &o);
    }
    void Pointer(const FieldKey&, void* x, const PointerOps& o) override { Set(FieldKind::Pointer, x, &o); }

private:
    void Set(FieldKind kind, void* ptr, const void* ops = nullptr) {
        Kind = kind;
        Ptr = ptr;
        Ops = ops;
    }
};

/// The slots of a record with nested records expanded in place.
void Flatten(const RecordOps& ops, void* object, std::vector<FieldSlot>& out) {
    // Fields come out depth first, in visiting order. A nested record leaves no entry of its own,
    // and its fields keep their real addresses, so MakePlan measures them from the outermost
    // object: a record at offset 16 with a field at 4 gives one step at 20.
    for (FieldSlot& slot : CollectFields(ops, object)) {
        if (slot.Kind == FieldKind::Record)
            Flatten(*static_cast<const RecordOps*>(slot.Ops), slot.Ptr, out);
        else
            out.push_back(std::move(slot));
    }
}

// Compares the two objects field by field. With a at 1000 and b at 5000, a field at 1016 and 5016
// gives offset 16 in both and is accepted. A field in separate memory at 9000 and 9500 gives 8000
// and 4500, so the plan is given up.
Plan MakePlan(const RecordOps& ops, void* a, void* b) {
    std::vector<FieldSlot> first, second;
    Flatten(ops, a, first);
    Flatten(ops, b, second);
    Plan plan;
    // A Visit that shows different fields depending on the object's state can end here, as the two
    // lists then differ in length.
    if (first.size() != second.size()) return plan;
    auto* baseA = static_cast<char*>(a);
    auto* baseB = static_cast<char*>(b);
    for (std::size_t i = 0; i < first.size(); ++i) {
        std::ptrdiff_t offset = static_cast<char*>(first[i].Ptr) - baseA;
        if (offset != static_cast<char*>(second[i].Ptr) - baseB || first[i].Kind != second[i].Kind ||
            first[i].Ops != second[i].Ops)
            return plan;
        plan.Steps.push_back({first[i].Kind, offset, first[i].Ops});
    }
    // Set after the last field has matched, so each early return above hands back an invalid plan.
    plan.Valid = true;
    return plan;
}

/// Plans of records, keyed by their Visit function; made from the first two objects copied.
const Plan& PlanOf(const RecordOps& ops, void* a, void* b) {
    // The key is the Visit function, so the layout is worked out once per record type and an
    // invalid result is remembered as well. Entries are never removed, and a returned plan stays
    // in place while nested copies add others.
    static std::unordered_map<void (*)(void*, FieldVisitor&), std::unique_ptr<Plan>> plans;
    auto& entry = plans[ops.Visit];
    // One object compared with itself would match at any address and prove nothing, so that case
    // stores an invalid plan.
    if (!entry) entry = std::make_unique<Plan>(a != b ? MakePlan(ops, a, b) : Plan{});
    return *entry;
}

// Declared ahead because CopyRecord and CopyValue call each other: a record may hold a sequence
// whose elements are records.
void CopyValue(FieldKind kind, const void* ops, const void* from, void* to);

void CopyRecord(const RecordOps& ops, const void* from, void* to) {
    // Visiting takes mutable pointers even for reading, hence the cast; the source is not written
    // through it.
    const Plan& plan = PlanOf(ops, const_cast<void*>(from), to);
    if (!plan.Valid) {
        CopySlot({FieldKind::Record, const_cast<void*>(from), &ops, {}}, {FieldKind::Record, to, &ops, {}});
        return;
    }
    const auto* a = static_cast<const char*>(from);
    auto* b = static_cast<char*>(to);
    // The same offset is applied to both objects, which is what MakePlan has verified.
    for (const Step& step : plan.Steps) CopyValue(step.Kind, step.Ops, a + step.Offset, b + step.Offset);
}

// Leaves are finished by CopyLeaf, which reports whether it handled the kind. The switch deals
// with what is left.
void CopyValue(FieldKind kind, const void* ops, const void* from, void* to) {
    if (CopyLeaf(kind, ops, from, to)) return;
    switch (kind) {
        // Reached for records inside a sequence, since those nested directly in another record
        // were flattened into its plan.
        case FieldKind::Record:
            return CopyRecord(*static_cast<const RecordOps*>(ops), from, to);
        case FieldKind::Sequence: {
            const auto& seq = *static_cast<const SequenceOps*>(ops);
            void* source = const_cast<void*>(from);
            std::size_t n = seq.Size(source);
            // The destination is resized before the loop so that element i exists on both sides
            // when it is visited. An empty source leaves an empty destination.
            seq.Reset(to, n);
            OneSlot a, b;
            for (std::size_t i = 0; i < n; ++i) {
                // The element's kind and operations are taken from the source slot; the
                // destination slot supplies just the address, as both sequences share one
                // SequenceOps.
                seq.VisitElement(source, i, a, FieldOptions::None);
                seq.VisitElement(to, i, b, FieldOptions::None);
                CopyValue(a.Kind, a.Ops, a.Ptr, b.Ptr);
            }
            return;
        }
        case FieldKind::Map:
        case FieldKind::Optional:
        case FieldKind::Pointer:
            // Rare in components; the registry's copy handles them.
            return CopySlot({kind, const_cast<void*>(from), ops, {}}, {kind, to, ops, {}});
        default:
            return;  // leaves were copied above
    }
}

}  // namespace

// Both pointers must be the start of a complete object of exactly this type, because offsets are
// added to them directly. CloneObject gets such addresses with dynamic_cast to void*. Copying an
// object onto itself is a no-op, which also keeps PlanOf from storing an invalid plan for the
// type.
void CopyFieldsFast(const TypeInfo& type, const void* from, void* to) {
    if (from == to) return;
    CopyRecord(type.Ops(), from, to);
}

}  // namespace engine::detail
