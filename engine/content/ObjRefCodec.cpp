// Reading, writing and the leaf table of ObjRef fields.
#include "engine/content/ObjRefCodec.h"

#include "engine/content/Content.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentPath.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/reflect/CustomLeaf.h"
#include "engine/reflect/Reflect.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <typeindex>

namespace engine {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Keyed by the type of the whole reference, ObjRef<T>, not by T.
std::unordered_map<std::type_index, ObjRefLeafInfo>& Leaves() {
    static std::unordered_map<std::type_index, ObjRefLeafInfo> leaves;
    return leaves;
}

// Gives the registered type name if there is one, then the component's own name for itself.
// Anything else is called "GameObject".
std::string RegisteredName(const Object& object) {
    if (const TypeInfo* type = TypeOf(object)) return type->Name();
    if (auto* component = dynamic_cast<const Component*>(&object)) return component->TypeName();
    return "GameObject";
}

/// The first component of `object` whose registered type is `type` or derives from it.
Component* FindComponentOfType(const GameObject& object, const TypeInfo& type) {
    // Components of unregistered types are passed over, as they have no type information to
    // compare.
    for (Component* c : object.Components()) {
        const TypeInfo* t = TypeOf(*c);
        if (t && t->IsDerivedFrom(type)) return c;
    }
    return nullptr;
}

constexpr const char* kExpected = "expects {\"$obj\": id}, {\"$template\": path} or null";

// Works in three steps: find the game object that "$obj" or "$template" names, choose the target
// on it, then check that the reference can hold that target. When both keys are present, "$obj"
// wins and "$template" is not looked at.
void ReadObjRef(const ObjRefLeafInfo& info, const json& j, void* ref, CustomLeafReader& reader) {
    // Emptied up front, so every early return below leaves an empty reference, not a stale one.
    info.Set(ref, nullptr);
    if (j.is_null()) return;
    if (!j.is_object()) return reader.Error(kExpected);
    auto obj = j.find("$obj");
    auto tmpl = j.find("$template");
    GameObject* object = nullptr;
    std::string named;
    if (obj != j.end()) {
        if (!obj->is_string()) return reader.Error("has an \"$obj\" that is not a string");
        const std::string& id = obj->get_ref<const std::string&>();
        // User is an untyped pointer and this cast is unchecked, so whoever reads ObjRef fields
        // must put an IObjectResolver there or leave it null.
        auto* resolver = static_cast<const IObjectResolver*>(reader.Context().User);
        if (!resolver)
            return reader.Error("references object \"" + id + "\" outside a scene or template file");
        object = resolver->FindById(id);
        if (!object) return reader.Error("references unknown object \"" + id + "\"");
        named = "object \"" + id + "\"";
    } else if (tmpl != j.end()) {
        if (!tmpl->is_string()) return reader.Error("has a \"$template\" that is not a string");
        const std::string& raw = tmpl->get_ref<const std::string&>();
        // The path is checked as written, before it is normalised, so the message quotes what the
        // content says.
        if (std::string problem = ContentPathProblem(raw); !problem.empty())
            return reader.Error("names \"" + raw + "\", which " + problem);
        std::string path = Content::NormalizePath(raw);
        detail::TemplateLookupResult found = detail::FindTemplate(path);
        if (found.Status == detail::TemplateLookup::Missing)
            return reader.Error("references missing template \"" + path + "\"");
        if (found.Status == detail::TemplateLookup::Broken) return;  // that file's problem is logged
        if (found.Status == detail::TemplateLookup::TooDeep)
            return reader.Error(
                fmt::format("references template \"{}\" inside more than {} content files "
                            "being read; left empty",
                            path, ContentLimits::MaxNestedFiles));
        object = found.Root;
        named = "template \"" + path + "\"";
    } else {
        return reader.Error(kExpected);
    }

    Object* target = nullptr;
    auto comp = j.find("$comp");
    if (comp != j.end()) {
        if (!comp->is_string()) return reader.Error("has a \"$comp\" that is not a string");
        const std::string& name = comp->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        const TypeInfo* component = TypeRegistry::Instance().FindByType<Component>();
        // A registered type that is not a component is refused with the same message as an unknown
        // name. Component itself must be registered, or every "$comp" fails here.
        if (!type || !component || !type->IsDerivedFrom(*component))
            return reader.Error("names unknown component type \"" + name + "\"");
        target = FindComponentOfType(*object, *type);
        if (!target) return reader.Error("references " + named + ", which has no " + name);
    } else {
        // Without "$comp" the field's own type decides: the object itself for Object, GameObject
        // and Transform references, otherwise its first component of the target type.
        target = info.Pick(*object);
        if (!target) return reader.Error("references " + named + ", which has no " + info.TargetName);
    }
    // "$comp" may name any component type, so the target need not suit this field: an ObjRef<Door>
    // whose "$comp" finds some unrelated component stops here. The check must come before Set,
    // which for Transform references casts to GameObject without testing.
    if (!info.Fits(target))
        return reader.Error("references a " + RegisteredName(*target) + " on " + named + ", not a " +
                            info.TargetName);
    info.Set(ref, target);
}

// Turns the held id back into an object and writes the form ReadObjRef takes. An id that no longer
// leads to a game object, directly or through its component, is written as null.
void WriteObjRef(const ObjRefLeafInfo& info, const void* ref, ojson& out, const WriteOptions& options) {
    Object* target = ObjectTable::Instance().Get(info.Id(ref));
    auto* component = dynamic_cast<Component*>(target);
    GameObject* object = component ? component->GetGameObject() : dynamic_cast<GameObject*>(target);
    if (!object) {
        out = nullptr;
        return;
    }
    out = ojson::object();
    const auto* table = static_cast<const ObjectIdTable*>(options.User);
    // Stays null when no table was passed or the object is not in it; the hierarchy path is
    // written then.
    const std::string* id = nullptr;
    if (table) {
        auto it = table->Ids.find(object->Id());
        if (it != table->Ids.end()) id = &it->second;
    }
    // The template path takes precedence, even over an id found in the table.
    if (const std::string* path = detail::TemplatePathOf(object->Id()))
        out["$template"] = *path;
    else
        out["$obj"] = id ? *id : object->HierarchyPath();
    // Written for every component target, so the reader looks for this registered type and not
    // just the field's own type.
    if (component) out["$comp"] = RegisteredName(*component);
}

}  // namespace

// The pointer leads into the table, so registering the same leaf type again changes what it shows.
const ObjRefLeafInfo* FindObjRefLeaf(const std::type_info& leafType) {
    auto it = Leaves().find(leafType);
    return it == Leaves().end() ? nullptr : &it->second;
}

namespace detail {

// Registering a type again overwrites the entry in place, so codecs made earlier see the new info
// through their pointer. They capture the stored entry because `info` ends with this call.
void RegisterObjRefLeaf(const std::type_info& leafType, ObjRefLeafInfo info) {
    auto& stored = Leaves().insert_or_assign(std::type_index(leafType), std::move(info)).first->second;
    const ObjRefLeafInfo* leaf = &stored;  // map nodes stay put
    RegisterCustomLeafCodec(leafType,
                            CustomLeafCodec{"ObjRef<" + leaf->TargetName + ">",
                                            [leaf](const json& j, void* ref, CustomLeafReader& reader) {
                                                ReadObjRef(*leaf, j, ref, reader);
                                            },
                                            [leaf](const void* ref, ojson& out, const WriteOptions& options) {
                                                WriteObjRef(*leaf, ref, out, options);
                                            }});
}

}  // namespace detail
}  // namespace engine
