// The damage pipeline through its systems, in the sandbox's order: requests lower health (or heal)
// within [0, maximum], tag the target once, a hurt player flashes the screen and groans while it
// lives, an emptied health dies once and is destroyed, and the player's death is reported with
// its last hit and takes the pets along.
#include "../SystemsTestSupport.h"
#include "../world/ModeTestSupport.h"
#include "engine/core/Log.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/damage/DamageSystem.h"
#include "game/characters/damage/HealthLossCheckSystem.h"
#include "game/characters/damage/LastDamageReasonSystem.h"
#include "game/characters/damage/PlayerDieSystem.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/characters/units/Pet.h"
#include "game/characters/units/Unit.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/messages/UIEvents.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/services/audio/AudioComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// A plain aggregate, so `{5}` is a hit of 5 with reason Unknown and `{4, DamageReason::Unit}`
// names both. A negative value heals.
struct Hit {
    float Value;
    DamageReason Reason = DamageReason::Unknown;
};

class DamagePipeline : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        // The sound names here are the ones the tests compare with `Sounds`.
        Write("GameSettings.json", R"({"$type": "GameSettings", "AudioConfig": {"$type": "AudioConfig",
            "PlayerGetDamageSoundDataType": "PlayerHurt", "PlayerDeathSoundDataType": "PlayerDeath"}})");
        Messenger::Reset();
        LocalAnalytics::Clear();
        // Counts one flash for each event. Step() does not reset the counter, so a test with
        // several cases has to zero it itself.
        Messenger::AddListener<UIEvent_PlayerDamaged>(MessageHandler::Keyed(
            this, 1, [this] { ++Flashes; }, _alive));

        // The sandbox's rows of the damage, destroy-making and death groups, with a look at what
        // each one-frame component holds just before it is deleted.
        Systems->Add<DamageSystem>();
        // Stands before the DelHere of DamageComponent, while the requests of this run still
        // exist.
        Systems->Add<LastDamageReasonSystem>();
        // The place of this probe matters: after DamageSystem has tagged and spawned, and before
        // WasDamage is deleted. Sounds spawned further down the row, by the death group, are not
        // recorded.
        Systems->Add<StandInSystem>([this](EcsSystems&) {
            WasDamageCount = World().GetPool<WasDamage>().Count();
            for (int e : World().Filter<Audio::SpawnSound>().End())
                Sounds.push_back(World().GetPool<Audio::SpawnSound>().Get(e).DataType.value);
        });
        // Requests end here. One made later in the same run, as by `Late`, is not caught by this
        // deletion and waits for DamageSystem in the next run.
        Systems->DelHere<DamageComponent>();
        Systems->Add<HealthLossCheckSystem>();
        // The tag has to outlive HealthLossCheckSystem, which kills only what was hurt in this
        // run, and must be gone before the next run, or an old hit would count again.
        Systems->DelHere<WasDamage>();
        Systems->Add<PlayerDieSystem>();
        // Damage producers of the death group (death explosions) run here, after DamageSystem.
        Systems->Add<StandInSystem>([this](EcsSystems&) {
            // The exchange empties `Late` before calling it, so the callback runs in one Step()
            // only and may itself set a new one.
            if (Late) std::exchange(Late, nullptr)();
            // Read just before GameObjectDestroySystem takes the marked entities away. The ids are
            // kept as plain numbers and may be compared afterwards, but no longer used to reach
            // components.
            for (int e : World().Filter<GameObjectDestroy>().End()) Marked.push_back(e);
        });
        Systems->Add<GameObjectDestroySystem>();
        Systems->DelHere<GameObjectDestroy>();
        Systems->DelHere<Audio::SpawnSound>();
        Systems->Init();
    }
    // The messenger and the analytics log are reached through static calls and not owned by the
    // fixture, so both are emptied again for the next test; the flash listener also captures
    // `this`.
    void TearDown() override {
        Messenger::Reset();
        LocalAnalytics::Clear();
        GameSystemsTest::TearDown();
    }

    // The pointers are not owning. After a killing Step() they can still be read, since the scene
    // object is destroyed in the next Frame(); from then on they must not be touched.
    struct Target {
        GameObject* Object = nullptr;
        Health* Hp = nullptr;
        int Entity = -1;
    };
    // The components and the maximum are set before registration, which gives the object its
    // entity. Health then starts full: a target made with 20 reads 20 without any SetValue.
    Target MakeTarget(const std::string& name, float maxHp, bool player = false) {
        GameObject* object = GameObject::Create(name);
        if (player) object->AddComponent<Player>();
        Health* health = object->AddComponent<Health>();
        health->_maxHp = maxHp;
        EcsFactory::RegisterInEcs(object, World());
        const int entity = health->EcsEntity();
        if (player) {
            // Both tags are added by hand for a player. Unit alone is not enough for a reported
            // death, as the zombie test shows.
            World().GetPool<Unit>().Add(entity);
            World().GetPool<ControlledByPlayer>().Add(entity);
        }
        return {object, health, entity};
    }
    // The pet is given no owner, so a player's death has to find it through the world and not
    // through a link.
    int MakePet(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        Pet* pet = object->AddComponent<Pet>();
        EcsFactory::RegisterInEcs(object, World());
        return pet->EcsEntity();
    }
    // Takes a survivor out of the world before the next case.
    void Remove(const Target& t) {
        std::unordered_set<int> destroyed;
        // A target killed by the systems has no living entity any more and is skipped. The Frame()
        // below then finishes the deferred destroy, so the next case can reuse the name.
        if (World().IsEntityAlive(t.Entity)) EcsFactory::Destroy(t.Entity, World(), destroyed, true);
        Frame();
    }
    // Several requests for one target can wait side by side in the same frame; they are applied in
    // the order they were made.
    void Request(int entity, Hit hit) {
        EcsFactory::CreateDamageComponent(entity, World(), hit.Value, hit.Reason);
    }
    // The records are cleared first, so they describe this run alone. Frame() comes before the
    // systems and completes what the previous step left deferred; objects killed in this run are
    // therefore still in the scene when Step() returns.
    void Step() {
        WasDamageCount = 0;
        Sounds.clear();
        Marked.clear();
        Frame();
        Systems->Run();
    }
    // Gives the source of each death logged since the last Clear(), in order. The expectations
    // inside also fail the calling test if any other kind of event was logged.
    static std::vector<std::string> KillSources() {
        std::vector<std::string> sources;
        for (const AnalyticsRawEvent& event : LocalAnalytics::Events()) {
            EXPECT_EQ(event.Id, "Player killed");
            EXPECT_EQ(event.Data.size(), 1u);
            // EXPECT does not stop the function, so the size is checked again before the first
            // entry is read.
            if (event.Data.size() == 1 && event.Data[0].first == "source")
                sources.push_back(std::get<std::string>(event.Data[0].second));
        }
        return sources;
    }

    int Flashes = 0;
    size_t WasDamageCount = 0;
    std::vector<std::string> Sounds;
    std::vector<int> Marked;
    std::function<void()> Late;

