#include "game/services/ads/Ads.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

Ads* Ads::Instance() {
    if (Ads* ads = _instance.Get()) return ads;
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(object);
    Ads* ads = object->AddComponent<Ads>();
    _instance = engine::ObjRef<Ads>(ads);
    return ads;
}

void Ads::Update() {
    if (_initialized) return;
    _initialized = true;
    engine::Log::Info("Ads: initialised (local service, no consent asked)");
    if (OnInit) OnInit();
}

void Ads::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

}  // namespace game
