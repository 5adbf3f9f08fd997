/*
 * Runs the life of objects and components: places them in scenes and under parents, wakes, starts
 * and updates them, and destroys them. RefreshActive turns a change of activity into waking or
 * disabling a subtree; an enabled component waits in the start queue and joins the phase lists
 * once its Start was called. Callbacks may destroy nearly anything, so the wake, disable and start
 * passes hold ObjectIds and resolve them again after a call. Destroys asked for later wait in
 * queues that RunDeferredDestroys empties.
 */
#include "engine/scene/SceneRuntime.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace engine {
namespace {

// Frame is the frame of the request, which does not count towards the delay. The target is held by
// id, so it may die earlier by other means.
struct DelayedDestroy {
    ObjectId Id;
    double Remaining;
    int64_t Frame;
    bool Unscaled;
};

struct RuntimeState {
    PhaseList Fixed;
    PhaseList Update;
    PhaseList Late;
    std::vector<ObjectId> StartQueue;
    std::vector<ObjectId> DestroyQueue;
    std::vector<DelayedDestroy> Delayed;
    uint64_t NextOrder = 0;
    bool InStartupHooks = false;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

// The cast is unchecked: T must be the kind of thing the id was taken from. Null once that thing
// is gone.
template <class T>
T* Resolve(ObjectId id) {
    return static_cast<T*>(ObjectTable::Instance().Get(id));
}

// Lists parents before their children, depth-first: A with children B and C, where B has a child
// D, gives A, B, D, C. Read backwards, the list has children before parents, which the freeing in
// DestroyObjectNow relies on.
void CollectSubtree(GameObject* o, std::vector<ObjectId>& out) {
    out.push_back(o->Id());
    for (Transform* child : o->GetTransform()->Children()) CollectSubtree(child->GetGameObject(), out);
}

// A snapshot, because callbacks may add or remove components and so invalidate iterators into the
// object's own list.
std::vector<ObjectId> ComponentIds(const GameObject& o) {
    std::vector<ObjectId> ids;
    ids.reserve(o.Components().size());
    for (Component* c : o.Components()) ids.push_back(c->Id());
    return ids;
}

// Top bit of a phase key, set for components outside the kept scene, so kept ones run first
// whatever their age. A kept component of order 9 has key 9; a scene component of order 2 has key
// 2^63 + 2 and sorts after it.
constexpr uint64_t kSceneGroup = uint64_t(1) << 63;

}  // namespace

// ---- phase lists ----

void PhaseList::Insert(Entry e) {
    // Tombstones keep their Key, so the entries stay sorted and binary search works with dead ones
    // among them. With keys 3, 7 and 9, key 5 goes in before 7.
    auto it = std::lower_bound(_entries.begin(), _entries.end(), e.Key,
                               [](const Entry& a, uint64_t key) { return a.Key < key; });
    if (it != _entries.end() && it->Key == e.Key) {
        // The same component listed again after a removal: reuse its tombstone.
        if (!it->C) --_dead;
        it->C = e.C;
        return;
    }
    _entries.insert(it, e);
}

// A component added during a pass first runs in the next one. That includes one that is unlisted
// and listed again before its turn came.
void PhaseList::Add(Component* c, uint64_t key) {
    if (_running)
        _pending.push_back({key, c});
    else
        Insert({key, c});
}

// Clears the pointer instead of erasing, so that the index used by Run still points at the right
// entry when a callback removes something.
void PhaseList::Remove(Component* c, uint64_t key) {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), key,
                               [](const Entry& a, uint64_t k) { return a.Key < k; });
    if (it != _entries.end() && it->Key == key && it->C == c) {
        it->C = nullptr;
        ++_dead;
    }
    std::erase_if(_pending, [&](const Entry& e) { return e.C == c; });
    // Compacts only when the dead are many and over half: 40 dead of 70 entries qualify, 40 of 100
    // do not. Never during a pass, as erasing would shift entries under Run's index.
    if (!_running && _dead > 32 && _dead * 2 > _entries.size()) Compact();
}

void PhaseList::Compact() {
    if (_dead == 0) return;
    std::erase_if(_entries, [](const Entry& e) { return !e.C; });
    _dead = 0;
}

