/*
 * Routes destroy and keep requests to SceneRuntime by the target's real type, and implements the
 * table that owns objects and issues their ids. An id pairs a slot index with the slot's
 * generation, so a freed slot can be reused without old handles reaching the new object.
 */
#include "engine/scene/Object.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

#include <stdexcept>

namespace engine {

Object::~Object() = default;

void Object::Destroy(Object* target, float delaySeconds) {
    SceneRuntime::QueueDestroy(target, delaySeconds);
}

void Object::DestroyRealtime(Object* target, float delaySeconds) {
    SceneRuntime::QueueDestroy(target, delaySeconds, true);
}

void Object::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* o = dynamic_cast<GameObject*>(target))
        SceneRuntime::DestroyObjectNow(o);
    else if (auto* c = dynamic_cast<Component*>(target))
        SceneRuntime::DestroyComponentNow(c);
}

void Object::DontDestroyOnLoad(Object* target) {
    if (!target) return;
    GameObject* o = dynamic_cast<GameObject*>(target);
    // A component stands for the object it sits on.
    if (!o)
        if (auto* c = dynamic_cast<Component*>(target)) o = c->GetGameObject();
    if (o) SceneRuntime::MakeKept(o);
}

// False from `visit` stops the walk across objects too. It must not add components to the visited
// object, which could reallocate the list being iterated.
void Object::ForEachComponentInScenes(bool includeInactive, const std::function<bool(Component*)>& visit) {
    SceneRuntime::ForEachObject(includeInactive, [&](GameObject& o) {
        for (Component* c : o.Components())
            if (!visit(c)) return false;
        return true;
    });
}

ObjectTable& ObjectTable::Instance() {
    static ObjectTable table;
    return table;
}

void ObjectTable::AddObject(std::unique_ptr<Object> object) {
    if (!object) throw std::invalid_argument("ObjectTable::Add: null object");
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    object->_id = ObjectId{index, slot.Generation};
    slot.Ptr = std::move(object);
    ++_live;
}

void ObjectTable::Free(ObjectId id) {
    // A stale id is ignored, so freeing twice does no harm.
    if (!Get(id)) return;
    Slot& slot = _slots[id.Index];
    // Bookkeeping first: the object's destructor may look things up.
    std::unique_ptr<Object> dying = std::move(slot.Ptr);
    // After slot 5 goes from generation 1 to 2, the id {5, 1} no longer matches. Zero is skipped
    // on wrap.
    if (++slot.Generation == 0) slot.Generation = 1;
    _free.push_back(id.Index);
    --_live;
    dying.reset();
}

}  // namespace engine
