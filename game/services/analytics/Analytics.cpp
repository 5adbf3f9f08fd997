/*
 * Builds the analytics object on first request and drives its entity world from the engine's frame
 * callbacks. Update runs the systems, LateUpdate writes out the service records, and OnDestroy
 * takes the world down and flushes once more.
 */
#include "game/services/analytics/Analytics.h"

#include "engine/scene/GameObject.h"
#include "engine/services/analytics/ServiceRecordWriter.h"
#include "game/services/analytics/AnalyticsComponents.h"
#include "game/services/analytics/AnalyticsSystem.h"
#include "game/services/analytics/TimeFunnelSystem.h"

namespace game {

Analytics* Analytics::Instance() {
    if (Analytics* analytics = _instance.Get()) return analytics;
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(object);
    Analytics* analytics = object->AddComponent<Analytics>();
    // Set before Build, so a call to Instance while the systems initialise finds this object
    // instead of making a second one.
    _instance = engine::ObjRef<Analytics>(analytics);
    analytics->Build();
    return analytics;
}

void Analytics::Build() {
    _world = engine::EcsWorld::Create();
    _updateSystems = std::make_unique<engine::EcsSystems>(_world);
    _updateSystems->Add<TimeFunnelSystem>();
    _updateSystems->Add<AnalyticsSystem>();
    // The deletions must stay behind AnalyticsSystem: placed earlier, they would remove the events
    // before the providers got them.
    _updateSystems->DelHere<AnalyticsRawEvent>();
    _updateSystems->DelHere<AnalyticsAdRevenueEvent>();
    _updateSystems->Init();
}

void Analytics::Update() {
    if (_updateSystems) _updateSystems->Run();
}

void Analytics::LateUpdate() {
    engine::ServiceRecordWriter::FlushAll();
}

void Analytics::OnApplicationQuit() {
    engine::ServiceRecordWriter::FlushAll();
}

void Analytics::OnDestroy() {
    // Only the registered object clears the reference; destroying another copy leaves it intact.
    if (_instance.Get() == this) _instance.Reset();
    if (_updateSystems) _updateSystems->Destroy();
    _updateSystems.reset();
    if (_world) _world->Destroy();
    _world.reset();
    engine::ServiceRecordWriter::FlushAll();
}

}  // namespace game