void PhaseList::Run(void (Component::*method)(), uint8_t unusedBit) {
    // Work for the end of the pass sits in a destructor, so it is also done when a callback
    // throws. `_running` is cleared and tombstones are dropped before the waiting additions are
    // merged in.
    struct Guard {
        PhaseList* List;
        ~Guard() {
            List->_running = false;
            List->Compact();
            std::vector<Entry> pending = std::move(List->_pending);
            List->_pending.clear();
            for (const Entry& e : pending) List->Insert(e);
        }
    };
    _running = true;
    Guard guard{this};
    // Additions wait in _pending, so the vector does not move during the pass.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Component* c = _entries[i].C;
        if (!c) continue;
        (c->*method)();
        // A component destroyed by its own call was unlisted (C cleared) before being freed.
        if (_entries[i].C == c && (c->_unusedPhases & unusedBit)) {
            // Drops a component whose `_unusedPhases` names this phase, so it costs nothing in
            // later passes. Its `_listed` bit is cleared too, or UnlistComponent would look for an
            // entry that is no longer there.
            _entries[i].C = nullptr;
            ++_dead;
            c->_listed &= static_cast<uint8_t>(~unusedBit);
        }
    }
}

void PhaseList::Clear() {
    _entries.clear();
    _pending.clear();
    _dead = 0;
}

// ---- creation and hierarchy ----

uint64_t SceneRuntime::NextCreationOrder() {
    // The first order is 1, and DestroyEverything does not reset the counter, so no two objects
    // share an order taken from here.
    return ++State().NextOrder;
}

void SceneRuntime::SetInStartupHooks(bool inHooks) {
    State().InStartupHooks = inHooks;
}

// Never null: with startup hooks running or no active scene, new objects go to the kept scene.
Scene* SceneRuntime::DefaultScene() {
    if (State().InStartupHooks) return SceneManager::KeptScene();
    Scene* active = SceneManager::GetActiveScene();
    return active ? active : SceneManager::KeptScene();
}

