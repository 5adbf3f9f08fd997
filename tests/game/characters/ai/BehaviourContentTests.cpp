// Behaviour lists in unit content: each entry names its kind with "$type", kinds mix in one list in
// authored order, a missing field keeps its default, and an entry of no known kind is one log line
// and no behaviour, while the rest of the list still plays.
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/GameTestSupport.h"
#include "game/characters/ai/behaviours/InteractPOIBehaviour.h"
#include "game/characters/ai/behaviours/LaserAttackBehaviour.h"
#include "game/characters/ai/behaviours/Pet_FollowBehaviour.h"
#include "game/characters/ai/behaviours/PursuitEnemyBehaviour.h"
#include "game/characters/ai/behaviours/SimpleAttackBehaviour.h"
#include "game/characters/ai/behaviours/SpiderAttackBehaviour.h"
#include "game/characters/ai/behaviours/SurvivorRetreatBehaviour.h"
#include "game/characters/ai/behaviours/WaitBehaviour.h"
#include "game/characters/units/UnitData.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::AI::Behaviours;

namespace {

// Reads small JSON unit documents into a UnitData with ReadJson and inspects the Behaviours list
// that comes out. As casts one entry back to its concrete kind, so a lookup checks both the kind
// made at that index and, through the result, its field values. One test gives entries nothing but
// a kind, so the values it reads are defaults; the other puts authored fields on either side of an
// entry that cannot be made.
class BehaviourContent : public game::test::GameTest {};

// Gives null for an index past the end, for an empty slot and for an entry of another kind, so a
// null result alone does not tell which happened. The pointer is borrowed: the entry stays owned
// by data.
template <class T>
const T* As(const UnitData& data, size_t i) {
    return i < data.Behaviours.size() ? dynamic_cast<const T*>(data.Behaviours[i].get()) : nullptr;
}

}  // namespace

TEST_F(BehaviourContent, EveryKindReadsFromItsTypeNameWithItsDefaults) {
    UnitData data;
    ASSERT_TRUE(ReadJson(R"({"Behaviours": [
        {"$type": "Wait"}, {"$type": "PursuitEnemy"}, {"$type": "SimpleAttack"}, {"$type": "SpiderAttack"},
        {"$type": "LaserAttack"}, {"$type": "Pet_Follow"}, {"$type": "InteractPOI"}, {"$type": "SurvivorRetreat"}]})",
                         data, "Units/Test.json"));
    // Fixes the list length first; the indices below then follow the order of the entries in the
    // JSON.
    ASSERT_EQ(data.Behaviours.size(), 8u);
    // The null checks are ASSERTs because the next line dereferences the same lookup.
    ASSERT_NE(As<Wait>(data, 0), nullptr);
    EXPECT_FLOAT_EQ(As<Wait>(data, 0)->WaitTime, 0.5f);
    ASSERT_NE(As<PursuitEnemy>(data, 1), nullptr);
    EXPECT_FLOAT_EQ(As<PursuitEnemy>(data, 1)->Speed, 5.0f);
    const SimpleAttack* attack = As<SimpleAttack>(data, 2);
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->Cooldown, 5.0f);
    EXPECT_FLOAT_EQ(attack->AnimationAttackSpeedMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(attack->ProjectileSpeed, 10.0f);
    EXPECT_FLOAT_EQ(attack->ProjectileLifeTime, 10.0f);
    // The projectile speed and lifetime above default to 10, so those two values alone do not make
    // an attack ranged.
    EXPECT_FALSE(attack->RangeAttack());
    ASSERT_NE(As<SpiderAttack>(data, 3), nullptr);
    EXPECT_FLOAT_EQ(As<SpiderAttack>(data, 3)->Cooldown, 2.0f);
    ASSERT_NE(As<LaserAttack>(data, 4), nullptr);
    EXPECT_FLOAT_EQ(As<LaserAttack>(data, 4)->DamageCooldown, 0.1f);
    const Pet_Follow* pet = As<Pet_Follow>(data, 5);
    ASSERT_NE(pet, nullptr);
    EXPECT_FLOAT_EQ(pet->StopDistance, 2.0f);
    EXPECT_FLOAT_EQ(pet->TeleportDistance, 20.0f);
    ASSERT_NE(As<InteractPOI>(data, 6), nullptr);
    EXPECT_FLOAT_EQ(As<InteractPOI>(data, 6)->InteractTime, 2.0f);
    const SurvivorRetreat* retreat = As<SurvivorRetreat>(data, 7);
    ASSERT_NE(retreat, nullptr);
    EXPECT_EQ(retreat->RetreatTriggerName, "Run");
    EXPECT_FLOAT_EQ(retreat->RetreatTime, 5.0f);
    EXPECT_FLOAT_EQ(retreat->CheckDist, 5.0f);
}

TEST_F(BehaviourContent, AuthoredFieldsAreKeptInListOrderAndAnUnknownKindIsOneLineAndNoEntry) {
    LogCapture capture;
    UnitData data;
    ReadJson(R"({"Behaviours": [
        {"$type": "SimpleAttack", "Cooldown": 1.5, "AttackTriggerName": "Punch"},
        {"$type": "Dance"},
        {"$type": "Wait", "WaitTime": 2, "TriggerName": "Idle"}]})",
             data, "Units/Test.json");
    // The unknown kind still takes a slot, so Wait stays at index 2 and code that walks this list
    // can meet a null.
    ASSERT_EQ(data.Behaviours.size(), 3u);
    ASSERT_NE(As<SimpleAttack>(data, 0), nullptr);
    EXPECT_FLOAT_EQ(As<SimpleAttack>(data, 0)->Cooldown, 1.5f);
    EXPECT_EQ(As<SimpleAttack>(data, 0)->AttackTriggerName, "Punch");
    EXPECT_EQ(data.Behaviours[1], nullptr);
    ASSERT_NE(As<Wait>(data, 2), nullptr);
    EXPECT_FLOAT_EQ(As<Wait>(data, 2)->WaitTime, 2.0f);
    // Errors and warnings are added together: the level is left open, but the two good entries
    // must not log at either one.
    EXPECT_EQ(capture.Texts(LogLevel::Error).size() + capture.Texts(LogLevel::Warning).size(), 1u);
    // The line has to name the document, which is the path passed to ReadJson.
    EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "Units/Test.json") ||
                capture.HasContaining(LogLevel::Warning, "Units/Test.json"));
}
