#pragma once
/// Water volumes and the bodies that swim in them: the water's trigger events keep each swimmer's
/// InWater list, and every swimmer inside a volume is damped, held at the surface (at the lowest
/// face of inverse water) and, when it falls in, dips and bobs back. Components on the swimmer
/// that listen hear when it starts and stops swimming.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/swimming/SwimComponent.h"
#include "game/characters/swimming/SwimmingComponents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"

#include <optional>

namespace game {

class SwimmingSystem final : public engine::IEcsInitSystem,
                             public engine::IEcsRunSystem,
                             public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override { return TypesOf<PhysicTriggerData, InWater>(); }
    std::vector<std::type_index> OutputTypes() const override { return TypesOf<InWater>(); }

    /// One swimmer's frame: its water check, entering or leaving the swim, and, while in water,
    /// its damped velocity with the dip, the bob and the pull to the surface. `forced` overrides
    /// whether it is in water (false once it has left the last volume).
    static void UpdateSwimmer(SwimComponent& swimmer, engine::Rigidbody& body, std::optional<bool> forced,
                              float waterFriction, float dt);
    static void EnterSwimming(SwimComponent& swimmer);
    static void ExitSwimming(SwimComponent& swimmer);

private:
    void ReadWaterContacts();

    float _waterFriction = 0.0f;
    int _waterLayer = -1;
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsFilter* _swimmers = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<RefComponent<SwimComponent>>* _swimComponents = nullptr;
    engine::EcsPool<InWater>* _inWater = nullptr;
};

}  // namespace game