// With a null scene the object is left unattached and inactive. The order must be set before
// AttachRoot, which sorts kept roots by it.
GameObject* SceneRuntime::NewObject(std::string name, Scene* scene) {
    GameObject* o = ObjectTable::Instance().Add(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    o->_order = NextCreationOrder();
    if (scene) {
        AttachRoot(o, scene);
        RefreshActive(o);
    }
    return o;
}

// The object must not be in any root or child list yet, as nothing is removed here. In the kept
// scene, order 6 goes between roots of order 5 and 9; in others the object goes last. Callers must
// still refresh activity and, if the kept state changed, the phase keys.
void SceneRuntime::AttachRoot(GameObject* o, Scene* scene) {
    std::vector<GameObject*>& roots = scene->_roots;
    if (scene->_kept) {
        // Kept roots stay in creation order.
        auto it = std::upper_bound(roots.begin(), roots.end(), o->_order,
                                   [](uint64_t order, const GameObject* r) { return order < r->_order; });
        roots.insert(it, o);
    } else {
        roots.push_back(o);
    }
    SetSceneRecursive(o, scene);
}

void SceneRuntime::AttachChild(GameObject* o, GameObject* parent) {
    o->_transform._parent = &parent->_transform;
    parent->_transform._children.push_back(&o->_transform);
    SetSceneRecursive(o, parent->_scene);
}

// Leaves `_scene` as it was; Reparent uses it to put an object without a new parent among the
// roots of the same scene.
void SceneRuntime::Detach(GameObject* o) {
    Transform& t = o->_transform;
    if (t._parent) {
        std::erase(t._parent->_children, &t);
        t._parent = nullptr;
    } else if (o->_scene) {
        std::erase(o->_scene->_roots, o);
    }
}

void SceneRuntime::SetSceneRecursive(GameObject* o, Scene* scene) {
    o->_scene = scene;
    for (Transform* child : o->_transform._children) SetSceneRecursive(child->_gameObject, scene);
}

// Refused moves log an error and change nothing. Setting the parent it already has returns early,
// so the order among siblings stays too.
void SceneRuntime::Reparent(GameObject* o, GameObject* parent, bool worldPositionStays) {
    Transform& t = o->_transform;
    Transform* oldParent = t._parent;
    if ((parent ? &parent->_transform : nullptr) == oldParent) return;
    if (o->_destroying || (parent && parent->_destroying)) {
        Log::Error("SetParent: '{}' or its new parent is being destroyed", o->_name);
        return;
    }
    // A cycle would make the recursive walks over children run forever.
    if (parent && parent->_transform.IsChildOf(t)) {
        Log::Error("SetParent: '{}' cannot be put under its own descendant '{}'", o->_name, parent->_name);
        return;
    }
    if (parent && parent->IsInert() != o->IsInert()) {
        Log::Error("SetParent: '{}' and '{}' must both be inert or both be in a scene", o->_name,
                   parent->_name);
        return;
    }
    // Read before Detach, because the world values depend on the old chain of parents.
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    const glm::vec3 scale = t.LossyScale();
    const bool wasKept = o->_scene && o->_scene->_kept;

    Detach(o);
    if (parent)
        AttachChild(o, parent);
    else if (o->_scene)
        AttachRoot(o, o->_scene);

    if (worldPositionStays) {
        t.SetPosition(position);
        t.SetRotation(rotation);
        // Local scale is world scale divided by the parent's, axis by axis: 6 under a parent of 2
        // becomes 3. An axis where the parent is 0 takes the world value unchanged, which avoids
        // dividing by zero.
        const glm::vec3 parentScale = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        glm::vec3 local = scale;
        for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
        t._localScale = local;
    }
    const bool isKept = o->_scene && o->_scene->_kept;
    // Phase keys depend on whether the scene is kept, so listed components must move to their new
    // place in the update order.
    if (wasKept != isKept) RekeySubtree(o);
    // Last, so that callbacks it triggers see the final parent, scene and transform.
    RefreshActive(o);
}

void SceneRuntime::MakeKept(GameObject* o) {
    if (o->IsInert()) {
        Log::Warning("DontDestroyOnLoad: '{}' is not in a scene", o->_name);
        return;
    }
    if (o->_transform._parent) {
        Log::Warning("DontDestroyOnLoad only works on root objects; '{}' has a parent", o->_name);
        return;
    }
    if (o->_scene->_kept) return;
    Detach(o);
    AttachRoot(o, SceneManager::KeptScene());
    RekeySubtree(o);
    // The kept scene is live, so an object taken from a scene still being built wakes here, ahead
    // of the rest of that scene.
    RefreshActive(o);
}

// ---- activity ----

void SceneRuntime::SetActiveFlags(GameObject* o, bool parentActive) {
    // Writes flags only and runs no callbacks, so the whole subtree has its new state before the
    // first Awake, OnEnable or OnDisable.
    o->_activeInHierarchy = parentActive && o->_activeSelf;
    for (Transform* child : o->_transform._children)
        SetActiveFlags(child->_gameObject, o->_activeInHierarchy);
}

// Compares the flag before and after the update and acts only on a change. Call it after anything
// that affects activity: the object's own switch, its parent or its scene.
void SceneRuntime::RefreshActive(GameObject* o) {
    if (o->_destroying) return;
    const bool was = o->_activeInHierarchy;
    const Transform* parent = o->_transform._parent;
    // A root takes its scene's `_live` as the state above it; an object without a scene is
    // inactive.
    const bool parentActive =
        parent ? parent->_gameObject->_activeInHierarchy : (o->_scene != nullptr && o->_scene->_live);
    SetActiveFlags(o, parentActive);
    // Descendants depend on what lies above only through this flag. Switching on a child of an
    // inactive parent leaves it false, so nothing wakes yet.
    if (was == o->_activeInHierarchy) return;
    if (o->_activeInHierarchy)
        WakeSubtree(o);
    else
        DisableSubtree(o);
}

// Goes through a snapshot, parents first, and gives each component its Awake and OnEnable before
// moving to the next. Objects that callbacks create are not in the snapshot; NewObject wakes those
// itself.
void SceneRuntime::WakeSubtree(GameObject* root) {
    std::vector<ObjectId> objects;
    CollectSubtree(root, objects);
    for (ObjectId id : objects) {
        GameObject* o = Resolve<GameObject>(id);
        if (!o || !o->_activeInHierarchy || o->_destroying) continue;
        for (ObjectId cid : ComponentIds(*o)) {
            // Resolved again for each component, because the previous one's callbacks may have
            // freed the object.
            o = Resolve<GameObject>(id);
            // An Awake that deactivated (or destroyed) this object postpones the rest.
            if (!o || !o->_activeInHierarchy || o->_destroying) break;
            if (Component* c = Resolve<Component>(cid)) WakeComponent(c);
        }
    }
}

void SceneRuntime::DisableSubtree(GameObject* root) {
    std::vector<ObjectId> objects;
    CollectSubtree(root, objects);
    for (ObjectId id : objects) {
        GameObject* o = Resolve<GameObject>(id);
        // An object that a callback made active again is skipped.
        if (!o || o->_activeInHierarchy) continue;
        const std::vector<ObjectId> components = ComponentIds(*o);
        for (ObjectId cid : components) {
            Component* c = Resolve<Component>(cid);
            if (!c || !c->_enabledCalled) continue;
            // Re-check: an earlier OnDisable may have re-activated the object.
            if (Resolve<GameObject>(id) && c->_gameObject->_activeInHierarchy) break;
            DisableComponent(c);
        }
        // A separate loop after the OnDisable calls, and it covers components that were already
        // disabled. Disabling just one component does not pass here, so its routines are not
        // stopped by that.
        for (ObjectId cid : components)
            if (Component* c = Resolve<Component>(cid))
                if (!c->_gameObject->_activeInHierarchy) c->StopAllRoutines();
    }
}

void SceneRuntime::WakeComponent(Component* c) {
    const ObjectId id = c->Id();
    if (c->_destroying) return;
    if (!c->_awoken) {
        // Set before the call, so an Awake that switches its object off and on does not get a
        // second Awake.
        c->_awoken = true;
        c->Awake();
        c = Resolve<Component>(id);
        if (!c) return;
    }
    // A disabled component still gets Awake; OnEnable waits until it is enabled. `_enabledCalled`
    // is checked because Awake itself may already have led to OnEnable.
    if (c->_enabled && !c->_enabledCalled && !c->_destroying && c->_gameObject->_activeInHierarchy)
        EnableComponent(c);
}

void SceneRuntime::EnableComponent(Component* c) {
    const ObjectId id = c->Id();
    // Set before OnEnable, so that a disable from inside that callback is noticed and matched by
    // OnDisable. The check after the call then stops the component from being listed or queued.
    c->_enabledCalled = true;
    c->OnEnable();
    c = Resolve<Component>(id);
    if (!c || !c->_enabledCalled) return;
    // A component that has started goes straight back to the phase lists; otherwise it needs its
    // Start first. `_startQueued` prevents a second entry when it is disabled and enabled again
    // before the start point.
    if (c->_started) {
        ListComponent(c);
    } else if (!c->_startQueued) {
        c->_startQueued = true;
        State().StartQueue.push_back(id);
    }
}

// OnDisable comes last because it may free the component, so `c` must not be touched afterwards.
void SceneRuntime::DisableComponent(Component* c) {
    c->_enabledCalled = false;
    UnlistComponent(c);
    c->OnDisable();
}

void SceneRuntime::SetComponentEnabled(Component* c, bool enabled) {
    if (c->_enabled == enabled) return;
    // Recorded even when nothing can be called yet; WakeComponent reads it when the object becomes
    // active.
    c->_enabled = enabled;
    if (c->_destroying || !c->_gameObject) return;
    if (enabled) {
        // Without the `_awoken` test, OnEnable could run before Awake had begun.
        if (c->_awoken && !c->_enabledCalled && c->_gameObject->_activeInHierarchy) EnableComponent(c);
    } else if (c->_enabledCalled) {
        DisableComponent(c);
    }
}

// ---- update lists ----

uint64_t SceneRuntime::KeyOf(const Component* c) {
    const Scene* scene = c->_gameObject->_scene;
    const bool kept = scene && scene->_kept;
    return (kept ? 0 : kSceneGroup) | c->_order;
}

void SceneRuntime::ListComponent(Component* c) {
    if (c->_listed) return;
    const uint64_t key = KeyOf(c);
    // The key is remembered because the object may change scene while listed, and UnlistComponent
    // must search with the key used for adding.
    c->_listKey = key;
    RuntimeState& s = State();
    const uint8_t wanted = static_cast<uint8_t>((kFixedUpdate | kUpdate | kLateUpdate) & ~c->_unusedPhases);
    if (wanted & kFixedUpdate) s.Fixed.Add(c, key);
    if (wanted & kUpdate) s.Update.Add(c, key);
    if (wanted & kLateUpdate) s.Late.Add(c, key);
    c->_listed = wanted;
}

// Does nothing for a component that is in no list, so the destroy paths can call it again after
// DisableComponent.
void SceneRuntime::UnlistComponent(Component* c) {
    RuntimeState& s = State();
    if (c->_listed & kFixedUpdate) s.Fixed.Remove(c, c->_listKey);
    if (c->_listed & kUpdate) s.Update.Remove(c, c->_listKey);
    if (c->_listed & kLateUpdate) s.Late.Remove(c, c->_listKey);
    c->_listed = 0;
}

// Must come after the objects have their new scene, as ListComponent computes the key from it.
// During a pass, a component moved before its turn misses that pass.
void SceneRuntime::RekeySubtree(GameObject* o) {
    for (Component* c : o->_components)
        if (c->_listed) {
            UnlistComponent(c);
            ListComponent(c);
        }
    for (Transform* child : o->_transform._children) RekeySubtree(child->_gameObject);
}

void SceneRuntime::RunStarts() {
    RuntimeState& s = State();
    // Components woken by a Start wait for the next start point.
    std::vector<ObjectId> queue = std::move(s.StartQueue);
    s.StartQueue.clear();
    for (ObjectId id : queue) {
        Component* c = Resolve<Component>(id);
        if (!c) continue;
        // Cleared even if the start is skipped, so a component disabled before its Start can be
        // queued again when it is next enabled.
        c->_startQueued = false;
        if (c->_started || !c->_enabledCalled || c->_destroying) continue;
        // Set before the call: a Start that disables and re-enables its component then lists it
        // instead of queueing a second Start.
        c->_started = true;
        c->Start();
        c = Resolve<Component>(id);
        if (c && c->_enabledCalled) ListComponent(c);
    }
}

void SceneRuntime::RunFixedUpdates() {
    State().Fixed.Run(&Component::FixedUpdate, kFixedUpdate);
}
void SceneRuntime::RunUpdates() {
    State().Update.Run(&Component::Update, kUpdate);
}
void SceneRuntime::RunLateUpdates() {
    State().Late.Run(&Component::LateUpdate, kLateUpdate);
}

size_t SceneRuntime::ListedCount(PhaseBit phase) {
    RuntimeState& s = State();
    switch (phase) {
        case kFixedUpdate:
            return s.Fixed.Count();
        case kUpdate:
            return s.Update.Count();
        case kLateUpdate:
            return s.Late.Count();
    }
    return 0;
}

size_t SceneRuntime::PendingStartCount() {
    return State().StartQueue.size();
}

// ---- destroying ----

void SceneRuntime::QueueDestroy(Object* target, float delaySeconds, bool unscaled) {
    if (!target) return;
    RuntimeState& s = State();
    if (delaySeconds > 0.0f) {
        // The pending flag stays unset while the delay runs, so several delayed requests for one
        // target may wait together.
        s.Delayed.push_back({target->Id(), delaySeconds, Time::FrameCount(), unscaled});
        return;
    }
    // One queue entry is enough, so repeated requests end here. Descendants of a destroyed object
    // are marked as well and go with it, without entries of their own.
    if (target->_destroyPending) return;
    target->_destroyPending = true;
    if (auto* o = dynamic_cast<GameObject*>(target)) {
        std::vector<ObjectId> ids;
        CollectSubtree(o, ids);
        for (ObjectId id : ids)
            if (GameObject* g = Resolve<GameObject>(id)) {
                g->_destroyPending = true;
                for (Component* c : g->_components) c->_destroyPending = true;
            }
    }
    s.DestroyQueue.push_back(target->Id());
}

void SceneRuntime::RunDeferredDestroys() {
    RuntimeState& s = State();
    // Delays count the scaled (or unscaled) time of the frames after the request.
    std::vector<DelayedDestroy> due;
    // A delay of 0.5 asked for in frame 10, with frames of 0.2 seconds, goes to 0.3, 0.1 and -0.1,
    // so the target is destroyed in frame 13.
    for (DelayedDestroy& d : s.Delayed)
        if (d.Frame != Time::FrameCount())
            d.Remaining -= d.Unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    std::erase_if(s.Delayed, [&](const DelayedDestroy& d) {
        if (d.Remaining > 0.0) return false;
        due.push_back(d);
        return true;
    });
    // Expired targets join the queue drained just below, in this same call. One that has died
    // meanwhile resolves to null and is ignored.
    for (const DelayedDestroy& d : due) QueueDestroy(ObjectTable::Instance().Get(d.Id), 0.0f);

    // Repeats until the queue stays empty, so a destroy asked for by an OnDestroy is done in the
    // same frame.
    while (!s.DestroyQueue.empty()) {
        std::vector<ObjectId> queue = std::move(s.DestroyQueue);
        s.DestroyQueue.clear();
        for (ObjectId id : queue) Object::DestroyImmediate(ObjectTable::Instance().Get(id));
    }
}

// Runs the callbacks over the whole tree first and frees memory only afterwards. While
// `_destroying` is set, nested destroys of these objects and components return early or leave the
// freeing to this call, which is why ids resolved here are not checked for null.
void SceneRuntime::DestroyObjectNow(GameObject* root) {
    if (root->_destroying) return;
    const ObjectId rootId = root->Id();
    std::vector<ObjectId> handled;
    // Callbacks may hang new objects under the tree; repeat until a pass finds none.
    for (;;) {
        std::vector<ObjectId> all;
        CollectSubtree(root, all);
        std::vector<ObjectId> fresh;
        for (ObjectId id : all)
            if (std::find(handled.begin(), handled.end(), id) == handled.end()) fresh.push_back(id);
        if (fresh.empty()) break;
        // The entire batch is marked before any callback, so no callback sees a half-marked tree.
        for (ObjectId id : fresh) {
            GameObject* o = Resolve<GameObject>(id);
            o->_destroying = true;
            o->_destroyPending = true;
            for (Component* c : o->_components) {
                c->_destroying = true;
                c->_destroyPending = true;
            }
        }
        // Every OnDisable in the batch comes before the first OnDestroy, so an OnDestroy finds the
        // other components disabled but still in memory.
        for (ObjectId id : fresh)
            for (Component* c : Resolve<GameObject>(id)->_components)
                if (c->_enabledCalled) DisableComponent(c);
        for (ObjectId id : fresh)
            for (Component* c : Resolve<GameObject>(id)->_components) c->StopAllRoutines();
        for (ObjectId id : fresh) {
            // Index loop: the list cannot grow (adding is refused) but OnDestroy may read it.
            GameObject* o = Resolve<GameObject>(id);
            for (size_t i = 0; i < o->_components.size(); ++i) {
                Component* c = o->_components[i];
                // A component that never had Awake gets no OnDestroy.
                if (c->_awoken && !c->_destroyCalled) {
                    c->_destroyCalled = true;
                    c->OnDestroy();
                }
            }
        }
        handled.insert(handled.end(), fresh.begin(), fresh.end());
    }
    root = Resolve<GameObject>(rootId);
    // Detached only now, so the callbacks still saw the object under its parent or among the
    // roots.
    Detach(root);
    std::vector<ObjectId> all;
    CollectSubtree(root, all);
    ObjectTable& table = ObjectTable::Instance();
    // Components first, while their objects and the hierarchy are still whole.
    for (ObjectId id : all) {
        GameObject* o = Resolve<GameObject>(id);
        std::vector<Component*> components = std::move(o->_components);
        o->_components.clear();
        for (Component* c : components) {
            // A freed component left in a phase list would be called through a dangling pointer.
            UnlistComponent(c);
            table.Free(c->Id());
        }
    }
    // Backwards, so children are freed before their parents: A, B, D, C is freed as C, D, B, A.
    for (auto it = all.rbegin(); it != all.rend(); ++it) table.Free(*it);
}

// Resolves the component again after OnDisable and OnDestroy, since either may have ended in
// freeing it. `_destroying` makes a nested request for the same component return at once.
void SceneRuntime::DestroyComponentNow(Component* c) {
    if (c->_destroying) return;
    const ObjectId id = c->Id();
    c->_destroying = true;
    c->_destroyPending = true;
    if (c->_enabledCalled) DisableComponent(c);
    if (!(c = Resolve<Component>(id))) return;
    c->StopAllRoutines();
    if (c->_awoken && !c->_destroyCalled) {
        c->_destroyCalled = true;
        c->OnDestroy();
        if (!(c = Resolve<Component>(id))) return;
    }
    // The object may have started its own destroy from a callback; it frees this component then.
    if (c->_gameObject && c->_gameObject->_destroying) return;
    UnlistComponent(c);
    // The owner's list must lose the pointer before the memory goes.
    if (c->_gameObject) std::erase(c->_gameObject->_components, c);
    ObjectTable::Instance().Free(id);
}

void SceneRuntime::DestroyEverything() {
    RuntimeState& s = State();
    s.DestroyQueue.clear();
    s.Delayed.clear();
    // Whatever is left (inert trees, objects of scenes that were never finished) goes without
    // callbacks for never-woken components, with them for woken ones.
    ObjectTable& table = ObjectTable::Instance();
    // OnDestroy may create new objects, so one pass may not be enough; the limit of 8 ends the
    // loop even if callbacks keep creating more.
    for (int pass = 0; pass < 8 && table.LiveCount() > 0; ++pass) {
        std::vector<GameObject*> roots;
        for (uint32_t i = 0; i < table.SlotCount(); ++i) {
            // Walk slots by index: the live generation is whatever the slot holds now.
            Object* object = table.GetByIndex(i);
            auto* o = dynamic_cast<GameObject*>(object);
            // Only roots are gathered, as each takes its descendants along. They are then held by
            // id, because destroying one may destroy another.
            if (o && !o->_transform._parent) roots.push_back(o);
        }
        std::vector<ObjectId> ids;
        for (GameObject* o : roots) ids.push_back(o->Id());
        for (ObjectId id : ids)
            if (GameObject* o = Resolve<GameObject>(id)) DestroyObjectNow(o);
    }
    // Emptied after the destroys, since callbacks may have added starts, destroys or delays.
    s.Fixed.Clear();
    s.Update.Clear();
    s.Late.Clear();
    s.StartQueue.clear();
    s.DestroyQueue.clear();
    s.Delayed.clear();
    s.InStartupHooks = false;
}

// ---- walks ----

void SceneRuntime::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    // The scenes are collected first, but each root list is walked directly, so `visit` must not
    // add, remove or move objects. Returning false from it ends the walk across all scenes.
    std::vector<Scene*> scenes;
    scenes.push_back(SceneManager::KeptScene());
    for (int i = 0; i < SceneManager::SceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
    for (Scene* scene : scenes)
        for (GameObject* root : scene->_roots)
            if (!root->VisitSubtreeImpl(
                    includeInactive, [&](const GameObject& o) { return visit(const_cast<GameObject&>(o)); }))
                return;
}

// Collects ids before calling anything, so `fn` may create or destroy objects. Woken components
// get the call even when disabled or on inactive objects; ones added meanwhile do not.
void SceneRuntime::Broadcast(const std::function<void(Component&)>& fn) {
    std::vector<ObjectId> ids;
    ForEachObject(true, [&](GameObject& o) {
        for (Component* c : o._components)
            if (c->_awoken && !c->_destroying) ids.push_back(c->Id());
        return true;
    });
    for (ObjectId id : ids)
        if (Component* c = Resolve<Component>(id))
            if (!c->_destroying) fn(*c);
}

}  // namespace engine
