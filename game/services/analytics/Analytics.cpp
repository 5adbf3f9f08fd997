#include "game/services/analytics/Analytics.h"

#include "engine/scene/GameObject.h"

namespace game {

Analytics* Analytics::Instance() {
    if (Analytics* analytics = _instance.Get()) return analytics;
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(object);
    Analytics* analytics = object->AddComponent<Analytics>();
    _instance = engine::ObjRef<Analytics>(analytics);
    return analytics;
}

void Analytics::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

}  // namespace game
