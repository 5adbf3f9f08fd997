/*
 * Owns the ads entity world from its first use to its end. Instance makes a persistent object and
 * has World build the systems on it; World returns the same world on later calls. Update runs the
 * systems, and OnDestroy takes them down before the world they work on and clears the static ads
 * state.
 */
#include "game/services/ads/Ads.h"

#include "engine/scene/GameObject.h"
#include "game/services/ads/AdsComponents.h"
#include "game/services/ads/AdsSharedData.h"
#include "game/services/ads/AdsSystems.h"
#include "game/services/ads/CooldownComponents.h"
#include "game/services/ads/CooldownSystems.h"

namespace game::Ads {

Ads* Ads::Instance() {
    if (Ads* ads = _instance.Get()) return ads;
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(object);
    Ads* ads = object->AddComponent<Ads>();
    // Set before World is called, so an Instance call made while the service starts finds this
    // object and does not create a second.
    _instance = engine::ObjRef<Ads>(ads);
    ads->World();
    return ads;
}

engine::EcsWorld& Ads::World() {
    if (_world) return *_world;
    _world = engine::EcsWorld::Create();
    _sharedData = std::make_shared<AdsSharedData>();
    _updateSystems = std::make_unique<engine::EcsSystems>(_world, _sharedData);
    _updateSystems->Add<AdsSystem>();
    _updateSystems->Add<AdsBannerSystem>();
    _updateSystems->Add<AdsInterstitialSystem>();
    _updateSystems->Add<AdsRewardedSystem>();
    // Systems that read these requests have to be added above the DelHere lines, which delete them
    // in the same run.
    _updateSystems->DelHere<TryShowAdsInterstitialEvent>();
    _updateSystems->DelHere<TryShowAdsRewardEvent>();
    _updateSystems->Add<CooldownSystem>();
    _updateSystems->Add<ForceRestartCooldownSystem>();
    _updateSystems->DelHere<ForceRestartCooldown>();
    // AdsSystem's initialisation starts the service inside this first call.
    _updateSystems->Init();
    return *_world;
}

void Ads::Update() {
    if (_updateSystems) _updateSystems->Run();
}

void Ads::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
    if (_updateSystems) _updateSystems->Destroy();
    _updateSystems.reset();
    _sharedData.reset();
    if (_world) _world->Destroy();
    _world.reset();
    AdsController::ResetStatics();
}

}  // namespace game::Ads
