/*
 * Turns a live object tree into JSON text in three passes: the tree is flattened parents first,
 * the components' fields are visited to learn which objects they reference, and the objects are
 * then written recursively. Ids are handed out before the last pass, because a reference may be
 * written ahead of the object it points at. The id table travels with the write options to the
 * code that writes fields. Objects that came from a template are written out in full, without a
 * "$template" tag.
 */
#include "engine/content/ObjectWriter.h"

#include "engine/content/CallbackList.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/ObjRefCodec.h"
#include "engine/reflect/Json.h"
#include "engine/scene/Math.h"

#include <set>

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;

/// Collects the objects that references in the visited fields point at.
class ReferencedObjects final : public RecursiveFieldVisitor {
public:
    // Generation takes part in the order, so two objects that used the same table slot at
    // different times stay distinct.
    std::set<ObjectId, bool (*)(ObjectId, ObjectId)> Ids{[](ObjectId a, ObjectId b) {
        return a.Index != b.Index ? a.Index < b.Index : a.Generation < b.Generation;
    }};

    void Custom(const FieldKey&, void* value, const CustomLeafOps& ops) override {
        if (const ObjRefLeafInfo* leaf = FindObjRefLeaf(*ops.Type)) {
            Add(leaf->Id(value));
        } else if (*ops.Type == typeid(CallArg)) {
            // A callback argument is a leaf of its own kind, so a reference held inside it has to
            // be picked out here; arguments of other kinds hold none.
            auto& arg = *static_cast<CallArg*>(value);
            if (arg.ArgKind == MethodArg::Kind::Object) Add(arg.ObjectValue.Id());
        }
    }

private:
    // Only game objects carry ids in the format, so a reference to a component counts for the
    // object that owns it. An id that leads to no object adds nothing.
    void Add(ObjectId id) {
        Object* target = ObjectTable::Instance().Get(id);
        auto* component = dynamic_cast<Component*>(target);
        GameObject* object = component ? component->GetGameObject() : dynamic_cast<GameObject*>(target);
        if (object) Ids.insert(object->Id());
    }
};

void Collect(const GameObject& o, std::vector<const GameObject*>& out) {
    out.push_back(&o);
    for (const Transform* child : o.GetTransform()->Children()) Collect(*child->GetGameObject(), out);
}

ojson Vec(glm::vec3 v) {
    return ojson::array({ShortestFloat(v.x), ShortestFloat(v.y), ShortestFloat(v.z)});
}

ojson WriteObject(const GameObject& o, const ObjectIdTable& ids, const WriteOptions& options) {
    ojson out = ojson::object();
    if (auto it = ids.Ids.find(o.Id()); it != ids.Ids.end()) out["id"] = it->second;
    out["name"] = o.Name();
    if (o.Tag() != "Untagged") out["tag"] = o.Tag();
    if (o.Layer() != 0) out["layer"] = o.Layer();
    if (!o.ActiveSelf()) out["active"] = false;
    const Transform& t = *o.GetTransform();
    if (t.LocalPosition() != glm::vec3(0.0f)) out["position"] = Vec(t.LocalPosition());
    // A small angle counts as no turn, which keeps rounding noise in the quaternion out of the
    // file.
    if (Quat::Angle(t.LocalRotation(), Quat::Identity()) > 1e-4f) {
        glm::quat q = t.LocalRotation();
        out["rotation"] = {{"x", ShortestFloat(q.x)},
                           {"y", ShortestFloat(q.y)},
                           {"z", ShortestFloat(q.z)},
                           {"w", ShortestFloat(q.w)}};  // exact, unlike Euler degrees
    }
    if (t.LocalScale() != glm::vec3(1.0f)) out["scale"] = Vec(t.LocalScale());
    if (o.ComponentCount()) {
        ojson components = ojson::array();
        for (const Component* c : o.Components()) {
            ojson entry;
            if (const TypeInfo* type = TypeOf(*c)) {
                entry = ToJson(*type, dynamic_cast<const void*>(c), options);
            } else {
                entry = ojson::object();
                // The type name alone records that the component was there, since without a
                // TypeInfo its fields cannot be listed.
                entry["$type"] = c->TypeName();
            }
            if (!c->Enabled()) entry["enabled"] = false;
            components.push_back(std::move(entry));
        }
        out["components"] = std::move(components);
    }
    if (t.ChildCount()) {
        ojson children = ojson::array();
        for (const Transform* child : t.Children())
            children.push_back(WriteObject(*child->GetGameObject(), ids, options));
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace

std::string WriteObjectTree(const GameObject& root, int indent) {
    std::vector<const GameObject*> objects;
    Collect(root, objects);
    ReferencedObjects referenced;
    for (const GameObject* o : objects)
        for (Component* c : o->Components())
            if (const TypeInfo* type = TypeOf(*c)) type->VisitFields(dynamic_cast<void*>(c), referenced);

    // Ids are the objects' names, numbered where names repeat.
    ObjectIdTable ids;
    std::set<std::string> taken;
    for (const GameObject* o : objects) {
        // Objects outside the tree may be in the referenced set too, but this loop covers only the
        // tree, so they get no id.
        if (!referenced.Ids.count(o->Id())) continue;
        std::string id = o->Name();
        // Three referenced objects named "Enemy" become "Enemy", "Enemy#2" and "Enemy#3". If an id
        // such as "Enemy#2" is already taken, the count simply moves on.
        for (int n = 2; !taken.insert(id).second; ++n) id = o->Name() + "#" + std::to_string(n);
        ids.Ids[o->Id()] = id;
    }
    WriteOptions options;
    options.WriteType = true;
    options.User = &ids;
    return WriteObject(root, ids, options).dump(indent);
}

}  // namespace engine
