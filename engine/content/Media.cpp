// Codecs of the image references: a bare path string, or an object for a sprite's rectangle.
#include "engine/content/Media.h"

#include "engine/content/ContentPath.h"
#include "engine/reflect/CustomLeaf.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cfloat>
#include <cmath>

namespace engine {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

/// The path of a "path" or {"path": "path"} value; false (after one error) when neither, or
/// when the path may not name a content file.
bool ReadPath(const json& j, std::string& path, CustomLeafReader& reader, const char* expected) {
    // `text` points into `j`, either at the value itself or at its "path" member, and stays null
    // when neither is a string.
    const json* text = j.is_string() ? &j : nullptr;
    if (auto p = j.is_object() ? j.find("path") : j.end(); p != j.end() && p->is_string()) text = &*p;
    if (!text) {
        reader.Error(std::string("expects ") + expected);
        return false;
    }
    const std::string& named = text->get_ref<const std::string&>();
    // An empty path is accepted whatever ContentPathProblem says about it, since it stands for no
    // image.
    if (std::string problem = ContentPathProblem(named); !named.empty() && !problem.empty()) {
        reader.Error("names the image \"" + named + "\", which " + problem);
        return false;
    }
    path = named;
    return true;
}

// Rejects numbers a float cannot hold, such as 1e39, before they are converted. Whole numbers pass
// too.
bool IsFloat(const json& j) {
    return j.is_number() && std::fabs(j.get<double>()) <= FLT_MAX;
}

// An array needs exactly four numbers, but an object may leave parts out, and those keep the value
// `rect` came with: {"width": 16, "height": 16} read into a fresh rect gives 0, 0, 16, 16. When
// this returns false, some parts may already be overwritten.
bool ReadRect(const json& j, SpriteRect& rect) {
    std::array<float*, 4> parts{&rect.x, &rect.y, &rect.width, &rect.height};
    static constexpr std::array<const char*, 4> kNames{"x", "y", "width", "height"};
    if (j.is_array()) {
        if (j.size() != 4) return false;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!IsFloat(j[i])) return false;
            *parts[i] = j[i].get<float>();
        }
        return true;
    }
    if (!j.is_object()) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        auto it = j.find(kNames[i]);
        if (it == j.end()) continue;
        if (!IsFloat(*it)) return false;
        *parts[i] = it->get<float>();
    }
    return true;
}

}  // namespace

void RegisterMediaCodecs() {
    RegisterCustomLeafCodec<Texture>(
        "Texture",
        [](const json& j, Texture& tex, CustomLeafReader& reader) {
            // Cleared first, so null or a rejected path leaves an empty texture and not the
            // previous one; ReadPath assigns only on success.
            tex = {};
            if (!j.is_null()) ReadPath(j, tex.path, reader, "a texture path, {\"path\": ...} or null");
        },
        [](const Texture& tex, ojson& out, const WriteOptions&) {
            out = tex.IsEmpty() ? ojson(nullptr) : ojson(tex.path);
        });
    RegisterCustomLeafCodec<Sprite>(
        "Sprite",
        [](const json& j, Sprite& sprite, CustomLeafReader& reader) {
            sprite = {};
            if (j.is_null()) return;
            if (!ReadPath(j, sprite.path, reader, "a sprite path, {\"path\": ..., \"rect\": ...} or null"))
                return;
            // The bare string form cannot carry a rectangle, so it ends here with the whole image,
            // as does a null "rect".
            auto r = j.is_object() ? j.find("rect") : j.end();
            if (r == j.end() || r->is_null()) return;
            // Read into a local because ReadRect can fail halfway. A bad rectangle is reported,
            // while the sprite keeps its path and draws the whole image.
            SpriteRect rect;
            if (ReadRect(*r, rect))
                sprite.rect = rect;
            else
                reader.Error("has a \"rect\" that is not [x, y, width, height]");
        },
        [](const Sprite& sprite, ojson& out, const WriteOptions&) {
            // A rectangle without a path is still written in the object form, so it is not lost;
            // the reader accepts the empty path.
            if (sprite.IsEmpty() && !sprite.rect) {
                out = nullptr;
            } else if (!sprite.rect) {
                out = sprite.path;
            } else {
                const SpriteRect& r = *sprite.rect;
                // The outer braces become an object, as each entry is a pair starting with a
                // string, and the four floats become an array. ordered_json keeps "path" ahead of
                // "rect".
                out = {{"path", sprite.path}, {"rect", {r.x, r.y, r.width, r.height}}};
            }
        });
}

}  // namespace engine
