// The object format of scene and template files (see content/README.md).
#include "engine/content/detail/ObjectFile.h"

#include "engine/content/Content.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentPath.h"
#include "engine/content/Instantiate.h"
#include "engine/content/LayerMask.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/detail/JsonPath.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneRuntime.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::detail {
namespace {

using json = nlohmann::json;

// An empty path stands for the root object, whose fields are named without a leading dot.
// Index("children[0]", "components", 2) gives "children[0].components[2]".
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
std::string Index(const std::string& path, const char* key, std::size_t i) {
    return Join(path, key) + "[" + std::to_string(i) + "]";
}

/// A number that a float holds (a larger double would turn into an infinity).
bool IsNumber(const json& j) {
    return j.is_number() && std::fabs(j.get<double>()) <= FLT_MAX;
}

/// [x, y, z] or {"x", "y", "z"} (missing parts keep their value).
bool ReadVec3(const json& j, glm::vec3& out) {
    // Parts are gathered in a copy, so a bad third part does not leave the caller with two changed
    // ones. With out at (1, 5, 3), {"y": 2} gives (1, 2, 3).
    glm::vec3 v = out;
    if (j.is_array()) {
        if (j.size() != 3) return false;
        for (int i = 0; i < 3; ++i) {
            if (!IsNumber(j[i])) return false;
            v[i] = j[i].get<float>();
        }
    } else if (j.is_object()) {
        const char* names[3] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!IsNumber(*it)) return false;
            v[i] = it->get<float>();
        }
    } else {
        return false;
    }
    out = v;
    return true;
}

/// [x, y, z] Euler degrees, {"x", "y", "z"} Euler degrees, or a quaternion [x, y, z, w] or
/// {"x", "y", "z", "w"}.
bool ReadRotation(const json& j, glm::quat& out) {
    bool quaternion = (j.is_array() && j.size() == 4) || (j.is_object() && j.contains("w"));
    if (!quaternion) {
        // Euler angles start from zero and not from the current rotation, so {"y": 90} means
        // exactly (0, 90, 0).
        glm::vec3 euler(0.0f);
        if (!ReadVec3(j, euler)) return false;
        out = Quat::Euler(euler);
        return true;
    }
    // The identity fills the parts that an object form leaves out; an array gets here only with
    // all four.
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const char* names[4] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i) {
        const json* part = nullptr;
        if (j.is_array()) {
            part = &j[i];
        } else if (auto it = j.find(names[i]); it != j.end()) {
            part = &*it;
        }
        if (!part) continue;
        if (!IsNumber(*part)) return false;
        q[i] = part->get<float>();
    }
    // The glm constructor takes w first, while the file format and q keep it last.
    glm::quat rotation(q[3], q[0], q[1], q[2]);
    // Parts near the float limit would square into an infinity: scale them down first.
    if (!std::isfinite(glm::dot(rotation, rotation))) {
        // After the division no part is larger than 1, so the squared length is at most 4. A part
        // of 1e30 would otherwise square to 1e60, far past what a float holds.
        float largest = 0.0f;
        for (float part : q) largest = std::max(largest, std::fabs(part));
        rotation = rotation / largest;
    }
    // A quaternion shorter than about 1e-6 has no usable direction, and normalizing zero would
    // divide by zero. The caller's rotation stays as it was.
    if (glm::dot(rotation, rotation) < 1e-12f) return false;
    out = glm::normalize(rotation);
    return true;
}

}  // namespace

void ObjectFileReader::Problem(const std::string& path, std::string_view field, std::string_view text) {
    Log::Error(FieldMessage(Where(_file, path), field, text));
}

// Ids are entered while objects are built, so a look-up sees the whole tree only once Build has
// returned.
GameObject* ObjectFileReader::FindById(std::string_view id) const {
    auto it = _ids.find(std::string(id));
    return it == _ids.end() ? nullptr : it->second.Get();
}

// Makes the objects and components but leaves component fields unread; the caller runs ReadFields
// afterwards. That gap lets FindTemplate cache the root first. A null result means that nothing of
// this tree remains, while pending components and ids from earlier calls are kept.
GameObject* ObjectFileReader::Build(const json& j, const std::string& path) {
    _tooDeep = false;
    _deepest = _base;
    _root = nullptr;
    const std::size_t pendingBefore = _pending.size();
    GameObject* root = nullptr;
    try {
        // The root sits one level below the base: level 1 for a file read on its own, level 4 for
        // a template placed by an object at level 3.
        root = BuildObject(j, nullptr, path, _base + 1);
    } catch (const json::exception& e) {
        Problem(path, "", std::string("cannot be read: ") + e.what() + "; refused");
        Discard(pendingBefore);
        return nullptr;
    }
    // A null root without the flag was refused before any object was made, and its problem is
    // already logged, so there is nothing to discard.
    if (!_tooDeep) return root;
    // Only the outermost tree knows the whole chain; the trees placed in it stay silent.
    if (_base == 0)
        Problem(path, "",
                fmt::format("nests objects and templates more than {} levels deep; refused",
                            ContentLimits::MaxObjectDepth));
    Discard(pendingBefore);
    return nullptr;
}

