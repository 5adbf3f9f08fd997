#pragma once
/// Base of everything the scene engine owns (objects and components) and the slot table that owns
/// them. Each live thing has an `ObjectId` (slot index + generation); a handle to it reads as empty
/// once the thing is gone, even after its slot is reused.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// Slot index and generation; generation 0 is the null id.
struct ObjectId {
    uint32_t Index = 0;
    uint32_t Generation = 0;

    bool IsNull() const { return Generation == 0; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return _id; }
    /// True once Destroy was asked for it (or an object above it); it still reads as alive and
    /// keeps working until the frame's deferred destroys run.
    bool IsDestroyPending() const { return _destroyPending; }

    /// Destroys at the end of the frame (after the late updates and render). A delay waits that
    /// many seconds of scaled time first. Null is ignored.
    static void Destroy(Object* target, float delaySeconds = 0.0f);
    /// As Destroy, the delay counting unscaled time (it runs on while the time scale is 0).
    static void DestroyRealtime(Object* target, float delaySeconds);
    /// Destroys now: OnDisable/OnDestroy run and every handle to it reads as empty on return.
    static void DestroyImmediate(Object* target);
    /// Moves a root object (or a component's root object) to the kept objects, which survive
    /// scene loads. A non-root object gets a warning and stays where it is.
    static void DontDestroyOnLoad(Object* target);

    /// Components of type T (or deriving/implementing T) on active objects — or on every live
    /// object with `includeInactive` — over the kept objects (roots in creation order) then every
    /// loaded scene in load order, each in hierarchy order (roots in order, depth-first).
    /// Disabled components on active objects are included. Defined in GameObject.h.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);

protected:
    /// Walks components as FindObjectsOfType does; stops when `visit` returns false.
    static void ForEachComponentInScenes(bool includeInactive, const std::function<bool(Component*)>& visit);

private:
    friend class ObjectTable;
    friend class SceneRuntime;
    ObjectId _id;
    bool _destroyPending = false;
};

/// Owns every scene object and component. Slots are reused LIFO with a new generation each time,
/// and are never shrunk, so an id never matches anything but its own target.
class ObjectTable {
public:
    static ObjectTable& Instance();

    template <class T>
    T* Add(std::unique_ptr<T> object) {
        T* raw = object.get();
        AddObject(std::unique_ptr<Object>(std::move(object)));
        return raw;
    }
    Object* Get(ObjectId id) const {
        if (id.Index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[id.Index];
        return slot.Generation == id.Generation ? slot.Ptr.get() : nullptr;
    }
    /// Whatever lives in slot `index` now (engine-internal walks).
    Object* GetByIndex(uint32_t index) const {
        return index < _slots.size() ? _slots[index].Ptr.get() : nullptr;
    }
    /// Frees the object now; its id reads as empty from here on.
    void Free(ObjectId id);
    size_t LiveCount() const { return _live; }
    size_t SlotCount() const { return _slots.size(); }

private:
    struct Slot {
        std::unique_ptr<Object> Ptr;
        uint32_t Generation = 1;
    };
    void AddObject(std::unique_ptr<Object> object);

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    size_t _live = 0;
};

}  // namespace engine
