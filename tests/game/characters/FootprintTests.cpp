// Footprints through their system: laid every `_minDistance` of travel counted from the world
// origin, tinted, left where they were laid, and gone after their life span or with their emitter.
#include "../SystemsTestSupport.h"
#include "../world/ModeTestSupport.h"
#include "engine/content/Content.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Math.h"
#include "game/characters/footsteps/FootstepComponents.h"
#include "game/characters/footsteps/SpawnFootstepEffectSystem.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/lifetime/LifeTimeComponentSystem.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// The quarter turn that lays the quad flat sits on the child, which leaves the root's rotation
// free to carry the emitter's heading. The renderer is found through the child's id, and its white
// colour makes a tint visible.
constexpr const char* kFootprint = R"({"name": "Footprint",
  "components": [{"$type": "FootstepEffect", "_spriteRenderer": {"$obj": "quad", "$comp": "MeshRenderer"}}],
  "children": [{"id": "quad", "name": "Quad", "rotation": [90, 0, 0], "components": [
    {"$type": "MeshFilter", "Primitive": "Quad"},
    {"$type": "MeshRenderer", "Material": {"Color": {"r": 1, "g": 1, "b": 1, "a": 1}}}]}]})";

// The four channels all differ, alpha included, so a swapped or dropped channel fails the
// comparison.
const Color kRed{1.0f, 0.1f, 0.2f, 0.8f};

// Sets up one walker whose emitter is ready to lay prints. Tests move its transform, step the
// systems and look at the prints in both forms: as scene objects and as entities.
class Footprints : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        Write("Footprint.json", kFootprint);
        // Spawning runs before the life time count, so a print's first frame already counts.
        // Destruction runs last, so an entity marked by the count goes in the same step.
        Systems->Add<SpawnFootstepEffectSystem>();
        Systems->Add<LifeTimeComponentSystem>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->Init();

        GameObject* walker = GameObject::Create("walker");
        Emitter = walker->AddComponent<SpawnFootstepEffect>();
        Emitter->_color = kRed;
        Emitter->_prefab = Content::LoadTemplate("Footprint")->GetComponent<FootstepEffect>();
        EcsFactory::RegisterInEcs(walker, World());
    }
    void TearDown() override { GameSystemsTest::TearDown(); }
    // The loaded template is not among the results: the count is still zero before the first print
    // is laid.
    static std::vector<FootstepEffect*> Prints() { return Object::FindObjectsOfType<FootstepEffect>(); }
    // Searches the world for the entity that holds this object and returns -1 if there is none,
    // which is how a test sees that the entity went before its object.
    int EntityOf(const GameObject* object) {
        auto& objects = World().GetPool<GameObjectComponent>();
        for (int entity : World().Filter<GameObjectComponent>().End())
            if (objects.Get(entity).Value.Get() == object) return entity;
        return -1;
    }

    SpawnFootstepEffect* Emitter = nullptr;
};

}  // namespace

TEST_F(Footprints, TheFirstPrintWaitsForMinDistanceFromTheOriginThenOneEveryMinDistance) {
    struct Move {
        glm::vec3 To;
        bool Laid;
    };
    // Distance is the straight line from the last print, or from the origin before the first, and
    // exactly 3 is enough. After the print at (0, 0, 3), the moves to (0, 0, 5.5) and (2, 0, 3)
    // cover more than 3 m of path, but end only 2.5 and 2 m away, so nothing is laid.
    const Move walk[] = {
        {{0, 0, 0}, false},    {{1, 0, 1}, false}, {{2.9f, 0, 0}, false}, {{0, 0, 3}, true},
        {{0, 0, 5.5f}, false}, {{2, 0, 3}, false}, {{0, 0, 6}, true},     {{0, 0, 6.5f}, false},
        {{0, 0, 9}, true},     {{0, 3, 9}, true},  // any direction counts, up too
    };
    std::vector<glm::vec3> expected;
    for (const Move& move : walk) {
        SCOPED_TRACE(testing::Message() << "to " << move.To.x << ", " << move.To.y << ", " << move.To.z);
        Emitter->GetTransform()->SetPosition(move.To);
        const size_t before = Prints().size();
        Step();
        if (move.Laid) expected.push_back(move.To);
        ASSERT_EQ(Prints().size(), expected.size());
        // The total above could also match if an old print vanished as a new one came; comparing
        // with the count before the step ties the change to this move.
        EXPECT_EQ(Prints().size() > before, move.Laid);
        if (move.Laid) {
            EXPECT_EQ(Emitter->LastSpawnPosition, move.To);
        }
    }
    std::vector<glm::vec3> laid;
    for (FootstepEffect* print : Prints()) laid.push_back(print->GetTransform()->Position());
    // Compares order as well as positions, so the search has to return the prints in the order
    // they were laid.
    EXPECT_EQ(laid, expected);
}

