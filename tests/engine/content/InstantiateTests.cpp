/*
 * Tests Instantiate by loading JSON templates or building live objects, copying them and
 * inspecting the result. References that point inside the copied tree must lead to the matching
 * part of the copy, while those pointing outside keep their target. The tests boot an empty scene
 * before copying, so that live copies have a scene to join. Where order matters, the shared Events
 * trace records wake-ups and calls for comparison.
 */
#include "SceneContentSupport.h"

#include "engine/core/Log.h"
#include "engine/scene/Math.h"

using namespace engine;
using namespace content_test;

namespace {

class InstantiateTest : public SceneContentTest {
protected:
    void SetUp() override {
        SceneContentTest::SetUp();
        Files.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig"})");
        Files.Write("Bullet.json", R"({"name": "Bullet"})");
        // Crate holds one reference of several kinds: an object, a transform, components, another
        // template, an asset and callback targets. Light names just the object and leaves the
        // component to be found from the field's type, while Partner asks for SlidingHatch by
        // name.
        Files.Write("Crate.json", R"({"name": "Crate", "position": [5, 0, 0], "components": [
            {"$type": "Hatch", "Frame": {"$obj": "frame"}, "Hinge": {"$obj": "hinge"}, "Light": {"$obj": "frame"},
             "Partner": {"$obj": "hinge", "$comp": "SlidingHatch"}, "Spawn": {"$template": "Bullet"},
             "Weapon": {"$asset": "Weapons/Rifle"},
             "OnOpen": [{"target": {"$obj": "frame", "$comp": "Lamp"}, "method": "SetOn", "arg": false},
                        {"target": {"$obj": "hinge"}, "method": "SetActive", "arg": false}]}],
            "children": [
                {"id": "frame", "name": "Frame", "components": [{"$type": "Lamp"}]},
                {"id": "hinge", "name": "Hinge", "position": [0, 1, 0], "components": [{"$type": "SlidingHatch"}]}]})");
    }
};

