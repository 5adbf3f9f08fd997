#pragma once
/// Internal: copying the declared fields of registered objects the way TypeInfo::CopyFields
/// does, through a plan made once per type (field offsets and kinds), so that instantiating a
/// template does not walk the field list with fresh allocations for every component.
#include "engine/reflect/TypeRegistry.h"

namespace engine::detail {

/// Copies the declared fields of `from` onto `to`, both most-derived objects of `type`.
void CopyFieldsFast(const TypeInfo& type, const void* from, void* to);

}  // namespace engine::detail
