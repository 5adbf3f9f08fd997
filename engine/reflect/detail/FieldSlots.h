#pragma once
/// Internal: a visited value captured as (kind, address, operations), so that erased
/// algorithms (copy, field lists) can walk two objects side by side.
#include "engine/reflect/FieldVisitor.h"

#include <string>
#include <vector>

namespace engine::detail {

struct FieldSlot {
    FieldKind Kind;
    void* Ptr;
    const void* Ops;   ///< EnumInfo, CustomLeafOps, RecordOps, SequenceOps, MapOps, OptionalOps or PointerOps
    std::string Name;  ///< field name or map key text; empty for elements
};

/// The slots of every field of a record, in declared order.
std::vector<FieldSlot> CollectFields(const RecordOps& ops, void* object);
/// Copies one captured value onto another of the same C++ type.
void CopySlot(const FieldSlot& from, const FieldSlot& to);
/// Copies a leaf value (a number, text, vector, colour, enum or custom leaf) of the kind; false,
/// copying nothing, for the kinds that hold other values (records and containers).
bool CopyLeaf(FieldKind kind, const void* ops, const void* from, void* to);

}  // namespace engine::detail
