// The meat grinder: what it captures (and what it never does), the pull to its point, destruction
// without a ragdoll, end effects each after its own delay, the working view, and a grinder that
// goes away while it holds bodies.
#include "HazardTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/vehicles/VehicleZoneCheckSystem.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/world/hazards/MeatGrinderSystem.h"
#include "game/world/placing/PlacingComponents.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Drives a grinder and crates frame by frame and checks capture, pull, destruction and end
// effects. The system under test stands between two probes: the one before it counts enter events
// into the grinder, the one after it records which entities are marked for destruction and with
// which tags. The destroy system runs last, so a mark is recorded before that system handles it.
// Both counters live in the fixture and keep growing, so tests that loop over cases reset what
// they compare.
class MeatGrinders : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        AddProbe([this] { GrinderEntries += TriggerEntriesInto<MeatGrinder>(); });
        Systems->Add<MeatGrinderSystem>();
        // Must stay between the grinder system and the destroy system: earlier it would miss marks
        // set in this frame, later the destroy system would already have had its turn.
        AddProbe([this] { SeeMarks(); });
        Systems->Add<GameObjectDestroySystem>();
        Systems->Init();
    }

    // A grinder at the origin with a 2 m trigger volume, registered.
    MeatGrinder* Grinder(bool withView = true) {
        GameObject* object = GameObject::Create("Grinder");
        AddTrigger(object, glm::vec3(2.0f));
        auto* grinder = object->AddComponent<MeatGrinder>();
        // Without the view the Animator stays unset and ProcessEffects stays empty, so the grinder
        // has to do its work with neither.
        if (withView) {
            grinder->Animator = object->AddComponent<Animator>();
            GameObject* sparks = GameObject::Create("Sparks");
            sparks->GetTransform()->SetParent(object->GetTransform(), false);
            auto* particles = sparks->AddComponent<ParticleSystem>();
            particles->Stop(true, true);  // it played on waking; the grinder starts it when it works
            grinder->ProcessEffects.emplace_back(particles);
        }
        Collect(object);
        return grinder;
    }
    // A free 0.5 m crate with a collector, registered, inside the volume 0.9 m above the point.
    CollisionCollector* Crate(const char* name = "Crate", glm::vec3 at = {0.0f, 0.9f, 0.0f}) {
        // The crate spans 0.65 to 1.15 m in height and the volume ends at 1 m, so the two overlap
        // from the start, while the centre is still 0.9 m from the point.
        GameObject* crate = Box(name, at, 10.0f, false, glm::vec3(0.5f));
        return Collect(crate);
    }
    // Appends one entry for each marked entity in each frame. An entity still marked in a later
    // frame would be listed twice, so the tests' checks on the size of Marks also catch a repeated
    // mark.
    void SeeMarks() {
        for (int e : World().Filter<GameObjectDestroy>().End())
            Marks.push_back({e, World().GetPool<DieWithoutRagdoll>().Has(e),
                             World().GetPool<DieWithoutEffect>().Has(e), World().GetPool<DieWithoutDamage>().Has(e)});
    }

    struct Mark {
        int Entity;
        bool WithoutRagdoll, WithoutEffect, WithoutDamage;
    };
    int GrinderEntries = 0;
    std::vector<Mark> Marks;
};

}  // namespace

