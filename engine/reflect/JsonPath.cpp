/*
 * Builds the text that names a field in log messages. FieldPath folds the enclosing keys and then
 * the field's own key through AppendPath, and FieldMessage puts file, path and problem into one
 * line.
 */
#include "engine/reflect/detail/JsonPath.h"

namespace engine::detail {

// Root adds nothing, so keys Root, Field items, Index 2, Field x give items[2].x.
void AppendPath(std::string& path, const FieldKey& key) {
    switch (key.KeyKind) {
        case FieldKey::Kind::Root:
            return;
        case FieldKey::Kind::Field:
            if (!path.empty()) path += '.';
            path += key.Name;
            return;
        case FieldKey::Kind::Index:
            path += '[';
            path += std::to_string(key.Index);
            path += ']';
            return;
        case FieldKey::Kind::MapKey:
            path += "[\"";
            path += key.Name;
            path += "\"]";
            return;
    }
}

std::string FieldPath(const std::vector<FieldKey>& parents, const FieldKey& key) {
    std::string path;
    for (const FieldKey& parent : parents) AppendPath(path, parent);
    AppendPath(path, key);
    return path;
}

// An empty file or path drops its part, so a top-level problem reads "a.json: expects an object".
std::string FieldMessage(std::string_view file, std::string_view path, std::string_view problem) {
    std::string text;
    if (!file.empty()) {
        text += file;
        text += ": ";
    }
    if (!path.empty()) {
        text += "field \"";
        text += path;
        text += "\" ";
    }
    text += problem;
    return text;
}

}  // namespace engine::detail
