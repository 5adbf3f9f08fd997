#pragma once
/// The local stand-in for the social-network service. It answers an initialisation on the next
/// frame (a pump object kept across scene loads delivers it), successfully unless a test scripts
/// a failure; tests can also start it already initialised and hide or show the game. Each call is
/// one JSON line in `analytics/social.jsonl` in the user data folder.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/services/analytics/ServiceRecordWriter.h"
#include "engine/services/analytics/SocialNetwork.h"

#include <cstdint>

namespace engine {

class LocalSocialNetwork;

/// Delivers the stand-in's due answer in its update.
class LocalSocialNetworkPump : public Component {
public:
    LocalSocialNetwork* Service = nullptr;
    void Update() override;
};

class LocalSocialNetwork final : public ISocialNetwork {
public:
    static constexpr const char* RecordFileName = "analytics/social.jsonl";

    ~LocalSocialNetwork() override;

    /// The stand-in in use, or null when a test put another service in place.
    static LocalSocialNetwork* Current();

    /// Scripts the next initialisation's outcome (success by default).
    void SetInitSucceeds(bool succeeds) { _initSucceeds = succeeds; }
    /// As if an earlier initialisation in this process had succeeded.
    void SetAlreadyInitialised() { _initialised = true; }
    /// The service's screens hide the game (`shown` false) or give it back (`shown` true): the
    /// hide callback hears it at once.
    void SimulateHide(bool shown);

    bool IsInitialised() const override { return _initialised; }
    void Init(std::function<void()> onComplete, std::function<void(bool shown)> onHide) override;
    void ActivateApp() override;

    /// Delivers the initialisation's answer once its frame has passed (the pump's update).
    void Pump();
    ServiceRecordWriter& Record() { return _record; }

private:
    ServiceRecordWriter _record{RecordFileName};
    bool _initSucceeds = true;
    bool _initialised = false;
    bool _pending = false;
    int64_t _initFrame = 0;
    std::function<void()> _onComplete;
    std::function<void(bool)> _onHide;
    ObjRef<LocalSocialNetworkPump> _pump;
};

}  // namespace engine