TEST_F(InstantiateTest, RemapsReferencesIntoTheCopyAndKeepsOthers) {
    BootEmpty();
    ObjRef<GameObject> crate = Content::LoadTemplate("Crate");
    ASSERT_TRUE(crate);
    GameObject* copy = Instantiate(crate.Get(), glm::vec3(0, 0, 10), Quat::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Crate(Clone)");
    // The template is inert, but its copy must be live and belong to the active scene.
    EXPECT_FALSE(copy->IsInert());
    EXPECT_EQ(copy->GetScene(), SceneManager::GetActiveScene());
    GameObject* frame = copy->GetTransform()->Find("Frame")->GetGameObject();
    GameObject* hinge = copy->GetTransform()->Find("Hinge")->GetGameObject();
    auto* door = copy->GetComponent<Hatch>();
    EXPECT_EQ(door->Frame.Get(), frame);
    EXPECT_EQ(door->Hinge.Get(), hinge->GetTransform());
    EXPECT_EQ(door->Light.Get(), frame->GetComponent<Lamp>());
    EXPECT_EQ(door->Partner.Get(), hinge->GetComponent<SlidingHatch>());
    // References out of the tree stay as they were.
    EXPECT_EQ(door->Spawn.Get(), Content::LoadTemplate("Bullet").Get());
    // Both this check and the one above compare addresses with a second load, so they also rely on
    // repeated loads giving the same object.
    EXPECT_EQ(door->Weapon.Get(), Content::Load<WeaponConfig>("Weapons/Rifle").get());
    // The template itself is untouched.
    auto* original = crate->GetComponent<Hatch>();
    // If the copy had rewritten the template's own field, Frame would now hang under the copy and
    // not under crate.
    EXPECT_EQ(original->Frame->GetTransform()->Parent(), crate->GetTransform());
    EXPECT_TRUE(crate->IsInert());

    // Callback targets are references too.
    Events().clear();
    // The trace was cleared first because waking the copy had already added entries. Opening runs
    // both callbacks, yet the expected trace has two entries, since SetActive leaves none and is
    // checked through ActiveSelf instead.
    door->Open();
    EXPECT_FALSE(frame->GetComponent<Lamp>()->On);
    EXPECT_FALSE(hinge->ActiveSelf());
    EXPECT_TRUE(crate->GetTransform()->Find("Hinge")->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Events(), (Trace{"Crate(Clone).Open", "Frame.SetOn(false)"}));
}

TEST_F(InstantiateTest, CopiesWakeInHierarchyOrderWithReferencesInPlace) {
    BootEmpty();
    ObjRef<GameObject> crate = Content::LoadTemplate("Crate");
    // Loading a template wakes nothing; the entries below come from the copy alone.
    EXPECT_TRUE(Events().empty());
    Instantiate(crate.Get());
    // The root wakes before its children, yet already sees frame, hinge and light, so references
    // must be remapped before the first Awake. The hinge prints none three times because its
    // SlidingHatch sets no references in the JSON.
    EXPECT_EQ(Events(), (Trace{"Crate(Clone).Hatch.Awake frame=Frame hinge=Hinge light=Frame",
                               "Frame.Lamp.Awake", "Hinge.Hatch.Awake frame=none hinge=none light=none"}));
}

TEST_F(InstantiateTest, PlacesTheCopyInTheWorldOrUnderAParent) {
    BootEmpty();
    ObjRef<GameObject> crate = Content::LoadTemplate("Crate");
    GameObject* holder = GameObject::Create("Holder");
    // The holder is both moved and turned so that local and world values differ; at the origin
    // without rotation, a mix-up of the two would go unnoticed.
    holder->GetTransform()->SetPosition({0, 10, 0});
    holder->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));

    GameObject* atOrigin = Instantiate(crate.Get());
    EXPECT_EQ(atOrigin->GetTransform()->Position(), glm::vec3(5, 0, 0));  // the template's own values
    EXPECT_EQ(atOrigin->GetTransform()->Parent(), nullptr);

    // Position and rotation are world values even with a parent. The holder sits at height 10 and
    // turns about the y axis, so the copy's local height has to become 2 - 10 = -8 for its world
    // height to be 2.
    GameObject* placed =
        Instantiate(crate.Get(), glm::vec3(1, 2, 3), Quat::Euler(0, 0, 30), holder->GetTransform());
    EXPECT_EQ(placed->GetTransform()->Parent(), holder->GetTransform());
    glm::vec3 p = placed->GetTransform()->Position();
    // Going into the holder's space and back rounds, hence the tolerance in place of exact
    // equality.
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
    EXPECT_NEAR(Quat::Angle(placed->GetTransform()->Rotation(), Quat::Euler(0, 0, 30)), 0.0f, 1e-2f);

    // With a parent and no flag, the template's values are taken as local, so (5, 0, 0) is an
    // offset from the holder and the copy is not at that point in the world.
    GameObject* local = Instantiate(crate.Get(), holder->GetTransform());
    EXPECT_EQ(local->GetTransform()->LocalPosition(), glm::vec3(5, 0, 0));
    // Passing true keeps the world position at (5, 0, 0), so the local values have to change to
    // cancel out the holder's transform.
    GameObject* kept = Instantiate(crate.Get(), holder->GetTransform(), true);
    glm::vec3 world = kept->GetTransform()->Position();
    EXPECT_NEAR(world.x, 5, 1e-5f);
    EXPECT_NEAR(world.y, 0, 1e-5f);
    EXPECT_NEAR(world.z, 0, 1e-5f);
    // Three children are placed, local and kept; atOrigin was made without a parent.
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 3u);
}

