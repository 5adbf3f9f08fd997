#pragma once
/// The ads object ("~Ads", kept for the whole process) and its entity world: initialisation,
/// banner, interstitial and rewarded requests, and the countdowns, run once a frame.
#include "engine/ecs/Ecs.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <functional>
#include <memory>

namespace game::Ads {

struct AdsSharedData;

class Ads : public engine::Component {
public:
    static constexpr const char* ObjectName = "~Ads";
    /// The ads object, created on first use; building its world starts the ads service.
    static Ads* Instance();
    static bool Exists() { return _instance.Get() != nullptr; }
    /// Run once the ads service reports its initialisation (start-up sets it), then cleared.
    static inline std::function<void()> OnInit;

    /// The ads world, built with its systems on first use.
    engine::EcsWorld& World();
    engine::EcsSystems* UpdateSystems() const { return _updateSystems.get(); }
    AdsSharedData* SharedData() const { return _sharedData.get(); }

    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::ObjRef<Ads> _instance;
    std::shared_ptr<engine::EcsWorld> _world;
    std::unique_ptr<engine::EcsSystems> _updateSystems;
    std::shared_ptr<AdsSharedData> _sharedData;
};

}  // namespace game::Ads
