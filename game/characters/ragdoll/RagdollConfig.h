#pragma once
/// Ragdoll and death-ragdoll tuning.
#include "engine/content/Asset.h"
#include "engine/content/LayerMask.h"

#include <string>

namespace game {

class RagdollConfig : public engine::Asset {
public:
    float TimeToWakeUp = 5.0f;  ///< seconds lying before getting up
    /// The stand-up clip's name and its animator state's.
    std::string RagdollStandUpStateName = "StandUp";
    float ResetBonesTime = 1.0f;          ///< seconds of the blend from the lying to the stand-up pose
    float DieWithRagdollTime = 3.0f;      ///< life of a death ragdoll, seconds
    engine::LayerMask SmartRagdollLayer;  ///< ground under a lying ragdoll
    float AllowFirstRagdollTime = 1.0f;   ///< a younger character is never knocked down
    engine::LayerMask DetectCollisionRagdollLayer;
    /// The share of the maximum health a hit must reach to knock a character down.
    float StartRagdollByDamageToMaxHpPercent = 0.2f;

    template <class V>
    void Visit(V& v) {
        v("TimeToWakeUp", TimeToWakeUp);
        v("RagdollStandUpStateName", RagdollStandUpStateName);
        v("ResetBonesTime", ResetBonesTime);
        v("DieWithRagdollTime", DieWithRagdollTime);
        v("SmartRagdollLayer", SmartRagdollLayer);
        v("AllowFirstRagdollTime", AllowFirstRagdollTime);
        v("DetectCollisionRagdollLayer", DetectCollisionRagdollLayer);
        v("StartRagdollByDamageToMaxHpPercent", StartRagdollByDamageToMaxHpPercent);
    }
};

}  // namespace game