TEST_F(Footprints, APrintIsATintedChildEntityWithItsLifeTimeLeftWhereItWasLaid) {
    Emitter->_lifeTime = 7.5f;
    // 4 m from the origin is past the minimum distance, so the first step lays a print.
    Emitter->GetTransform()->SetPosition({4, 0, 0});
    Emitter->GetTransform()->SetEulerAngles({0, 90, 0});
    Step();
    auto prints = Prints();
    ASSERT_EQ(prints.size(), 1u);
    FootstepEffect* print = prints[0];
    const int entity = EntityOf(print->GetGameObject());
    ASSERT_GE(entity, 0);

    ASSERT_TRUE(World().GetPool<LifeTime>().Has(entity));
    EXPECT_FLOAT_EQ(World().GetPool<LifeTime>().Get(entity).total, 7.5f);
    ASSERT_TRUE(World().GetPool<Parent>().Has(entity));
    // The link to the emitter exists between entities only. The print's transform has no parent,
    // as checked below, so it does not follow the walker.
    EXPECT_EQ(World().GetPool<Parent>().Get(entity).Entity.Id, Emitter->EcsEntity());
    EXPECT_TRUE(World().GetPool<HasChild>().Has(Emitter->EcsEntity()));

    // Its own material carries the tint; the template's renderer keeps its white.
    ASSERT_NE(print->_spriteRenderer.Get(), nullptr);
    EXPECT_EQ(print->_spriteRenderer->GetMaterial()->GetColor(), kRed);
    EXPECT_EQ(Emitter->_prefab->_spriteRenderer->SharedMaterial()->GetColor(), (Color{1, 1, 1, 1}));

    EXPECT_EQ(print->GetTransform()->Parent(), nullptr);
    EXPECT_NEAR(Quat::Angle(print->GetTransform()->Rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.01f);
    // One metre is too short for a second print, so this step only shows that the first one stays
    // behind.
    Emitter->GetTransform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(print->GetTransform()->Position(), glm::vec3(4, 0, 0));
}

TEST_F(Footprints, PrintsAppearAtTheDummyWithItsRotation) {
    // The foot hangs 1 m behind the walker and is turned by 45 degrees, so a print placed or
    // turned by the walker itself would fail.
    GameObject* foot = GameObject::Create("foot");
    foot->GetTransform()->SetParent(Emitter->GetTransform(), false);
    foot->GetTransform()->SetLocalPosition({0, 0, -1});
    foot->GetTransform()->SetLocalEulerAngles({0, 45, 0});
    Emitter->_dummy = foot->GetTransform();
    // The walker is past 3 m, its foot is not yet.
    Emitter->GetTransform()->SetPosition({0, 0, 3.5f});
    Step();
    EXPECT_TRUE(Prints().empty());
    Emitter->GetTransform()->SetPosition({0, 0, 4});
    Step();
    const auto prints = Prints();
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0]->GetTransform()->Position(), glm::vec3(0, 0, 3));
    // The emitter remembers the foot's position, not the walker's (0, 0, 4), so the next distance
    // is measured from foot to foot.
    EXPECT_EQ(Emitter->LastSpawnPosition, glm::vec3(0, 0, 3));
    EXPECT_NEAR(Quat::Angle(prints[0]->GetTransform()->Rotation(), Quat::Euler(0, 45, 0)), 0.0f, 0.01f);
}

