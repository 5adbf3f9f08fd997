#include "engine/services/analytics/LocalSocialNetwork.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Never destroyed: at exit the scene's object table may already be gone, and a stand-in's
// destructor removes its pump from it.
std::unique_ptr<ISocialNetwork>& Service() {
    static auto* service = new std::unique_ptr<ISocialNetwork>();
    return *service;
}

}  // namespace

ISocialNetwork& SocialNetwork::Get() {
    if (!Service()) Service() = std::make_unique<LocalSocialNetwork>();
    return *Service();
}

void SocialNetwork::Use(std::unique_ptr<ISocialNetwork> service) {
    Service() = std::move(service);
}

void SocialNetwork::Reset() {
    Use(std::make_unique<LocalSocialNetwork>());
}

LocalSocialNetwork* LocalSocialNetwork::Current() {
    return dynamic_cast<LocalSocialNetwork*>(&SocialNetwork::Get());
}

LocalSocialNetwork::~LocalSocialNetwork() {
    if (LocalSocialNetworkPump* pump = _pump.Get()) {
        pump->Service = nullptr;
        Object::Destroy(pump->GetGameObject());
    }
}

void LocalSocialNetworkPump::Update() {
    if (Service) Service->Pump();
}

void LocalSocialNetwork::Init(std::function<void()> onComplete, std::function<void(bool shown)> onHide) {
    _record.Call("Init");
    _onComplete = std::move(onComplete);
    _onHide = std::move(onHide);
    _pending = true;
    _initFrame = Time::FrameCount();
    if (!_pump) {
        GameObject* object = GameObject::Create("~LocalSocialNetwork");
        Object::DontDestroyOnLoad(object);
        LocalSocialNetworkPump* pump = object->AddComponent<LocalSocialNetworkPump>();
        pump->Service = this;
        _pump = ObjRef<LocalSocialNetworkPump>(pump);
    }
}

void LocalSocialNetwork::Pump() {
    // An Init in frame 7 is answered in frame 8 at the earliest, even if the pump still updates in
    // frame 7.
    if (!_pending || Time::FrameCount() <= _initFrame) return;
    _pending = false;
    _initialised = _initSucceeds;
    _record.Call("InitComplete", {{"initialised", _initialised}});
    // The callback may start another initialisation; it gets a callback of its own.
    std::function<void()> complete = std::move(_onComplete);
    _onComplete = nullptr;
    // The callback may replace the service and so destroy this object; no member is touched after
    // it.
    if (complete) complete();
}

void LocalSocialNetwork::ActivateApp() {
    _record.Call("ActivateApp");
}

void LocalSocialNetwork::SimulateHide(bool shown) {
    _record.Call("Hide", {{"shown", shown}});
    if (_onHide) _onHide(shown);
}

}  // namespace engine
