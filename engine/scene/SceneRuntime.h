#pragma once
/// Engine-internal: the life machinery behind GameObject, Component and SceneManager (wake and
/// disable walks, per-phase update lists, the start queue, destroys). Game code never calls it;
/// the engine loop and the content loader do.
#include "engine/scene/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

/// The components listed for one update phase, kept in update order: kept objects' components
/// first, then scene objects', each by creation order. Listing and unlisting during a pass is safe:
/// removals are skipped at once, additions join after the pass.
class PhaseList {
public:
    void Add(Component* c, uint64_t key);
    void Remove(Component* c, uint64_t key);
    /// Calls `method` on each listed component; drops those whose base version ran (`unusedBit`).
    void Run(void (Component::*method)(), uint8_t unusedBit);
    size_t Count() const { return _entries.size() - _dead + _pending.size(); }
    void Clear();

private:
    struct Entry {
        uint64_t Key;
        Component* C;
    };
    void Insert(Entry e);
    void Compact();

    std::vector<Entry> _entries;
    std::vector<Entry> _pending;
    size_t _dead = 0;
    bool _running = false;
};

class SceneRuntime {
public:
    enum PhaseBit : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

    /// The one way objects are made: a root of `scene`, or inert when `scene` is null.
    static GameObject* NewObject(std::string name, Scene* scene);
    /// The scene Create() uses: the kept objects' while start-up hooks run or no scene is loaded.
    static Scene* DefaultScene();
    static void SetInStartupHooks(bool inHooks);
    /// One counter for objects and components: creation order and update order.
    static uint64_t NextCreationOrder();

    // Hierarchy and activity.
    static void AttachRoot(GameObject* o, Scene* scene);
    static void AttachChild(GameObject* o, GameObject* parent);
    static void Detach(GameObject* o);
    static void SetSceneRecursive(GameObject* o, Scene* scene);
    /// Recomputes active-in-hierarchy below `o` and wakes or disables what changed.
    static void RefreshActive(GameObject* o);
    static void Reparent(GameObject* o, GameObject* parent, bool worldPositionStays);
    static void MakeKept(GameObject* o);
    static void SetComponentEnabled(Component* c, bool enabled);
    static void WakeComponent(Component* c);

    // Frame phases.
    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();
    /// Delayed destroys that came due, then every deferred destroy (including ones asked for by
    /// the destroy steps themselves).
    static void RunDeferredDestroys();

    // Destroying.
    static void QueueDestroy(Object* target, float delaySeconds, bool unscaled = false);
    static void DestroyObjectNow(GameObject* o);
    static void DestroyComponentNow(Component* c);
    /// Destroys every object, inert ones included, and clears lists and queues.
    static void DestroyEverything();

    /// Calls `fn` on every component that woke and is not being destroyed: kept objects, then
    /// loaded scenes in load order, each in hierarchy order.
    static void Broadcast(const std::function<void(Component&)>& fn);
    /// Visits live objects in find order (see Object::FindObjectsOfType); stops when `visit`
    /// returns false. Inactive ones are skipped unless `includeInactive`.
    static void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit);

    static size_t ListedCount(PhaseBit phase);
    static size_t PendingStartCount();

private:
    static void SetActiveFlags(GameObject* o, bool parentActive);
    static void WakeSubtree(GameObject* root);
    static void DisableSubtree(GameObject* root);
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);
    static void ListComponent(Component* c);
    static void UnlistComponent(Component* c);
    static void RekeySubtree(GameObject* o);
    static uint64_t KeyOf(const Component* c);
};

}  // namespace engine
