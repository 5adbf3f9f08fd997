/*
 * Creates scene objects, brings inert trees to life and finds objects by name, path or tag.
 * SceneRuntime does the creating, attaching and waking, while ObjectTable owns the components and
 * _components holds plain pointers in the order they were added. Links and flags are written
 * before RefreshActive or WakeComponent is called, since waking can run game code that looks at
 * this object.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"

#include <stdexcept>

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject* GameObject::Create(std::string name) {
    return SceneRuntime::NewObject(std::move(name), SceneRuntime::DefaultScene());
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    return SceneRuntime::NewObject(std::move(name), scene ? scene : SceneRuntime::DefaultScene());
}

// The null scene is what makes the object inert, as IsInert tests just that; the Create overloads
// put the default scene in its place.
GameObject* GameObject::CreateInert(std::string name) {
    return SceneRuntime::NewObject(std::move(name), nullptr);
}

void GameObject::ActivateInto(Scene* scene, Transform* parent) {
    if (!IsInert() || _transform._parent) {
        Log::Error("ActivateInto: '{}' is not an inert root", _name);
        return;
    }
    if (parent) {
        GameObject* p = parent->GetGameObject();
        if (p->IsInert() || p->_destroying) {
            Log::Error("ActivateInto: the parent '{}' of '{}' is not live", p->_name, _name);
            return;
        }
        SceneRuntime::AttachChild(this, p);
    } else {
        SceneRuntime::AttachRoot(this, scene ? scene : SceneRuntime::DefaultScene());
    }
    // Comes last, so that components wake with their scene and parent already set.
    SceneRuntime::RefreshActive(this);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    std::string_view path = nameOrPath;
    if (isPath && path.front() == '/') path.remove_prefix(1);
    SceneRuntime::ForEachObject(false, [&](GameObject& o) {
        if (isPath) {
            if (o.ParentObject()) return true;  // paths start at a root
            const size_t slash = path.find('/');
            if (o._name != path.substr(0, slash)) return true;
            // For "a/b/c" the root must be named "a" and Transform::Find gets "b/c". A target that
            // is inactive in hierarchy is passed over and the walk goes on to the next root.
            Transform* t = o._transform.Find(path.substr(slash + 1));
            if (t && t->GetGameObject()->_activeInHierarchy) found = t->GetGameObject();
        } else if (o._name == nameOrPath) {
            found = &o;
        }
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    SceneRuntime::ForEachObject(false, [&](GameObject& o) {
        if (o._tag == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    SceneRuntime::ForEachObject(false, [&](GameObject& o) {
        if (o._tag == tag) out.push_back(&o);
        return true;
    });
    return out;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject '{}': layer {} is out of range 0-31", _name, layer);
        return;
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    // Compares the object's own flag, not its state in the hierarchy, so a change made under an
    // inactive parent is still stored.
    if (_activeSelf == active) return;
    _activeSelf = active;
    SceneRuntime::RefreshActive(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("GameObject::AddComponent: null component");
    if (component->_gameObject)
        throw std::logic_error("GameObject::AddComponent: the component already has an object");
    if (_destroying) {
        Log::Error("GameObject '{}': a component cannot be added while it is being destroyed", _name);
        return nullptr;
    }
    // Ownership passes to the table here. When a check above refuses, the unique_ptr still holds
    // the component and deletes it.
    Component* c = ObjectTable::Instance().Add(std::move(component));
    c->_gameObject = this;
    c->_order = SceneRuntime::NextCreationOrder();
    _components.push_back(c);
    // Waking may run game code that destroys the component, so its id is looked up again
    // afterwards and the caller gets null instead of a dangling pointer.
    const ObjectId id = c->Id();
    if (_activeInHierarchy) SceneRuntime::WakeComponent(c);
    return static_cast<Component*>(ObjectTable::Instance().Get(id));
}

// False from `visit` ends the whole walk, while an inactive object only prunes its own subtree and
// lets its siblings go on. `visit` must not add or remove children, as the loop iterates the live
// list.
bool GameObject::VisitSubtreeImpl(bool includeInactive,
                                  const std::function<bool(const GameObject&)>& visit) const {
    if (!includeInactive && !_activeInHierarchy) return true;
    if (!visit(*this)) return false;
    for (Transform* child : _transform._children)
        if (!child->_gameObject->VisitSubtreeImpl(includeInactive, visit)) return false;
    return true;
}

GameObject* GameObject::ParentObject() const {
    return _transform._parent ? _transform._parent->_gameObject : nullptr;
}

std::string GameObject::HierarchyPath() const {
    std::string path = _name;
    // Names are put in front while climbing: "c", then "b/c", then "a/b/c".
    for (const GameObject* p = ParentObject(); p; p = p->ParentObject()) path = p->_name + "/" + path;
    return path;
}

}  // namespace engine