TEST_F(InstantiateTest, CopiesLiveObjectsAndComponents) {
    BootEmpty();
    GameObject* target = GameObject::Create("Target");
    GameObject* live = Instantiate(Content::LoadTemplate("Crate").Get());
    auto* door = live->GetComponent<Hatch>();
    door->Frame = ObjRef<GameObject>(target);  // outside the tree: kept by copies
    door->Speed = 7.0f;
    // These edits are made on the live object and not on the template, so the copy matches them
    // only if it is taken from the current state.
    live->GetTransform()->Find("Frame")->GetGameObject()->GetComponent<Lamp>()->SetEnabled(false);

    // Copying a component copies its whole object with the children and returns the counterpart of
    // the component passed in.
    auto* doorCopy = Instantiate(door, glm::vec3(0.0f), Quat::Identity());
    ASSERT_NE(doorCopy, nullptr);
    EXPECT_NE(doorCopy, door);
    GameObject* copy = doorCopy->GetGameObject();
    // The suffix is added to the current name, which already ended in (Clone).
    EXPECT_EQ(copy->Name(), "Crate(Clone)(Clone)");
    EXPECT_EQ(doorCopy->Speed, 7.0f);
    EXPECT_EQ(doorCopy->Frame.Get(), target);
    // Light still pointed inside the source tree, so it is remapped, although Frame on the same
    // component now leads outside and is kept.
    EXPECT_EQ(doorCopy->Light.Get(),
              copy->GetTransform()->Find("Frame")->GetGameObject()->GetComponent<Lamp>());
    EXPECT_FALSE(doorCopy->Light->Enabled());
    EXPECT_TRUE(doorCopy->HasAwoken());
}

TEST_F(InstantiateTest, CopiesEveryShapeOfFieldAndRemapsReferencesInContainers) {
    // Pack mixes an enum, nested records, lists, a map, a vector, a curve and an owned object.
    // Lamps has a null between two references, and Weapon is written inline with its own $type, so
    // it belongs to the component and is not looked up as a shared asset.
    Files.Write("Pack.json", R"({"name": "Pack", "components": [{"$type": "Loadout", "Temper": "Angry",
        "Main": {"Item": "Rifle", "Count": 2, "Light": {"$obj": "lamp"}},
        "Spare": [{"Item": "Knife", "Light": {"$obj": "lamp"}}, {"Item": "Rope", "Count": 3}],
        "Lamps": [{"$obj": "lamp"}, null, {"$obj": "lamp"}], "Ammo": {"9mm": 30, "shell": 8}, "Aim": [0, 1, 0],
        "Weapon": {"$type": "RifleConfig", "Damage": 44}, "Notes": ["a", "b"],
        "Recoil": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}],
        "children": [{"id": "lamp", "name": "Lamp", "components": [{"$type": "Lamp"}]}]})");
    BootEmpty();
    ObjRef<GameObject> pack = Content::LoadTemplate("Pack");
    ASSERT_TRUE(pack);
    // Twice: the second copy runs on the copy plan made by the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GameObject* copy = Instantiate(pack.Get());
        ASSERT_NE(copy, nullptr);
        Lamp* lamp = copy->GetTransform()->Find("Lamp")->GetGameObject()->GetComponent<Lamp>();
        auto* loadout = copy->GetComponent<Loadout>();
        ASSERT_NE(loadout, nullptr);
        EXPECT_EQ(loadout->Temper, Mood::Angry);
        EXPECT_EQ(loadout->Main.Item, "Rifle");
        EXPECT_EQ(loadout->Main.Count, 2);
        EXPECT_EQ(loadout->Main.Light.Get(), lamp);
        ASSERT_EQ(loadout->Spare.size(), 2u);
        EXPECT_EQ(loadout->Spare[0].Light.Get(), lamp);
        EXPECT_EQ(loadout->Spare[1].Count, 3);
        ASSERT_EQ(loadout->Lamps.size(), 3u);
        EXPECT_EQ(loadout->Lamps[0].Get(), lamp);
        // The null keeps its slot; dropping it would shift the reference after it.
        EXPECT_FALSE(loadout->Lamps[1]);
        EXPECT_EQ(loadout->Lamps[2].Get(), lamp);
        EXPECT_EQ(loadout->Ammo, (std::map<std::string, int>{{"9mm", 30}, {"shell", 8}}));
        EXPECT_EQ(loadout->Aim, glm::vec3(0, 1, 0));
        ASSERT_NE(loadout->Weapon, nullptr);
        EXPECT_NE(loadout->Weapon.get(),
                  pack->GetComponent<Loadout>()->Weapon.get());  // owned pointees are cloned
        EXPECT_EQ(loadout->Weapon->Damage, 44);
        // The clone must keep the runtime type: a copy made as a plain WeaponConfig would still
        // have Damage 44 but fail this cast.
        EXPECT_NE(dynamic_cast<RifleConfig*>(loadout->Weapon.get()), nullptr);
        EXPECT_EQ(loadout->Notes, (std::vector<std::string>{"a", "b"}));
        // The curve falls from 1 at time 0 to 0 at time 1, so halfway it gives 0.5.
        EXPECT_FLOAT_EQ(loadout->Recoil.Evaluate(0.5f), 0.5f);
    }
}

