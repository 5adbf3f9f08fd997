// Cloning object trees: copy objects and components inert, remap references that point into the
// source tree, then place and activate the copy.
#include "engine/content/Instantiate.h"

#include "engine/content/CallbackList.h"
#include "engine/content/ObjRefCodec.h"
#include "engine/content/detail/FieldCopy.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneRuntime.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

// Binary search by slot index, then a comparison of the whole id. With slots 3, 7 and 9 in the
// map, a search for 8 stops at 9 and gives null, and so does an id that shares a slot but differs
// otherwise. The entries must be sealed first.
Object* CloneMap::Find(ObjectId source) const {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), source.Index,
                               [](const auto& entry, uint32_t index) { return entry.first.Index < index; });
    return it != _entries.end() && it->first == source ? it->second : nullptr;
}

// Find relies on this order, so an Add after sealing calls for another Seal.
void CloneMap::Seal() {
    std::sort(_entries.begin(), _entries.end(),
              [](const auto& a, const auto& b) { return a.first.Index < b.first.Index; });
}

namespace {

/// The registered type of an object, cached by its type_info (hashing a pointer rather than
/// the mangled name, which is what the registry's own look-up costs).
const TypeInfo* CachedTypeOf(const Object& object) {
    // typeid on a reference gives the object's actual class, so a component held as Component is
    // still looked up as what it really is.
    static std::unordered_map<const std::type_info*, const TypeInfo*> cache;
    const std::type_info* key = &typeid(object);
    auto it = cache.find(key);
    if (it != cache.end() && it->second) return it->second;
    const TypeInfo* type = TypeRegistry::Instance().FindByType(*key);
    cache[key] = type;  // a miss is looked up again next time: the type may be registered later
    return type;
}

/// FindObjRefLeaf cached by the leaf's operations table, one per leaf type.
const ObjRefLeafInfo* CachedLeaf(const CustomLeafOps& ops) {
    // A leaf that is not an object reference stays null in the cache and is asked about again at
    // its next visit, as with CachedTypeOf.
    static std::unordered_map<const CustomLeafOps*, const ObjRefLeafInfo*> cache;
    auto [it, added] = cache.try_emplace(&ops, nullptr);
    if (added || !it->second) it->second = FindObjRefLeaf(*ops.Type);
    return it->second;
}

/// Points every object reference that names a source of the map at its copy.
class RefRemapper final : public RecursiveFieldVisitor {
public:
    // The ObjRef<Object> leaf is fetched once here because callback arguments hold their object in
    // that form and do not pass through Custom as a leaf of their own.
    explicit RefRemapper(const CloneMap& map)
        : _map(map), _objectLeaf(FindObjRefLeaf(typeid(ObjRef<Object>))) {}

    void Custom(const FieldKey&, void* value, const CustomLeafOps& ops) override {
        if (const ObjRefLeafInfo* leaf = CachedLeaf(ops)) {
            Remap(*leaf, value);
        } else if (*ops.Type == typeid(CallArg)) {
            // A callback's object argument is a reference inside a leaf.
            auto& arg = *static_cast<CallArg*>(value);
            if (arg.ArgKind == MethodArg::Kind::Object && _objectLeaf) Remap(*_objectLeaf, &arg.ObjectValue);
        }
    }

private:
    // A null reference, or one whose target is not in the map, is left untouched; that is how
    // references out of the tree survive cloning.
    void Remap(const ObjRefLeafInfo& leaf, void* ref) {
        ObjectId id = leaf.Id(ref);
        if (id.IsNull()) return;
        if (Object* copy = _map.Find(id)) leaf.Set(ref, copy);
    }

    const CloneMap& _map;
    const ObjRefLeafInfo* _objectLeaf;
};

// Copies one object, then its components, then its children, recording each pair in the map.
// References still point at the source when it returns; CloneInert remaps them once the whole tree
// exists.
GameObject* CloneObject(const GameObject& source, GameObject* parent, CloneMap& map,
                        std::vector<std::pair<const TypeInfo*, Component*>>& copies) {
    GameObject* copy = GameObject::CreateInert(source.Name());
    copy->SetTag(source.Tag());
    copy->SetLayer(source.Layer());
    if (!source.ActiveSelf()) copy->SetActive(false);
    const Transform& from = *source.GetTransform();
    Transform& to = *copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    // Attached before the children are cloned, so the copy grows from the root down. The root
    // itself has no parent here and is placed later.
    if (parent) SceneRuntime::AttachChild(copy, parent);
    map.Add(source.Id(), copy);

    // A component skipped in this loop never enters the map, so a copied reference to it keeps
    // naming the source's component.
    for (Component* component : source.Components()) {
        const TypeInfo* type = CachedTypeOf(*component);
        if (!type || !type->CanCreate()) {
            Log::Error(
                "Instantiate: '{}' has a {} that is not a registered component type; the copy goes without "
                "it",
                source.HierarchyPath(), component->TypeName());
            continue;
        }
        std::unique_ptr<Component> made = type->CreateAs<Component>();
        // The casts to void* give the address of the complete object, whatever base the pointer
        // had, and CopyFieldsFast needs exactly that.
        detail::CopyFieldsFast(*type, dynamic_cast<const void*>(component), dynamic_cast<void*>(made.get()));
        if (!component->Enabled()) made->SetEnabled(false);
        // Ownership passes to the copy here, so later steps use the returned pointer.
        Component* added = copy->AddComponent(std::move(made));
        map.Add(component->Id(), added);
        // The type is kept with the component so that the remapping pass can visit its fields
        // without another look-up.
        copies.emplace_back(type, added);
    }
    for (const Transform* child : from.Children()) CloneObject(*child->GetGameObject(), copy, map, copies);
    return copy;
}

}  // namespace

