#pragma once
// AI units with real behaviour lists on a small world: the unit fixture's settings (Damage 1,
// AttackRadius 2, AgroRadius 10), units whose brains run from their first frame and take part in
// battle, a stand-in mover that walks its object straight to its target (no navigation mesh) and
// counts what it was asked, and readers of the damage requests a frame leaves.
#include "../units/UnitTestSupport.h"
#include "engine/core/Time.h"
#include "engine/scene/Math.h"
#include "game/characters/ai/behaviours/WaitBehaviour.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/units/TransformRotator.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::test {

// Walks its own object straight towards its target on the horizontal plane at its speed, and
// stops on it; remembers what it was asked.
class WalkingMoveAgent final : public AMoveAgent {
public:
    ::game::TransformRotator* TransformRotator() const override {
        return GetComponent<::game::TransformRotator>();
    }
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }
    glm::vec3 GetForward() const override { return GetTransform()->Forward(); }
    void SetSpeed(float speed) override { Speed = speed; }
    glm::vec3 TargetPosition() const override { return _target; }
    void SetTargetPosition(glm::vec3 position) override { _target = position; }
    bool IsLocked() const override { return _locked; }
    void SetIsLocked(bool locked) override { _locked = locked; }
    void MoveToTargetPosition() override {
        if (_locked) return;
        ++MoveRequests;
        Moving = true;
    }
    void StopMove() override {
        ++Stops;
        Moving = false;
        _target = GetTransform()->Position();
    }
    void Update() override {
        if (!Moving || _locked) return;
        const glm::vec3 at = GetTransform()->Position();
        glm::vec3 to = _target - at;
        to.y = 0.0f;
        const float step = Speed * engine::Time::DeltaTime();
        const float left = glm::length(to);
        GetTransform()->SetPosition(left <= step ? glm::vec3(_target.x, at.y, _target.z)
                                                 : at + to / left * step);
    }

    float Speed = 0.0f;
    int MoveRequests = 0;
    int Stops = 0;
    bool Moving = false;

private:
    glm::vec3 _target{0.0f};
    bool _locked = false;
};

// A damage request as a frame left it.
struct DamageRequest {
    int To = -1;
    float Value = 0.0f;
    DamageReason Reason = DamageReason::Unknown;
};

class BehaviourTest : public UnitWorldTest {
protected:
    struct AIUnit {
        UnitObject* Object = nullptr;
        int Entity = -1;
        WalkingMoveAgent* Agent = nullptr;
        AIBrain* Brain = nullptr;
        engine::Transform* Body() const { return Agent->GetTransform(); }
    };
    struct AIUnitPlan {
        std::string Name = "Unit";
        glm::vec3 Position{0.0f};
        std::vector<BattleSide> Attacks{BattleSide::Player};
        std::vector<std::unique_ptr<BehaviourData>> Behaviours{};
        bool WithAnimator = false;
        std::vector<engine::AnimatorState> States{};
    };

    // Builds the unit in one frame of `dt` (its brain starts and updates then) and puts it in battle.
    AIUnit MakeAIUnit(AIUnitPlan plan, float dt = kFrameTime) {
        UnitObject* object = MakeUnit({.Name = plan.Name,
                                       .Position = plan.Position,
                                       .Attacks = plan.Attacks,
                                       .RequireBattle = false,
                                       .WithAnimator = plan.WithAnimator});
        engine::GameObject* physics = object->UnitPhysics()->GetGameObject();
        physics->AddComponent<TransformRotator>()->_speed = 8.0f;
        auto* agent = physics->AddComponent<WalkingMoveAgent>();
        object->_unitPhysics->_moveAgent = agent;
        if (plan.WithAnimator) object->UnitView()->_animator->States = plan.States;
        for (auto& data : plan.Behaviours) object->_unitData.Behaviours.push_back(std::move(data));
        StepBy(dt);
        const int entity = EntityOf(object);
        World().GetPool<BattleMode>().Add(entity);
        return {object, entity, agent, BrainOf(entity)};
    }
    // One scene frame of `dt`, then one run of the systems.
    void StepBy(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Loop->RunFrame(dt);
            Systems->Run();
        }
    }
    template <class T>
    static T* Current(const AIUnit& unit) {
        return dynamic_cast<T*>(unit.Brain->CurrentBehaviour());
    }
    // Every damage request now in the world, in entity order.
    std::vector<DamageRequest> DamageRequests() {
        std::vector<DamageRequest> requests;
        auto& pool = World().GetPool<DamageComponent>();
        for (int entity = 0; entity < World().GetEntitiesCount(); ++entity) {
            if (!World().IsEntityAlive(entity) || !pool.Has(entity)) continue;
            const DamageComponent& damage = pool.Get(entity);
            std::shared_ptr<engine::EcsWorld> world;
            int to = -1;
            if (!damage.To.Unpack(world, to)) to = -2;
            requests.push_back({to, damage.Value, damage.Reason});
        }
        return requests;
    }
    void DeleteDamageRequests() {
        auto& pool = World().GetPool<DamageComponent>();
        for (int entity = 0; entity < World().GetEntitiesCount(); ++entity)
            if (World().IsEntityAlive(entity) && pool.Has(entity)) World().DelEntity(entity);
    }
    // Points the unit's attack target at the entity.
    void Aim(const AIUnit& unit, int target) {
        EcsFactory::GetOrCreate<AttackTarget>(unit.Entity, World()).PackedEntity =
            World().PackEntityWithWorld(target);
    }

    static constexpr float kFrameTime = 1.0f / 64;
};

}  // namespace game::test
