// The shipped fighters' behaviour lists: every fighter of the AI arena pursues, attacks and
// waits, and its clips carry the events and triggers those behaviours rely on; the ranged unit
// shoots its own template from a muzzle outside its body on a layer that meets the player; the
// turret's beam is its own, with a line and a hit effect apart from the beam's effects, and it
// turns (as the flyer flies) through a flying mover's rotator; and
// the arena's attackers of the player deal little enough damage for a minute of battle.
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/GameModule.h"
#include "game/GameTestSupport.h"
#include "game/characters/ai/MoveAgentSpace.h"
#include "game/characters/ai/behaviours/LaserAttackBehaviour.h"
#include "game/characters/ai/behaviours/PursuitEnemyBehaviour.h"
#include "game/characters/ai/behaviours/SimpleAttackBehaviour.h"
#include "game/characters/ai/behaviours/WaitBehaviour.h"
#include "game/characters/health/Health.h"
#include "game/characters/stats/StatsInfo.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/utils/PhysicsLayers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::AI::Behaviours;

namespace {

// Loads the shipped unit templates and checks that their data fits together: behaviours against
// animator clips, projectile against collision layers and range, beam against the object that
// turns it, and the arena's total damage against the player's health. UnitOf gets from a loaded
// template to its unit and Find from the unit's data to one behaviour, both giving null when there
// is nothing to return. Checks on types and numbers read the template directly; those on how the
// Spitter's and the turret's own objects hang together are made on an instantiated copy.
class ShippedBehaviours : public game::test::ShippedContentTest {
protected:
    static const UnitObject* UnitOf(const ObjRef<GameObject>& root) {
        return root ? root->GetComponent<UnitObject>() : nullptr;
    }
    // Gives the first entry that is a T or derives from it, so a second one of the same kind is
    // not seen. The pointer still belongs to the unit's data and must not outlive it.
    template <class T>
    static const T* Find(const UnitData& data) {
        for (const auto& entry : data.Behaviours)
            if (const auto* found = dynamic_cast<const T*>(entry.get())) return found;
        return nullptr;
    }
};

// These units must keep exactly three behaviours in the order pursuit, attack, wait, because the
// test below casts them by index.
const char* const kFighters[] = {"Units/Enemy", "Units/Ally", "Units/Spitter", "Units/Flyer"};

}  // namespace

TEST_F(ShippedBehaviours, FightersPursueAttackAndWaitAndTheirClipsCarryWhatThatNeeds) {
    for (const char* path : kFighters) {
        SCOPED_TRACE(path);
        const ObjRef<GameObject> root = Content::LoadTemplate(path);
        const UnitObject* unit = UnitOf(root);
        ASSERT_NE(unit, nullptr);
        const UnitData& data = unit->UnitData();
        ASSERT_EQ(data.Behaviours.size(), 3u);
        const auto* pursuit = dynamic_cast<const PursuitEnemy*>(data.Behaviours[0].get());
        const auto* attack = dynamic_cast<const SimpleAttack*>(data.Behaviours[1].get());
        const auto* wait = dynamic_cast<const Wait*>(data.Behaviours[2].get());
        ASSERT_NE(pursuit, nullptr);
        ASSERT_NE(attack, nullptr);
        ASSERT_NE(wait, nullptr);

        const Animator* animator = unit->UnitView()->_animator.Get();
        ASSERT_NE(animator, nullptr);
        std::set<std::string> triggers;
        const AnimatorState* clip = nullptr;
        // Gathers the trigger of each state for the lookups below and keeps the state started by
        // the attack trigger; if several share that trigger, the last one is examined.
        for (const AnimatorState& state : animator->States) {
            triggers.insert(state.Trigger);
            if (state.Trigger == attack->AttackTriggerName) clip = &state;
        }
        EXPECT_TRUE(triggers.count(pursuit->RunTriggerName)) << pursuit->RunTriggerName;
        EXPECT_TRUE(triggers.count(wait->TriggerName)) << wait->TriggerName;
        ASSERT_NE(clip, nullptr) << attack->AttackTriggerName;
        // The strike lands at "StartAttack" and the swing ends at "EndAttack", within the clip.
        float start = -1.0f, end = -1.0f;
        // Both times start at -1 so that a missing event fails the checks: without StartAttack, -1
        // is not at least 0, and without EndAttack, -1 is not after a valid start.
        for (const AnimationEvent& event : clip->Events) {
            if (event.Function == "StartAttack") start = event.Time;
            if (event.Function == "EndAttack") end = event.Time;
        }
        EXPECT_GE(start, 0.0f);
        EXPECT_GT(end, start);
        EXPECT_LE(end, clip->Length);
        EXPECT_FALSE(clip->Loop);
    }
}