TEST_F(InstantiateTest, LeavesOutWhatCannotBeCopied) {
    BootEmpty();
    GameObject* source = GameObject::Create("Source");
    // The unregistered component is added ahead of the Lamp, so the copy must carry on past it to
    // reach the one it can make.
    source->AddComponent<Unlisted>();
    source->AddComponent<Lamp>()->Intensity = 3.0f;
    LogCapture capture;
    GameObject* copy = Instantiate(source);
    ASSERT_NE(copy, nullptr);
    // The source had two components and just the Lamp comes across. The count of 1 also shows that
    // the transform is not included.
    ASSERT_EQ(copy->ComponentCount(), 1u);
    EXPECT_EQ(copy->GetComponent<Lamp>()->Intensity, 3.0f);
    EXPECT_TRUE(
        capture.Has(LogLevel::Error,
                    "Instantiate: 'Source' has a Unlisted that is not a registered component type; the copy "
                    "goes without it"));

    capture.Clear();
    // The casts pick the object and the component overload, as a bare nullptr carries no type to
    // choose by. Both calls log the same text, so the list below holds it twice.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(Instantiate(static_cast<Lamp*>(nullptr)), nullptr);
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        (std::vector<std::string>{"Instantiate: the original is gone", "Instantiate: the original is gone"}));
}

TEST_F(InstantiateTest, BenchmarkShapedTemplateMakesEveryComponent) {
    // 20 objects with 3 components each, the shape the content benchmark measures.
    std::string children;
    // Nineteen children, c0 to c18, plus the root make 20 objects. The comma goes before an entry,
    // except at i = 0, which keeps the JSON array valid.
    for (int i = 0; i < 19; ++i) {
        children +=
            std::string(i ? "," : "") + R"({"id": "c)" + std::to_string(i) +
            R"(", "components": [{"$type": "Hatch", "Frame": {"$obj": "root"}}, {"$type": "Lamp"}, {"$type": "Lamp"}]})";
    }
    Files.Write("Big.json",
                R"({"id": "root", "name": "Big", "components": [{"$type": "Hatch"}, {"$type": "Lamp"},
        {"$type": "Lamp"}], "children": [)" +
                    children + "]}");
    BootEmpty();
    GameObject* copy = Instantiate(Content::LoadTemplate("Big").Get());
    ASSERT_NE(copy, nullptr);
    auto doors = copy->GetComponentsInChildren<Hatch>();
    ASSERT_EQ(doors.size(), 20u);
    // Starts at 1 because the root's own Hatch comes first and has no Frame. The others refer to
    // the id of the root itself, so the remap must cover the top object and not just its
    // descendants.
    for (std::size_t i = 1; i < doors.size(); ++i) EXPECT_EQ(doors[i]->Frame.Get(), copy);
    // Two Lamps on each of 20 objects give 40, so a repeated component type must not collapse into
    // one.
    EXPECT_EQ(copy->GetComponentsInChildren<Lamp>().size(), 40u);
}

}  // namespace