private:
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace

TEST_F(DamagePipeline, RequestsOfAFrameChangeHealthWithinZeroAndTheMaximumAndTagTheTargetOnce) {
    struct Case {
        const char* Name;
        float Current;  // of a maximum of 10
        std::vector<float> Values;
        float Expected;
        bool Dies;
    };
    // Values are applied one by one with the limits kept after each. {6, 6} goes 10, 4, 0. {7, -3}
    // goes 10, 3, 6, while {-3, 7} stays at 10 and then drops to 3; adding the values up first
    // would give 6 both times.
    const Case cases[] = {
        {"two sixes empty it", 10, {6, 6}, 0, true},
        {"a heal stops at the maximum", 8, {-5}, 10, false},
        {"a hit and a heal in one frame", 10, {7, -3}, 6, false},
        {"a heal first cannot go past the maximum", 10, {-3, 7}, 3, false},
        {"nothing lost still counts as hurt", 4, {0}, 4, false},
        {"exactly the rest", 3, {3}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Target t = MakeTarget(c.Name, 10);
        t.Hp->SetValue(c.Current);
        for (float value : c.Values) Request(t.Entity, {value});
        Step();
        // One tag even when two requests hit the same target.
        EXPECT_EQ(WasDamageCount, 1u);
        EXPECT_FALSE(World().GetPool<WasDamage>().Has(t.Entity));  // gone after its group
        EXPECT_EQ(World().GetPool<DamageComponent>().Count(), 0u);
        if (c.Dies) {
            // A single entry: the second six does not mark the target again.
            EXPECT_EQ(Marked, std::vector<int>{t.Entity});
            EXPECT_TRUE(t.Hp->IsDied());
            EXPECT_EQ(t.Hp->CurrentHp(), 0.0f);
            Frame();  // the deferred destroy of the scene object
            EXPECT_EQ(GameObject::Find(c.Name), nullptr);
        } else {
            EXPECT_TRUE(Marked.empty());
            EXPECT_FALSE(t.Hp->IsDied());
            EXPECT_EQ(t.Hp->CurrentHp(), c.Expected);
            Remove(t);
        }
    }
}

TEST_F(DamagePipeline, OnlyAHealthThatWasHurtThisFrameIsKilled) {
    Target never = MakeTarget("NeverHurt", 10);
    never.Hp->SetValue(0);
    Target hurt = MakeTarget("HurtForNothing", 10);
    hurt.Hp->SetValue(0);
    // A request of 0 takes nothing but still sets the WasDamage tag, which is the only difference
    // between the two targets.
    Request(hurt.Entity, {0});
    Step();
    EXPECT_EQ(Marked, std::vector<int>{hurt.Entity});
    EXPECT_FALSE(never.Hp->IsDied());
    // Two more runs show that the untouched health is spared for good and not just killed late.
    Step();
    Step();
    EXPECT_FALSE(never.Hp->IsDied());
    EXPECT_NE(GameObject::Find("NeverHurt"), nullptr);
}

TEST_F(DamagePipeline, ARequestMadeAfterTheDamageSystemActsInTheNextFrameOnly) {
    Target t = MakeTarget("Dummy", 20);
    Late = [&] { Request(t.Entity, {5}); };
    Step();
    EXPECT_EQ(t.Hp->CurrentHp(), 20.0f);
    // The request was made after the deletion of this run, so it is still waiting.
    EXPECT_EQ(World().GetPool<DamageComponent>().Count(), 1u);
    Step();
    EXPECT_EQ(t.Hp->CurrentHp(), 15.0f);
    Step();
    EXPECT_EQ(t.Hp->CurrentHp(), 15.0f);  // applied once, then deleted
}

TEST_F(DamagePipeline, ARequestForAGoneOrReplacedTargetChangesNothing) {
    Target gone = MakeTarget("Gone", 10);
    Request(gone.Entity, {4});
    std::unordered_set<int> destroyed;
    EcsFactory::Destroy(gone.Entity, World(), destroyed, true);
    // The freed id goes to the next new entity: the request must not hurt the newcomer.
    Target newcomer = MakeTarget("Newcomer", 10);
    // Without the reused id the test would prove nothing, so it stops here if the world hands out
    // another one.
    ASSERT_EQ(newcomer.Entity, gone.Entity);
    // Something without a Health (a lamp) gets nothing either.
    const int lamp = World().NewEntity();
    World().GetPool<GameObjectComponent>().Add(lamp);
    Request(lamp, {4, DamageReason::Obstacle});
    Step();
    EXPECT_EQ(newcomer.Hp->CurrentHp(), 10.0f);
    EXPECT_EQ(WasDamageCount, 0u);
    // The stale request leaves no reason on the newcomer either, so its later death could not be
    // blamed on a hit meant for another.
    EXPECT_FALSE(World().GetPool<LastDamageReason>().Has(newcomer.Entity));
    // The cause is still remembered on what has no health.
    ASSERT_TRUE(World().GetPool<LastDamageReason>().Has(lamp));
    EXPECT_EQ(World().GetPool<LastDamageReason>().Get(lamp).Reason, DamageReason::Obstacle);
    EXPECT_EQ(World().GetPool<DamageComponent>().Count(), 0u);
}

TEST_F(DamagePipeline, TheLastRequestOfAFrameIsTheRememberedReason) {
    // The maximum of 100 keeps the target alive through all three hits, which leave it at 97.
    Target t = MakeTarget("Dummy", 100);
    const std::vector<std::vector<Hit>> frames = {
        {{1, DamageReason::Projectile}, {1, DamageReason::MeleeWeapon}},
        {{1, DamageReason::DamageZone}},
        {},  // a frame without hits keeps the reason
    };
    const DamageReason expected[] = {DamageReason::MeleeWeapon, DamageReason::DamageZone,
                                     DamageReason::DamageZone};
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        for (const Hit& hit : frames[i]) Request(t.Entity, hit);
        Step();
        ASSERT_TRUE(World().GetPool<LastDamageReason>().Has(t.Entity));
        EXPECT_EQ(World().GetPool<LastDamageReason>().Get(t.Entity).Reason, expected[i]);
    }
}

