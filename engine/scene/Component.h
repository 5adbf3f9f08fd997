#pragma once
/// A behaviour attached to a GameObject. The engine calls its life steps; game code overrides the
/// ones it needs. The rules (each is tested):
///  - Awake: once, at once when added to (or instantiated in) an object that is active in
///    hierarchy; otherwise when the object first becomes active in hierarchy. Disabled components
///    wake too. When an Awake deactivates its own object (or a sibling not yet reached), the rest of
///    that object's components wait until it is active again.
///  - OnEnable: right after Awake when enabled, and whenever it becomes enabled on an active object.
///    OnDisable: when disabled, deactivated in hierarchy, or destroyed while enabled.
///  - Start: once, before its first FixedUpdate/Update/LateUpdate, at the next start point after
///    its first OnEnable: the beginning of the next fixed-step phase or update phase. A component
///    made during an Update starts in the next frame; one made during a fixed step starts before
///    that frame's updates. A component disabled before its start point waits until enabled.
///  - FixedUpdate/Update/LateUpdate: only while started, enabled and active in hierarchy. A phase
///    a class does not override costs nothing after the first frame (the base marks it unused; an
///    override must not call the base version).
///  - OnDestroy: when destroyed, only if Awake ran. Destroying an object: OnDisable for every
///    enabled component of the subtree (parent first, components in order), then OnDestroy in the
///    same order, then every handle reads as empty.
///  - OnApplicationFocus/Pause/Quit: to every component that woke and is not destroyed.
///  - Routines it owns stop when its object leaves active-in-hierarchy or it is destroyed (not on a
///    plain disable); starting one while the object is inactive is refused with an error line.
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;   // engine/physics/Collider.h
class Collision;  // engine/physics/PhysicsTypes.h

class Component : public Object, public RoutineOwner {
public:
    Component() = default;
    ~Component() override;

    /// The class name content and dumps know it by; by default the demangled C++ name without its
    /// namespace. The type registry supplies its own names through an override.
    virtual std::string TypeName() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in hierarchy.
    bool IsActiveAndEnabled() const;

    /// The owning object and its transform; null only for a component never added to one.
    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    /// The owning object's name and tag.
    const std::string& Name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// As RoutineOwner::StartRoutine, but refused (error line, empty handle) while the object is not
    /// active in hierarchy, so no routine outlives its object's activity.
    RoutineHandle StartRoutine(Routine routine);

    /// Checks values the component can judge on its own (`sandbox --validate-content`): log each
    /// problem as one error line starting with `prefix` and return false.
    virtual bool Validate(std::string_view prefix) const {
        (void)prefix;
        return true;
    }

    /// True once Awake ran; Start ran.
    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

    // Life steps, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics callbacks (engine/physics), after each physics step, to every woken component of the
    // objects involved, enabled or not. `other` and the collision are only valid during the call.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class SceneRuntime;
    friend class PhaseList;

    GameObject* _gameObject = nullptr;
    uint64_t _order = 0;        // creation order, the update-order key within its group
    uint64_t _listKey = 0;      // key it is listed under in the phase lists
    uint8_t _listed = 0;        // phases it is listed in
    uint8_t _unusedPhases = 0;  // phases whose base version ran: never listed again
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not since
    bool _started = false;
    bool _startQueued = false;
    bool _destroying = false;
    bool _destroyCalled = false;
};

}  // namespace engine