TEST_F(ShippedBehaviours, TheSpitterShootsItsShotFromAMuzzleOutsideItsBodyOnALayerThatMeetsThePlayer) {
    const ObjRef<GameObject> root = Content::LoadTemplate("Units/Spitter");
    ASSERT_TRUE(root);
    // The copy stands unrotated at the origin, so the muzzle's world x and z further down are also
    // its offset from the unit's root.
    GameObject* spitter = Instantiate(root.Get(), glm::vec3(0.0f), Quat::Identity());
    const auto* attack = Find<SimpleAttack>(spitter->GetComponent<UnitObject>()->UnitData());
    ASSERT_NE(attack, nullptr);
    ASSERT_TRUE(attack->RangeAttack());
    // The muzzle is the copy's own, outside its capsule.
    const Transform* muzzle = attack->ProjectileDummy.Get();
    ASSERT_NE(muzzle, nullptr);
    bool inCopy = false;
    // Climbs from the muzzle to the top of its hierarchy. A reference still pointing into the
    // template would never meet the copy's root.
    for (const Transform* t = muzzle; t; t = t->Parent()) inCopy |= t == spitter->GetTransform();
    EXPECT_TRUE(inCopy);
    const auto* capsule = spitter->GetComponentInChildren<CapsuleCollider>(true);
    ASSERT_NE(capsule, nullptr);
    const glm::vec3 at = muzzle->Position();
    // Height is left out: a muzzle straight above the body has distance 0 here and fails, however
    // high it sits.
    EXPECT_GT(glm::length(glm::vec2(at.x, at.z)), capsule->Radius());

    const GameObject* shot = attack->ProjectilePrefab.Get();
    const auto* body = shot->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->UseGravity());
    const ObjRef<GameObject> player = Content::LoadTemplate("Characters/Player");
    ASSERT_TRUE(player);
    // False means that the pair of layers is not ignored, so the shot can hit the player.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(shot->Layer(), player->Layer()));
    // Lifetime times speed is how far a shot can fly, and it must exceed the attack radius. For
    // example, 2 s at 10 units a second covers 20 units, enough for a radius of 15 but not for one
    // of 20.
    EXPECT_GT(attack->ProjectileLifeTime * attack->ProjectileSpeed,
              Stats::StatsInfo(spitter->GetComponent<UnitObject>()->UnitData().StatsData)
                  .GetValue(Stats::StatType::AttackRadius));
}

TEST_F(ShippedBehaviours, TheArenasAttackersOfThePlayerLetItLastAMinuteOfBattle) {
    std::ifstream file(std::string(SANDBOX_SOURCE_DIR) + "/content/Scenes/Map_AIArena.json");
    const nlohmann::json scene = nlohmann::json::parse(file);
    float damagePerSecond = 0.0f;
    int attackers = 0;
    for (const auto& object : scene.at("objects")) {
        // Objects written out in the scene itself carry no template and are left out of the sum. A
        // template placed twice is counted twice, as two units.
        if (!object.contains("$template")) continue;
        const ObjRef<GameObject> root = Content::LoadTemplate(object.at("$template").get<std::string>());
        const UnitObject* unit = UnitOf(root);
        if (!unit) continue;
        const UnitData& data = unit->UnitData();
        const auto& sides = data.AttackPrioritySides;
        // Units that do not list the player's side among their targets, such as its allies, add
        // nothing to the damage.
        if (std::find(sides.begin(), sides.end(), BattleSide::Player) == sides.end()) continue;
        const float damage = Stats::StatsInfo(data.StatsData).GetValue(Stats::StatType::Damage);
        // Damage over cooldown is the rate of a unit that never stops hitting: 5 damage every 2 s
        // adds 2.5 a second. A unit with both kinds of attack adds both rates but counts as one
        // attacker.
        if (const auto* attack = Find<SimpleAttack>(data)) damagePerSecond += damage / attack->Cooldown;
        if (const auto* laser = Find<LaserAttack>(data)) damagePerSecond += damage / laser->DamageCooldown;
        ++attackers;
    }
    // Without a minimum, a scene in which no attacker was recognised would give zero damage and
    // pass the check below.
    EXPECT_GE(attackers, 3);
    const ObjRef<GameObject> player = Content::LoadTemplate("Characters/Player");
    ASSERT_TRUE(player);
    const float health = player->GetComponent<Health>()->_maxHp;
    // This is the worst case, with every counted attacker striking without pause for the full 60
    // s. At 1.5 damage a second that makes 90, which a player with 100 health outlasts.
    EXPECT_LT(damagePerSecond * 60.0f, health) << damagePerSecond << " per second";
}

TEST_F(ShippedBehaviours, TheTurretFiresItsOwnBeamAndTurnsThroughItsMoversRotator) {
    const ObjRef<GameObject> root = Content::LoadTemplate("Units/LaserTurret");
    ASSERT_TRUE(root);
    GameObject* turret = Instantiate(root.Get(), glm::vec3(0.0f), Quat::Identity());
    const UnitObject* unit = turret->GetComponent<UnitObject>();
    const auto* laser = Find<LaserAttack>(unit->UnitData());
    ASSERT_NE(laser, nullptr);
    const Laser* beam = laser->Laser.Get();
    ASSERT_NE(beam, nullptr);
    EXPECT_NE(beam->GetComponent<LineRenderer>(), nullptr);
    // Fatal on failure, because the climb below starts from this reference.
    ASSERT_TRUE(beam->_hitEffect);
    // The hit effect is not under the beam, so the beam's effects never switch it.
    for (const Transform* t = beam->_hitEffect.Get(); t; t = t->Parent()) EXPECT_NE(t, beam->GetTransform());
    // The beam turns with the mover's object.
    const AMoveAgent* agent = unit->UnitPhysics()->MoveAgent();
    ASSERT_NE(agent, nullptr);
    bool turns = false;
    // The climb starts at the beam itself, so it passes whether the beam sits on the mover's
    // object or anywhere beneath it.
    for (const Transform* t = beam->GetTransform(); t; t = t->Parent()) turns |= t == agent->GetTransform();
    EXPECT_TRUE(turns);
    EXPECT_NE(agent->TransformRotator(), nullptr);

    const ObjRef<GameObject> flyer = Content::LoadTemplate("Units/Flyer");
    ASSERT_TRUE(flyer);
    const AMoveAgent* wings = UnitOf(flyer)->UnitPhysics()->MoveAgent();
    // The cast gives null for another kind of mover as well as for none at all, so both fail here.
    EXPECT_NE(dynamic_cast<const MoveAgentSpace*>(wings), nullptr);
    EXPECT_NE(wings->TransformRotator(), nullptr);
}
