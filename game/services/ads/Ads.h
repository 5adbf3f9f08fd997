#pragma once
/// The ads service object, kept for the whole process. Here it stands in for the mediation
/// service: it reports its initialisation on its first update, so the boot never waits forever.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <functional>

namespace game {

class Ads : public engine::Component {
public:
    static constexpr const char* ObjectName = "~Ads";
    /// The service object, created (and kept across scene loads) on first use.
    static Ads* Instance();
    static bool Exists() { return _instance.Get() != nullptr; }
    /// Called once the service reports that it is initialised.
    static inline std::function<void()> OnInit;

    void Update() override;
    void OnDestroy() override;

    bool IsInitialized() const { return _initialized; }

private:
    static inline engine::ObjRef<Ads> _instance;
    bool _initialized = false;
};

}  // namespace game