TEST_F(MeatGrinders, TakesOnlyFreeBodiesAndNothingWhileCarried) {
    struct Case {
        const char* Name;
        std::function<void(CollisionCollector& crate, MeatGrinder& grinder)> Prepare;
        bool Taken;
    };
    const Case cases[] = {
        {"a free body", [](CollisionCollector&, MeatGrinder&) {}, true},
        {"a kinematic body", [](CollisionCollector& c, MeatGrinder&) { c.RB()->SetIsKinematic(true); }, false},
        {"a body that ignores grinders",
         [](CollisionCollector& c, MeatGrinder&) { c.GetGameObject()->AddComponent<IgnoreMeatGrinder>(); }, false},
        {"a carried body",
         [this](CollisionCollector& c, MeatGrinder&) { World().GetPool<IsBusy>().Add(c.EcsEntity()); }, false},
        {"a vehicle's enter zone",
         [](CollisionCollector& c, MeatGrinder&) {
             c.GetGameObject()->SetTag(VehicleZoneCheckSystem::vehicleEnterZoneTag);
         },
         false},
        {"while the grinder is carried",
         [this](CollisionCollector&, MeatGrinder& g) { World().GetPool<IsBusy>().Add(g.EcsEntity()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MeatGrinder* grinder = Grinder();
        CollisionCollector* crate = Crate();
        // Runs after both objects are registered, because some cases add to the pools by entity,
        // and before RunFrame, so the state is in place when the enter event is handled.
        c.Prepare(*crate, *grinder);
        GrinderEntries = 0;
        const ObjRef<GameObject> handle(crate->GetGameObject());
        const int entity = crate->EcsEntity();
        RunFrame();
        // Without an entry a refused body would prove nothing: the grinder might just never have
        // met it.
        ASSERT_GT(GrinderEntries, 0) << "the grinder must have heard the crate enter";
        EXPECT_EQ(World().GetPool<InMeatGrinder>().Has(entity), c.Taken);
        EXPECT_EQ(grinder->InsideEntities.size(), c.Taken ? 1u : 0u);
        // A captured body is busy, kinematic and without its collider. For a refused one the
        // collider alone is checked, since two of the cases make the crate kinematic or busy
        // themselves.
        if (c.Taken) {
            EXPECT_TRUE(World().GetPool<IsBusy>().Has(entity));
            EXPECT_TRUE(crate->RB()->IsKinematic());
            EXPECT_FALSE(crate->GetGameObject()->GetComponent<BoxCollider>()->Enabled());
        } else {
            EXPECT_TRUE(crate->GetGameObject()->GetComponent<BoxCollider>()->Enabled());
        }
        // Thirty frames are ample: a captured crate needs six from this height.
        for (int i = 0; i < 30; ++i) RunFrame();
        EXPECT_EQ(!handle, c.Taken) << "a taken body is pulled in and destroyed, any other stays";
        if (handle) {
            // One frame of pulling would already bring the scale down to about 0.93, so this shows
            // that a refused body was not pulled at all.
            EXPECT_NEAR(crate->GetTransform()->LocalScale().x, 1.0f, 1e-6f);
            Remove(handle.Get());
        }
        Remove(grinder->GetGameObject());
        Marks.clear();
    }
}

TEST_F(MeatGrinders, ABodyIsPulledAndShrunkThenDestroyedWithoutARagdollOnly) {
    MeatGrinder* grinder = Grinder();
    CollisionCollector* crate = Crate();
    const int entity = crate->EcsEntity();
    RunFrame();
    ASSERT_EQ(grinder->InsideEntities.size(), 1u);
    // 5 m/s for one 1/64 s frame from 0.9 m; the scale blends towards 0.1 by 5/64.
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.9f - 5.0f / 64, 1e-4f);
    // With 5/64 = 0.078125 the scale comes to 1 - 0.9 * 0.078125, about 0.9297, and the height
    // above to about 0.8219.
    EXPECT_NEAR(crate->GetTransform()->LocalScale().x, 1.0f + (0.1f - 1.0f) * 5.0f / 64, 1e-4f);
    EXPECT_NEAR(crate->RB()->Position().y, crate->GetTransform()->Position().y, 1e-5f)
        << "the body follows the transform within the frame";
    // Starts at 1 for the frame already run. The loop tests Marks first, so the count stops rising
    // once a mark is seen. After five frames the crate is still 0.509 m away, after six 0.431 m,
    // which gives 6. Without a mark the loop ends after 30 frames and the size check fails.
    int frames = 1;
    while (Marks.empty() && frames++ < 30) RunFrame();
    ASSERT_EQ(Marks.size(), 1u);
    EXPECT_EQ(Marks[0].Entity, entity);
    EXPECT_TRUE(Marks[0].WithoutRagdoll);
    EXPECT_FALSE(Marks[0].WithoutEffect);
    EXPECT_FALSE(Marks[0].WithoutDamage);
    // 0.9 m at 5/64 m a frame: within 0.5 m of the point after the sixth frame.
    EXPECT_EQ(frames, 6);
}

TEST_F(MeatGrinders, EachEndEffectComesItsDelayAfterItsOwnDestructionAndTheViewWaitsForTheLast) {
    struct Case {
        const char* Name;
        bool WithView;
        int SecondCrateFrame;  // 0: one crate
        // Frames, counted from 1, in which an end effect must be requested.
        std::vector<int> EffectFrames;
    };
    // 0.25 s frames: a crate 0.9 m away arrives in its first frame; 1.5 s less the first frame's
    // 0.25 s leaves five frames.
    const Case cases[] = {
        {"one crate", true, 0, {6}},
        {"two crates", true, 3, {6, 8}},
        {"no animator or particles", false, 3, {6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MeatGrinder* grinder = Grinder(c.WithView);
        Crate("A");
        std::vector<int> effectFrames;
        std::vector<bool> working;
        for (int frame = 1; frame <= 10; ++frame) {
            // Crate B is made just before its frame runs and arrives within it, so its effect is
            // due five frames later, at 3 + 5 = 8, whatever the first crate's timer says.
            if (frame == c.SecondCrateFrame) Crate("B");
            // The physics step is as long as the frame. At 5 m/s a crate could cover 1.25 m in it,
            // more than the 0.9 m it has to go.
            RunFrameOf(0.25f);
            // Taking the requests out each frame counts each one once, under the frame that made
            // it.
            for (const SpawnEffect& effect : TakeEffects()) {
                effectFrames.push_back(frame);
                EXPECT_EQ(effect.Parent.Get(), grinder->GetTransform());
            }
            working.push_back(grinder->Process);
            if (c.WithView) {
                EXPECT_EQ(grinder->Animator->GetBool("Process"), grinder->Process) << "frame " << frame;
                EXPECT_EQ(grinder->ProcessEffects[0]->IsEmitting(), grinder->Process) << "frame " << frame;
            }
        }
        EXPECT_EQ(effectFrames, c.EffectFrames);
        // The grinder already reads as idle in the frame of the last effect. With effects at 6 and
        // 8 it must keep working through frame 7, past the first effect.
        const int last = c.EffectFrames.back();
        for (int frame = 1; frame <= 10; ++frame)
            EXPECT_EQ(working[static_cast<size_t>(frame - 1)], frame < last) << "frame " << frame;
        EXPECT_EQ(Marks.size(), c.SecondCrateFrame ? 2u : 1u);
        Remove(grinder->GetGameObject());
        Marks.clear();
    }
}

TEST_F(MeatGrinders, AGrinderThatGoesAwayDestroysWhatItHoldsWithoutAnEndEffect) {
    MeatGrinder* grinder = Grinder();
    grinder->AttractionMoveSpeed = 0.0f;  // the crate never arrives
    CollisionCollector* crate = Crate();
    const ObjRef<GameObject> handle(crate->GetGameObject());
    RunFrame();
    RunFrame();
    ASSERT_EQ(grinder->InsideEntities.size(), 1u);
    // The crate is held but not marked, so a mark found later can only follow from the grinder's
    // going away.
    ASSERT_TRUE(Marks.empty());
    Object::Destroy(grinder->GetGameObject());
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_FALSE(handle) << "no body is left hanging, kinematic and busy, for ever";
    ASSERT_EQ(Marks.size(), 1u);
    // The held crate is destroyed with the same tag as one that reaches the point, but no end
    // effect may be requested for it.
    EXPECT_TRUE(Marks[0].WithoutRagdoll);
    EXPECT_TRUE(TakeEffects().empty());
}