// The order matters. Pending entries point at components of the tree and must go before it is
// destroyed, and the ids can be swept only afterwards, when their references have turned null.
// Freed ids can then be used by a later Build. _root is null when the failure came before the
// first object.
void ObjectFileReader::Discard(std::size_t pendingBefore) {
    _pending.resize(pendingBefore);
    if (GameObject* root = _root) Object::DestroyImmediate(root);
    _root = nullptr;
    std::erase_if(_ids, [](const auto& id) { return !id.second; });
}

// Makes one object and, through AddChildren, everything below it. Null for a malformed child
// merely leaves that child out and its siblings go on; only _tooDeep condemns the whole tree.
GameObject* ObjectFileReader::BuildObject(const json& j, GameObject* parent, const std::string& path,
                                          int level) {
    if (_tooDeep) return nullptr;
    if (level > ContentLimits::MaxObjectDepth) {
        _tooDeep = true;
        return nullptr;
    }
    _deepest = std::max(_deepest, level);
    if (!j.is_object()) {
        Problem(path, "", "expects an object");
        return nullptr;
    }
    GameObject* o = nullptr;
    if (j.contains("$template")) {
        o = PlaceTemplate(j, path, level);
        if (!o) return nullptr;
    } else {
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                Problem(path, "name", "expects a string");
        }
        o = GameObject::CreateInert(std::move(name));
    }
    // Linking comes before the fields, components and children are read. From here on the object
    // can be reached from _root, so Discard also destroys it when a later step throws or goes too
    // deep.
    if (parent)
        SceneRuntime::AttachChild(o, parent);
    else
        _root = o;
    // On a copied template these steps work on top of what it brought along: fields given here
    // replace the template's, while components and children are added to its own.
    ApplyObjectFields(*o, j, path);
    AddComponents(*o, j, path);
    AddChildren(*o, j, path, level);
    return o;
}

// The template's tree hangs one level below the object that places it, so that a chain of
// templates each placing the next nests as deep as it is long.
GameObject* ObjectFileReader::PlaceTemplate(const json& j, const std::string& path, int level) {
    const json& tag = j["$template"];
    if (!tag.is_string()) {
        Problem(path, "$template", "expects a template path");
        return nullptr;
    }
    const std::string& named = tag.get_ref<const std::string&>();
    if (std::string problem = ContentPathProblem(named); !problem.empty()) {
        Problem(path, "$template", "names \"" + named + "\", which " + problem);
        return nullptr;
    }
    std::string templatePath = Content::NormalizePath(named);
    // The level goes along because a template that is fine on its own may not fit here. Placed at
    // level 3 with height 2, it takes up levels 4 and 5.
    TemplateLookupResult found = FindTemplate(templatePath, level);
    if (found.Status == TemplateLookup::Missing) {
        Problem(path, "$template", "references missing template \"" + templatePath + "\"");
        return nullptr;
    }
    if (found.Status == TemplateLookup::Broken) return nullptr;  // that file's problem is logged
    if (found.Status == TemplateLookup::TooDeep) {
        // Raising the flag refuses the enclosing tree as a whole instead of silently dropping this
        // one object.
        _tooDeep = true;
        return nullptr;
    }
    _deepest = std::max(_deepest, level + found.Height);
    // The cached tree serves every later placement, so the name and the other overrides go to a
    // copy.
    GameObject* copy = CloneInert(*found.Root);
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            copy->SetName(it->get<std::string>());
        else
            Problem(path, "name", "expects a string");
    }
    return copy;
}

