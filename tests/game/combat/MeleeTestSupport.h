#pragma once
// Melee weapons in the sandbox pipeline: the weapon fixture's player with a hit box ahead of it
// (the box object at (0, 0.5, 1.5), 2 wide, 1 high, 1 deep, its collider switched off as the
// characters' hit boxes are), presses of the attack and detonator buttons that last one frame,
// the frame's damage requests and hit effects as the damage and effect steps saw them, and plain
// bodies with health to strike.
#include "WeaponTestSupport.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/characters/health/Health.h"
#include "game/characters/units/Targetable.h"
#include "game/combat/melee/Melee.h"
#include "game/combat/shooting/WeaponAnimationEventHandler.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/services/audio/AudioComponents.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game::test {

struct SeenDamage {
    int To = -1;
    float Value = 0.0f;
    DamageReason Reason = DamageReason::Unknown;
};

class MeleeModeTest : public WeaponModeTest {
protected:
    void SetUp() override {
        WeaponModeTest::SetUp();
        WritePlayer(
            R"("AttackTriggers": {"$obj": "self", "$comp": "AttackTriggers"})",
            R"(, {"$type": "AttackTriggers", "_defaultTrigger": {"$obj": "hitBox", "$comp": "AttackTrigger"}})");
        _input = std::make_unique<ScopedStandIn>("PlayerInputSystem", [this](engine::EcsSystems& systems) {
            PlayerInputData& input =
                systems.GetShared<ASharedData>()->EventsBus->NewEventSingleton<PlayerInputData>();
            input = PlayerInputData{};
            input.isAttackButton = std::exchange(PressAttack, false);
            input.isDetonatorButton = std::exchange(PressDetonator, false);
        });
        _damage = std::make_unique<ScopedStandIn>("DamageSystem", [this](engine::EcsSystems& systems) {
            engine::EcsWorld& world = systems.GetWorld();
            auto& pool = world.GetPool<DamageComponent>();
            for (int entity : world.Filter<DamageComponent>().End()) {
                const DamageComponent& request = pool.Get(entity);
                Damages.push_back({request.To.Id, request.Value, request.Reason});
            }
        });
        _sounds = std::make_unique<ScopedStandIn>("AudioSystem", [this](engine::EcsSystems& systems) {
            engine::EcsWorld& world = systems.GetWorld();
            auto& pool = world.GetPool<Audio::SpawnSound>();
            for (int entity : world.Filter<Audio::SpawnSound>().End())
                Sounds.push_back(pool.Get(entity).DataType.value);
        });
        _effects = std::make_unique<ScopedStandIn>("SpawnEffectSystem", [this](engine::EcsSystems& systems) {
            engine::EcsWorld& world = systems.GetWorld();
            auto& pool = world.GetPool<SpawnEffect>();
            for (int entity : world.Filter<SpawnEffect>().End()) Effects.push_back(pool.Get(entity));
        });
    }
    void TearDown() override {
        // Before the weapon fixture puts its own input stand-in back.
        _effects.reset();
        _sounds.reset();
        _damage.reset();
        _input.reset();
        WeaponModeTest::TearDown();
    }
    // The player template with these WeaponHolder fields and further root components.
    void WritePlayer(const std::string& holderFields, const std::string& components) {
        Write("Player.json", R"({"id": "self", "name": "Player", "components": [
            {"$type": "Player"}, {"$type": "Health", "_maxHp": 50},
            {"$type": "WeaponHolder", "WeaponDummy": {"$obj": "hand"})" +
                                 (holderFields.empty() ? "" : ", " + holderFields) + R"(},
            {"$type": "FPSCameraHolder", "Camera": {"$obj": "camera", "$comp": "VirtualCamera"}})" +
                                 components + R"(],
          "children": [{"name": "Pivot", "position": [0, 0.7, 0], "children": [
            {"id": "camera", "name": "Camera", "components": [{"$type": "VirtualCamera"}]},
            {"id": "hand", "name": "Hand", "position": [0.2, -0.2, 0.3]}]},
            {"id": "hitBox", "name": "HitBox", "position": [0, 0.5, 1.5], "components": [
              {"$type": "BoxCollider", "enabled": false, "size": [2, 1, 1]},
              {"$type": "AttackTrigger", "Id": "Front", "BoxCollider": {"$obj": "hitBox", "$comp": "BoxCollider"}}]}]})");
    }
    // The melee weapon "Bat" (Melee with Damage 7 and these further fields, an animator without
    // states, the event handler) as the one start weapon, with these configuration fields.
    void WriteBat(const std::string& melee = "", const std::string& config = "") {
        WriteWeapon("Bat", nullptr, config,
                    R"({"$type": "Melee", "Damage": 7, "AttackLayerMask": -1,
                        "Animator": {"$obj": "self", "$comp": "Animator"},
                        "AttackSoundType": "BatSwing",
                        "HitEffectData": {"Prefab": {"$template": "Spark"}})" +
                        (melee.empty() ? "" : ", " + melee) +
                        R"(}, {"$type": "Animator"}, {"$type": "WeaponAnimationEventHandler"})");
        Write("Spark.json", R"({"name": "Spark"})");
        SetStartWeapons({"Bat"});
    }
    // Boots with the bat in hand.
    void HoldBat(const std::string& melee = "", const std::string& config = "") {
        WriteBat(melee, config);
        BootAndSpawn();
        ASSERT_NE(Holder(), nullptr);
        ASSERT_TRUE(EcsFactory::IsValid(Holder()->Weapon));
    }
    Melee* HeldMelee() { return World().GetPool<RefComponent<Melee>>().Get(WeaponEntity()).Value.Get(); }
    bool Attacking() { return World().GetPool<MeleeAttack>().Has(WeaponEntity()); }
    // The attack animation reaches its hit moment in the next frame.
    void HitEvent() { HeldMelee()->GetGameObject()->GetComponent<WeaponAnimationEventHandler>()->Attack(); }
    // A registered body with health: a 1-unit box with a rigid body that floats (no gravity, no
    // drag), optionally with a side.
    engine::GameObject* Body(const std::string& name, glm::vec3 at,
                             std::optional<BattleSide> side = std::nullopt) {
        engine::GameObject* body = engine::GameObject::Create(name);
        body->GetTransform()->SetPosition(at);
        auto* rb = body->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetDrag(0.0f);
        rb->SetAngularDrag(0.0f);
        body->AddComponent<engine::BoxCollider>();
        body->AddComponent<Health>()->_maxHp = 100;
        if (side) body->AddComponent<Targetable>()->Side = *side;
        EcsFactory::RegisterInEcs(body, World());
        return body;
    }
    static int EntityOf(const engine::GameObject* object) {
        return object->GetComponent<Health>()->EcsEntity();
    }
    int Uses() { return World().GetPool<WeaponDataComponent>().Get(WeaponEntity()).WeaponData->AmmoCount; }
    int BattleRequests() { return static_cast<int>(World().GetPool<TryStartBattleMode>().Count()); }

    bool PressAttack = false;
    bool PressDetonator = false;
    std::vector<SeenDamage> Damages;
    std::vector<SpawnEffect> Effects;
    std::vector<std::string> Sounds;

private:
    std::unique_ptr<ScopedStandIn> _input, _damage, _sounds, _effects;
};

}  // namespace game::test