TEST_F(Footprints, APrintGoesAfterItsLifeSpanOrWithItsEmitter) {
    // A quarter second is 16 frames of 1/64 s. The laying step is the first of them and the 14
    // below bring the count to 15, one short of the end.
    Emitter->_lifeTime = 0.25f;
    Emitter->GetTransform()->SetPosition({3, 0, 0});
    Step();
    ObjRef<FootstepEffect> first(Prints().at(0));
    Step(14);
    const int entity = EntityOf(first->GetGameObject());
    ASSERT_GE(entity, 0);
    EXPECT_TRUE(World().GetPool<LifeTime>().Has(entity));
    // The 16th counted frame marks it and its entity goes; the object goes at the end of the next frame.
    Step();
    // The object can still be read here although its entity is gone. It must outlive the entity
    // until the next frame ends.
    EXPECT_EQ(EntityOf(first->GetGameObject()), -1);
    Frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(World().GetPool<HasChild>().Has(Emitter->EcsEntity()));

    // A span this long cannot run out during the test, so only the emitter's end can remove these
    // prints.
    Emitter->_lifeTime = 100.0f;
    Emitter->GetTransform()->SetPosition({6, 0, 0});
    Step();
    Emitter->GetTransform()->SetPosition({9, 0, 0});
    Step();
    ASSERT_EQ(Prints().size(), 2u);
    const auto laid = Prints();
    // References are taken while the prints are alive, since they turn false once the object is
    // destroyed. Raw pointers could not be tested after that.
    std::vector<ObjRef<FootstepEffect>> prints(laid.begin(), laid.end());
    ObjRef<GameObject> walker(Emitter->GetGameObject());
    // Only the emitter's entity is marked; its prints have to go through their entity link to it.
    World().GetPool<GameObjectDestroy>().Add(Emitter->EcsEntity());
    Step();
    Frame();
    EXPECT_FALSE(walker);
    for (const auto& print : prints) EXPECT_FALSE(print);
}

TEST_F(Footprints, AnEmitterWithoutATemplateLaysNothing) {
    Emitter->_prefab = nullptr;
    // Far enough for a print, so the empty result comes from the missing template and not from the
    // distance. The remembered position must stay at the origin too.
    Emitter->GetTransform()->SetPosition({10, 0, 0});
    Step(3);
    EXPECT_TRUE(Prints().empty());
    EXPECT_EQ(Emitter->LastSpawnPosition, glm::vec3(0.0f));
}

namespace {

// Boots whole scenes instead of adding systems by hand, so it shows which modes include the
// footprint system at all.
class FootprintsInModes : public ModeTest {};

}  // namespace

TEST_F(FootprintsInModes, OnlyTheHideAndSeekModesLayPrints) {
    Write("Footprint.json", kFootprint);
    struct Case {
        const char* Scene;
        bool Lays;
    };
    for (const Case& c :
         {Case{kSandboxScene, false}, Case{kHideAndSeekScene, true}, Case{kKeltoScene, true}}) {
        SCOPED_TRACE(c.Scene);
        Loop->Boot(c.Scene);
        ASSERT_TRUE(Facade::SharedData && Facade::SharedData->World);
        // Made after the boot, because the walker is registered in the world that the booted scene
        // provides.
        GameObject* walker = GameObject::Create("walker");
        auto* emitter = walker->AddComponent<SpawnFootstepEffect>();
        emitter->_prefab = Content::LoadTemplate("Footprint")->GetComponent<FootstepEffect>();
        EcsFactory::RegisterInEcs(walker, *Facade::SharedData->World);
        walker->GetTransform()->SetPosition({0, 0, 3});
        Frame();
        // The count is exact, so a print from the first laying scene must not survive into the
        // next one, where it would make two.
        EXPECT_EQ(Object::FindObjectsOfType<FootstepEffect>().size(), c.Lays ? 1u : 0u);
    }
}