// Each field is checked by itself. A wrong one is logged and leaves the object's present value,
// which for a placed template is the template's, and the remaining fields are still applied.
void ObjectFileReader::ApplyObjectFields(GameObject& o, const json& j, const std::string& path) {
    if (auto it = j.find("id"); it != j.end()) {
        if (!it->is_string()) {
            Problem(path, "id", "expects a string");
        } else {
            // try_emplace leaves an existing entry alone, so references to a repeated id lead to
            // the object that was built first.
            auto [at, added] = _ids.try_emplace(it->get<std::string>(), ObjRef<GameObject>(&o));
            if (!added)
                Problem(path, "id", "repeats the id \"" + at->first + "\"; the first object keeps it");
        }
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            o.SetTag(it->get<std::string>());
        else
            Problem(path, "tag", "expects a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = -1;
        // The range is tested on 64 bits before narrowing, since 4294967297 cut down to an int
        // could pass as layer 1. An unsigned value too large for int64 turns negative here and is
        // refused too.
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() < 32)
            layer = it->get<int>();
        else if (it->is_string())
            layer = LayerMask::NameToLayer(it->get_ref<const std::string&>());
        if (layer >= 0)
            o.SetLayer(layer);
        else
            Problem(path, "layer", "expects a layer number 0-31 or a layer name");
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            o.SetActive(it->get<bool>());
        else
            Problem(path, "active", "expects true or false");
    }
    Transform& t = *o.GetTransform();
    if (auto it = j.find("position"); it != j.end()) {
        // ReadVec3 starts from the current position, so {"x": 1} on a template copy moves it along
        // x only.
        glm::vec3 p = t.LocalPosition();
        if (ReadVec3(*it, p))
            t.SetLocalPosition(p);
        else
            Problem(path, "position", "expects [x, y, z]");
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        glm::quat r = t.LocalRotation();
        if (ReadRotation(*it, r))
            t.SetLocalRotation(r);
        else
            Problem(path, "rotation",
                    "expects Euler degrees [x, y, z] or a quaternion {\"x\", \"y\", \"z\", \"w\"}");
    }
    if (auto it = j.find("scale"); it != j.end()) {
        glm::vec3 s = t.LocalScale();
        // A single number scales evenly: 2 gives (2, 2, 2).
        if (IsNumber(*it)) {
            t.SetLocalScale(glm::vec3(it->get<float>()));
        } else if (ReadVec3(*it, s)) {
            t.SetLocalScale(s);
        } else {
            Problem(path, "scale", "expects [x, y, z] or a number");
        }
    }
}

void ObjectFileReader::AddComponents(GameObject& o, const json& j, const std::string& path) {
    auto list = j.find("components");
    if (list == j.end()) return;
    if (!list->is_array()) return Problem(path, "components", "expects an array");
    const TypeInfo* componentType = TypeRegistry::Instance().FindByType<Component>();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& c = (*list)[i];
        // The index counts refused entries as well, so paths in messages match positions in the
        // file.
        std::string cpath = Index(path, "components", i);
        auto tag = c.is_object() ? c.find("$type") : c.end();
        if (!c.is_object() || tag == c.end() || !tag->is_string()) {
            Problem(cpath, "", "needs \"$type\" naming a component type");
            continue;
        }
        const std::string& name = tag->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        if (!type) {
            Problem(cpath, "", "names unknown component type \"" + name + "\"");
            continue;
        }
        // The type must derive from Component before CreateAs may make it as one. If Component
        // itself is not registered, every entry is refused.
        if (!componentType || !type->IsDerivedFrom(*componentType) || !type->CanCreate()) {
            Problem(cpath, "", "names type \"" + name + "\", which is not a component that can be made");
            continue;
        }
        std::unique_ptr<Component> made = type->CreateAs<Component>();
        if (auto enabled = c.find("enabled"); enabled != c.end()) {
            if (enabled->is_boolean())
                made->SetEnabled(enabled->get<bool>());
            else
                Problem(cpath, "enabled", "expects true or false");
        }
        Component* added = o.AddComponent(std::move(made));
        // The entry keeps a pointer into the caller's JSON, not a copy. That JSON must therefore
        // stay alive and unchanged until ReadFields has run, as it does in FindTemplate.
        if (added) _pending.push_back({added, type, &c, std::move(cpath)});
    }
}

void ObjectFileReader::AddChildren(GameObject& o, const json& j, const std::string& path, int level) {
    auto list = j.find("children");
    if (list == j.end()) return;
    if (!list->is_array()) return Problem(path, "children", "expects an array");
    // Stops at the first child that goes too deep, because the whole tree will be discarded
    // anyway.
    for (std::size_t i = 0; i < list->size() && !_tooDeep; ++i)
        BuildObject((*list)[i], &o, Index(path, "children", i), level + 1);
}

// Runs as a second pass so that a field can refer to an object that comes later in the file: by
// now every object exists and its id is known.
void ObjectFileReader::ReadFields() {
    for (const Pending& p : _pending) {
        ReadContext ctx{Where(_file, p.Path), static_cast<IObjectResolver*>(this)};
        try {
            // Casting to void* yields the start of the complete object, which is what p.Type
            // describes. A Component pointer may point elsewhere inside it when a class has
            // several bases.
            ReadJsonValue(*p.Json, *p.Type, dynamic_cast<void*>(p.Made), ctx);
        } catch (const json::exception& e) {
            // The fields read before it keep their values; the other components are read as usual.
            ++ctx.Errors;
            Log::Error("{}: cannot be read further: {}", ctx.File, e.what());
        }
    }
    // Drops the pointers into the JSON, which the caller is free to release after this.
    _pending.clear();
}

}  // namespace engine::detail