// Works in two passes because a reference can point forward: the root's first component may name a
// grandchild that has no copy until the recursion gets there. The map must be sealed between the
// passes, as the remapper searches it.
GameObject* CloneInert(const GameObject& original, CloneMap* mapOut) {
    CloneMap local;
    CloneMap& map = mapOut ? *mapOut : local;
    std::vector<std::pair<const TypeInfo*, Component*>> copies;
    copies.reserve(32);
    GameObject* copy = CloneObject(original, nullptr, map, copies);
    map.Seal();
    RefRemapper remapper(map);
    for (auto& [type, component] : copies) type->VisitFields(dynamic_cast<void*>(component), remapper);
    return copy;
}

namespace detail {

// Position and rotation go together: either both are given or both are null, since the rotation is
// read whenever there is a position. The name changes on the root alone; children keep theirs.
GameObject* PlaceCopy(GameObject* copy, const GameObject& original, const glm::vec3* position,
                      const glm::quat* rotation, Transform* parent, bool worldPositionStays) {
    copy->SetName(original.Name() + "(Clone)");
    const Transform& from = *original.GetTransform();
    Transform& to = *copy->GetTransform();
    // World values become local ones under the parent before anything wakes, so an Awake
    // already sees where it is.
    auto setWorld = [&](glm::vec3 p, glm::quat r) {
        if (parent) {
            p = parent->InverseTransformPoint(p);
            // Removes the parent's share of the rotation: for a parent turned 90 degrees about an
            // axis and a wanted 120 about the same axis, the local rotation is 30.
            r = Quat::Inverse(parent->Rotation()) * r;
        }
        to.SetLocalPosition(p);
        to.SetLocalRotation(r);
    };
    // There are three cases. A given position wins and leaves the scale as cloned; otherwise the
    // original's world values are kept for a root or when asked for; otherwise the cloned local
    // values already fit and nothing is set.
    if (position) {
        setWorld(*position, *rotation);
    } else if (!parent || worldPositionStays) {
        setWorld(from.Position(), from.Rotation());
        if (parent) {
            // The local scale is the world scale divided by the parent's, axis by axis: 6 under a
            // parent of 2 becomes 3. An axis where the parent's scale is zero cannot be divided
            // and keeps the world value.
            glm::vec3 world = from.LossyScale(), under = parent->LossyScale();
            for (int i = 0; i < 3; ++i)
                if (under[i] != 0.0f) world[i] /= under[i];
            to.SetLocalScale(world);
        }
    }
    // Under a parent that is still inert the copy is attached and stays inert too, so no Awake
    // runs from this call.
    if (parent && parent->GetGameObject()->IsInert()) {
        SceneRuntime::AttachChild(copy, parent->GetGameObject());
        return copy;
    }
    // The id is taken before activation because the pointer may be dangling once game code has
    // run.
    const ObjectId id = copy->Id();
    copy->ActivateInto(nullptr, parent);
    // Looked up again: an Awake may have destroyed the copy already.
    auto* live = static_cast<GameObject*>(ObjectTable::Instance().Get(id));
    if (live && live->IsInert()) {  // refused (the line is logged): nothing may be left behind
        Object::DestroyImmediate(live);
        return nullptr;
    }
    // Null here also when the copy was destroyed while waking, so callers must check the result.
    return live;
}

// Clones the component's whole object, children included, not the component alone.
GameObject* InstantiateOwner(const Component* component, ObjectId& copyId, const glm::vec3* position,
                             const glm::quat* rotation, Transform* parent, bool worldPositionStays) {
    if (!component || !component->GetGameObject()) {
        Log::Error("Instantiate: the original is gone");
        return nullptr;
    }
    CloneMap map;
    const GameObject& source = *component->GetGameObject();
    GameObject* copy = CloneInert(source, &map);
    // The map holds raw pointers, so the counterpart is turned into an id before PlaceCopy can
    // wake and destroy things. If the component was left out of the clone, the id is empty.
    Object* counterpart = map.Find(component->Id());
    copyId = counterpart ? counterpart->Id() : ObjectId{};
    return PlaceCopy(copy, source, position, rotation, parent, worldPositionStays);
}

}  // namespace detail

// The clone is made before the placement starts, and the addresses of the by-value parameters stay
// valid for the whole call.
GameObject* Instantiate(const GameObject* original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original is gone");
        return nullptr;
    }
    return detail::PlaceCopy(CloneInert(*original), *original, &position, &rotation, parent, false);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate: the original is gone");
        return nullptr;
    }
    // The two nulls tell PlaceCopy that no position was asked for, which leaves the choice to
    // parent and worldPositionStays.
    return detail::PlaceCopy(CloneInert(*original), *original, nullptr, nullptr, parent, worldPositionStays);
}

}  // namespace engine
