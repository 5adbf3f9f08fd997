#pragma once
/// The analytics service object, kept for the whole process.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

namespace game {

class Analytics : public engine::Component {
public:
    static constexpr const char* ObjectName = "~Analytics";
    /// The service object, created (and kept across scene loads) on first use.
    static Analytics* Instance();
    static bool Exists() { return _instance.Get() != nullptr; }

    void OnDestroy() override;

private:
    static inline engine::ObjRef<Analytics> _instance;
};

}  // namespace game
