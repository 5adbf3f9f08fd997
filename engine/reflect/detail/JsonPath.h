#pragma once
/// Internal: field paths ("Weapons[2].AmmoCount", "Items[\"Rifle\"]") and the one message
/// format readers and writers share: `<file>: field "<path>" <problem>`.
#include "engine/reflect/FieldVisitor.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

void AppendPath(std::string& path, const FieldKey& key);
/// The path of `key` under the chain of enclosing keys.
std::string FieldPath(const std::vector<FieldKey>& parents, const FieldKey& key);
std::string FieldMessage(std::string_view file, std::string_view path, std::string_view problem);

}  // namespace engine::detail