// Every request that reaches the player flashes the screen, also one for a player already dead;
// the hurt sound plays only while the player's health stays above 0.
TEST_F(DamagePipeline, EveryHitOnThePlayerFlashesAndOnlyHitsItSurvivesGroan) {
    struct Case {
        const char* Name;
        bool Dead;
        std::vector<float> Values;  // against 10 of 10
        int Flashes;
        std::vector<std::string> Sounds;
        bool Killed;
    };
    // Sounds are decided hit by hit, not once per frame: in {3, 9} the first hit leaves 7 and
    // groans, the second empties the health and is silent, yet both flash. A heal counts as a hit
    // here and groans too.
    const Case cases[] = {
        {"a hit it survives", false, {4}, 1, {"PlayerHurt"}, false},
        {"two hits it survives", false, {3, 3}, 2, {"PlayerHurt", "PlayerHurt"}, false},
        {"the last hit", false, {10}, 1, {}, true},
        {"a hit, then the last one", false, {3, 9}, 2, {"PlayerHurt"}, true},
        {"a heal", false, {-2}, 1, {"PlayerHurt"}, false},
        // A death is final: the hit changes nothing and kills nobody a second time.
        {"a hit on the dead player", true, {-3}, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Flashes = 0;
        Target player = MakeTarget("Player", 10, true);
        if (c.Dead) {
            // Die() is called directly, so the player is dead without a destroy mark and still in
            // the world to receive a request. The -3 would lift the health to 3 if death were not
            // final.
            player.Hp->SetValue(0);
            player.Hp->Die();
        }
        for (float value : c.Values) Request(player.Entity, {value});
        Step();
        EXPECT_EQ(Flashes, c.Flashes);
        EXPECT_EQ(Sounds, c.Sounds);
        EXPECT_EQ(Marked, c.Killed ? std::vector<int>{player.Entity} : std::vector<int>{});
        if (c.Dead) {
            EXPECT_EQ(player.Hp->CurrentHp(), 0.0f);
        }
        EXPECT_EQ(KillSources().size(), c.Killed ? 1u : 0u);
        LocalAnalytics::Clear();
        Remove(player);
    }
    // Anyone else's hits are silent.
    Target crate = MakeTarget("Crate", 10);
    Flashes = 0;
    Request(crate.Entity, {4});
    Step();
    EXPECT_EQ(Flashes, 0);
    EXPECT_TRUE(Sounds.empty());
}

TEST_F(DamagePipeline, ThePlayersDeathIsReportedWithItsLastHitAndTakesEveryPetAlong) {
    struct Case {
        const char* Name;
        std::vector<std::vector<Hit>> Frames;
        const char* Source;
    };
    // The reason comes from the last request of the killing frame, not from the hit that emptied
    // the health: in the third case 10 already kills, but the later Vehicle hit is reported. In
    // the second case the 4 and the 6 add up to 10 over three frames, the middle one without a
    // hit.
    const Case cases[] = {
        {"killed in one frame by the later of two hits",
         {{{4, DamageReason::Projectile}, {8, DamageReason::Unit}}},
         "Unit"},
        {"hurt, then killed in a later frame",
         {{{4, DamageReason::Projectile}}, {}, {{6, DamageReason::PhysicCollision}}},
         "PhysicCollision"},
        {"a hit after the killing one in the same frame",
         {{{10, DamageReason::DamageZone}, {1, DamageReason::Vehicle}}},
         "Vehicle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LocalAnalytics::Clear();
        Target player = MakeTarget("Player", 10, true);
        const int dog = MakePet("Dog");
        const int cat = MakePet("Cat");
        Target bystander = MakeTarget("Bystander", 10);
        for (size_t i = 0; i < c.Frames.size(); ++i) {
            for (const Hit& hit : c.Frames[i]) Request(player.Entity, hit);
            Step();
            // Until the last frame of a case the player is only hurt, and nothing may be reported.
            if (i + 1 < c.Frames.size()) {
                EXPECT_TRUE(KillSources().empty());
            }
        }
        EXPECT_EQ(KillSources(), std::vector<std::string>{c.Source});
        // The player and its two pets; the bystander is not among them.
        EXPECT_EQ(Marked.size(), 3u);
        EXPECT_NE(std::find(Marked.begin(), Marked.end(), dog), Marked.end());
        EXPECT_NE(std::find(Marked.begin(), Marked.end(), cat), Marked.end());
        Frame();
        EXPECT_EQ(GameObject::Find("Player"), nullptr);
        EXPECT_EQ(GameObject::Find("Dog"), nullptr);
        EXPECT_EQ(GameObject::Find("Cat"), nullptr);
        ASSERT_NE(GameObject::Find("Bystander"), nullptr);
        // The log is not cleared before this extra run, so a second report would make the count 2.
        Step();
        EXPECT_EQ(KillSources().size(), 1u);  // reported once
        Remove(bystander);
    }
}

TEST_F(DamagePipeline, APlayerRemovedWithoutAnyHitIsReportedAsUnknown) {
    Target player = MakeTarget("Player", 10, true);
    const int pet = MakePet("Dog");
    // What a destroy zone does: a mark, no damage request.
    World().GetPool<GameObjectDestroy>().Add(player.Entity);
    // The mark is already there when the row starts, so PlayerDieSystem meets a player with full
    // health and no remembered reason; it goes by the mark and reports "Unknown".
    Step();
    EXPECT_EQ(KillSources(), std::vector<std::string>{"Unknown"});
    EXPECT_EQ(Marked.size(), 2u);
    // The pet is marked ahead of GameObjectDestroySystem in the row, so it is gone within the same
    // step as the player.
    EXPECT_FALSE(World().IsEntityAlive(pet));
    EXPECT_EQ(Flashes, 0);
}

TEST_F(DamagePipeline, AUnitThatIsNotThePlayerDiesWithoutAReport) {
    Target zombie = MakeTarget("Zombie", 10);
    World().GetPool<Unit>().Add(zombie.Entity);
    const int pet = MakePet("Dog");
    Request(zombie.Entity, {10, DamageReason::Projectile});
    Step();
    EXPECT_TRUE(zombie.Hp->IsDied());
    EXPECT_TRUE(KillSources().empty());
    // Pets go only with the player, not with any unit that dies.
    EXPECT_TRUE(World().IsEntityAlive(pet));
}

// A request without a number would leave a health that can never die again; it is dropped.
TEST_F(DamagePipeline, ARequestWithoutANumberChangesNothingWithOneErrorLine) {
    Target t = MakeTarget("Dummy", 10);
    // Has to exist before Step(), where the bad request is met and the error logged.
    LogCapture log;
    Request(t.Entity, {std::nanf(""), DamageReason::Obstacle});
    // Queued behind the bad request to show that only that one is dropped: 10 becomes 7.
    Request(t.Entity, {3});
    Step();
    EXPECT_EQ(t.Hp->CurrentHp(), 7.0f);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    // The remaining 7 empties the health exactly. Had NaN got into it, comparisons with 0 would be
    // false and the target would never die.
    Request(t.Entity, {7});
    Step();
    EXPECT_TRUE(t.Hp->IsDied());
}
