#pragma once
/// A scene object: name, tag, layer, own active flag, a transform and an ordered list of
/// components. The engine owns it (ObjectTable); game code keeps ObjRef handles across frames.
/// An object is live when it belongs to a scene (or the kept objects), or inert when it belongs to
/// none: an inert tree is built without waking anything (object templates) and woken later by
/// ActivateInto. Objects of a scene still being built are live but not active until it finishes.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    /// A new active object, a root of the active scene (of the kept objects while start-up hooks
    /// run or when no scene is loaded).
    static GameObject* Create(std::string name = "GameObject");
    /// A new active root of `scene` (the active one when null).
    static GameObject* Create(std::string name, Scene* scene);
    /// A new inert object: in no scene, never active in hierarchy, its components never called.
    static GameObject* CreateInert(std::string name = "GameObject");
    /// Attaches this inert root (with its tree) to `scene` (the active one when null), or under
    /// `parent` (then in the parent's scene), keeping its local values; then wakes the tree in
    /// hierarchy order. Refused with an error line when this is not an inert root.
    void ActivateInto(Scene* scene, Transform* parent = nullptr);

    /// The first active object with this name, or at this path from a root ("a/b").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    /// 0..31; anything else is refused with an error line.
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Wakes (Awake/OnEnable, parent first) or disables (OnDisable) the subtree when its
    /// active-in-hierarchy state changes.
    void SetActive(bool active);

    /// The scene it belongs to (the kept objects' scene for kept objects); null while inert.
    Scene* GetScene() const { return _scene; }
    bool IsInert() const { return _scene == nullptr; }
    Transform* GetTransform() { return &_transform; }
    const Transform* GetTransform() const { return &_transform; }
    /// Increases with every object made: the kept objects' order.
    uint64_t CreationOrder() const { return _order; }

    /// Adds a component constructed with `args`; it wakes at once if this object is active in
    /// hierarchy. Null (with an error line) while the object is being destroyed.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from engine::Component");
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }
    /// Adds a component made elsewhere (the type registry's factories).
    Component* AddComponent(std::unique_ptr<Component> component);

    const std::vector<Component*>& Components() const { return _components; }
    size_t ComponentCount() const { return _components.size(); }

    /// First component in order that is (or derives from, or implements) T.
    template <class T>
    T* GetComponent() const {
        for (Component* c : _components)
            if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    /// Self first, then children depth-first; only active objects unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& o) { return !(found = o.GetComponent<T>()); });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            o.AppendComponents(out);
            return true;
        });
        return out;
    }
    /// Self, then each parent up to the root; only active objects unless `includeInactive`.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->ParentObject())
            if (includeInactive || o->_activeInHierarchy)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* o = this; o; o = o->ParentObject())
            if (includeInactive || o->_activeInHierarchy) o->AppendComponents(out);
        return out;
    }

    /// The path of names from the root ("root/child/this").
    std::string HierarchyPath() const;
    GameObject* ParentObject() const;

private:
    friend class SceneRuntime;
    friend class SceneManager;
    friend class Transform;
    explicit GameObject(std::string name);

    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (Component* c : _components)
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    template <class F>
    void VisitSubtree(bool includeInactive, F&& visit) const {
        VisitSubtreeImpl(includeInactive, std::function<bool(const GameObject&)>(std::forward<F>(visit)));
    }
    bool VisitSubtreeImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    Scene* _scene = nullptr;
    uint64_t _order = 0;
    Transform _transform{this};
    std::vector<Component*> _components;
};

// ---- templates declared earlier ----

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachComponentInScenes(includeInactive, [&](Component* c) {
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachComponentInScenes(includeInactive, [&](Component* c) { return !(found = dynamic_cast<T*>(c)); });
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject ? _gameObject->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine
