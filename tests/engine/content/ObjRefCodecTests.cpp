/*
 * Tests how object references are read from JSON and written back. DoorWith puts a few fields into
 * a small template and returns its Hatch, so a test states just the fields it is about and then
 * checks what they resolved to. Rejected references are judged by the exact log text as well as by
 * the field staying empty. Writing is tested with and without a table of ids, which decides how an
 * object is named.
 */
#include "SceneContentSupport.h"

#include "engine/content/ObjRefCodec.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace content_test;

namespace {

class ObjRefCodecTest : public SceneContentTest {
protected:
    void SetUp() override {
        SceneContentTest::SetUp();
        // Bullet carries a Lamp so that a template reference can also aim at a component inside
        // it.
        Files.Write("Bullet.json", R"({"name": "Bullet", "components": [{"$type": "Lamp"}]})");
    }
    /// Builds a template whose root Hatch reads `fields`, next to a child "hinge" with a
    /// SlidingHatch and a Lamp.
    Hatch* DoorWith(const std::string& fields) {
        // The separator is added just when there are fields, since a trailing comma would break
        // the JSON.
        Files.Write("Probe.json", R"({"name": "Probe", "components": [{"$type": "Hatch")" +
                                      (fields.empty() ? "" : ", " + fields) + R"(}],
            "children": [{"id": "hinge", "name": "Hinge", "components": [{"$type": "SlidingHatch"}, {"$type": "Lamp"}]}]})");
        // Calls reuse the name Probe with new contents, so without this a later call could get the
        // template cached from an earlier one.
        Content::ClearCache();
        ObjRef<GameObject> probe = Content::LoadTemplate("Probe");
        // Null tells the caller that the template did not load; tests assert on it before using
        // the door.
        return probe ? probe->GetComponent<Hatch>() : nullptr;
    }
};

TEST_F(ObjRefCodecTest, PicksWhatEachReferenceTypeNames) {
    // Frame, Hinge and Partner carry the same JSON, and the field's type alone decides between the
    // object, its transform and a component on it.
    Hatch* door =
        DoorWith(R"("Frame": {"$obj": "hinge"}, "Hinge": {"$obj": "hinge"}, "Partner": {"$obj": "hinge"},
        "Light": {"$obj": "hinge", "$comp": "Lamp"})");
    ASSERT_NE(door, nullptr);
    GameObject* hinge = door->GetGameObject()->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(door->Frame.Get(), hinge);
    EXPECT_EQ(door->Hinge.Get(), hinge->GetTransform());
    EXPECT_EQ(door->Partner.Get(), hinge->GetComponent<SlidingHatch>());  // the first Hatch there
    EXPECT_EQ(door->Light.Get(), hinge->GetComponent<Lamp>());

    // Asking for Hatch finds the SlidingHatch, because a derived component satisfies its base's
    // name.
    door = DoorWith(R"("Partner": {"$obj": "hinge", "$comp": "Hatch"})");
    EXPECT_EQ(door->Partner.Get()->GetGameObject()->Name(), "Hinge");
}

TEST_F(ObjRefCodecTest, ReferencesThatDoNotFitAreOneErrorEach) {
    // Pairs a JSON fragment for the root Hatch with the full error text it must produce.
    struct Case {
        const char* fields;
        const char* error;
    };
    // The cases run from a component of the wrong type, through one that is absent or unknown, to
    // values of the wrong JSON kind. In the Spawn case the Lamp does exist on Bullet, but the
    // field holds a GameObject, so it is refused.
    const Case cases[] = {
        {R"("Partner": {"$obj": "hinge", "$comp": "Lamp"})",
         R"(Probe.json: components[0]: field "Partner" references a Lamp on object "hinge", not a Hatch)"},
        {R"("Spawn": {"$template": "Bullet", "$comp": "Lamp"})",
         R"(Probe.json: components[0]: field "Spawn" references a Lamp on template "Bullet", not a GameObject)"},
        {R"("Light": {"$template": "Bullet", "$comp": "SlidingHatch"})",
         R"(Probe.json: components[0]: field "Light" references template "Bullet", which has no SlidingHatch)"},
        {R"("Light": {"$obj": "hinge", "$comp": "ArenaSettings"})",
         R"(Probe.json: components[0]: field "Light" names unknown component type "ArenaSettings")"},
        {R"("Light": {"$obj": "hinge", "$comp": 1})",
         R"(Probe.json: components[0]: field "Light" has a "$comp" that is not a string)"},
        {R"("Light": {"$template": 1})",
         R"(Probe.json: components[0]: field "Light" has a "$template" that is not a string)"},
        {R"("Frame": "hinge")",
         R"(Probe.json: components[0]: field "Frame" expects {"$obj": id}, {"$template": path} or null)"},
        {R"("Frame": {"id": "hinge"})",
         R"(Probe.json: components[0]: field "Frame" expects {"$obj": id}, {"$template": path} or null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new capture for each case keeps errors of earlier cases out of the comparison.
        LogCapture capture;
        Hatch* door = DoorWith(c.fields);
        // A bad reference must not cost the component: the Hatch is still built and the field is
        // left empty.
        ASSERT_NE(door, nullptr);
        EXPECT_FALSE(door->Partner || door->Spawn || door->Light || door->Frame);
        // Comparing the whole list means that a second, follow-on error fails the test too.
        EXPECT_EQ(capture.Texts(LogLevel::Error), (std::vector<std::string>{c.error}));
    }
}

TEST_F(ObjRefCodecTest, AssetsNameTemplatesButNotSceneObjects) {
    // Both fields name the same template; Prefab resolves to its root object and LampPrefab to the
    // Lamp on it.
    Files.Write("Spawns.json", R"({"$type": "SpawnConfig", "Prefab": {"$template": "Bullet"},
        "LampPrefab": {"$template": "Bullet"}})");
    // An asset file has no objects of its own to look an id up in, so $obj is an error here while
    // $template works.
    Files.Write("Bad.json", R"({"$type": "SpawnConfig", "Prefab": {"$obj": "hinge"}})");
    auto spawns = Content::Load<SpawnConfig>("Spawns");
    ASSERT_NE(spawns, nullptr);
    ObjRef<GameObject> bullet = Content::LoadTemplate("Bullet");
    EXPECT_EQ(spawns->Prefab.Get(), bullet.Get());
    EXPECT_EQ(spawns->LampPrefab.Get(), bullet->GetComponent<Lamp>());
    LogCapture capture;
    auto bad = Content::Load<SpawnConfig>("Bad");
    // The asset still loads, with the faulty field empty.
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->Prefab);
    EXPECT_TRUE(capture.Has(
        LogLevel::Error,
        R"(Bad.json: field "Prefab" references object "hinge" outside a scene or template file)"));
}

TEST_F(ObjRefCodecTest, WritesIdsTemplatePathsOrHierarchyPaths) {
    Hatch* door =
        DoorWith(R"("Frame": {"$obj": "hinge"}, "Hinge": {"$obj": "hinge"}, "Partner": {"$obj": "hinge"},
        "Spawn": {"$template": "Bullet"}, "OnOpen": [{"target": {"$obj": "hinge", "$comp": "Lamp"}, "method": "SetOn",
        "arg": {"$obj": "hinge"}}])");
    ASSERT_NE(door, nullptr);
    GameObject* hinge = door->GetGameObject()->GetTransform()->GetChild(0)->GetGameObject();
    ObjectIdTable ids;
    // The table goes from an object's runtime id to the text to write for it.
    ids.Ids[hinge->Id()] = "hinge";
    WriteOptions withIds;
    // User holds a plain pointer to the table, so ids has to stay alive until the write is done.
    withIds.User = &ids;
    // Partner gains a $comp it did not have in the source, and it names the actual class
    // SlidingHatch, not the field's Hatch. Frame and Hinge need none, as their types already say
    // what is meant.
    EXPECT_EQ(
        WriteJson(*door, withIds),
        R"({"Speed":1.0,"Frame":{"$obj":"hinge"},"Hinge":{"$obj":"hinge"},"Light":null,)"
        R"("Partner":{"$obj":"hinge","$comp":"SlidingHatch"},"Spawn":{"$template":"Bullet"},"Weapon":null,)"
        R"("OnOpen":[{"target":{"$obj":"hinge","$comp":"Lamp"},"method":"SetOn","arg":{"$obj":"hinge"}}]})");
    // With no table, the object is named by its path from the root, here Probe and then Hinge.
    EXPECT_EQ(WriteJson(door->Frame), R"({"$obj":"Probe/Hinge"})");
    ObjRef<GameObject> gone(GameObject::CreateInert("Gone"));
    // The reference outlives its object; writing it must give null and not a path to something
    // destroyed.
    Object::DestroyImmediate(gone.Get());
    EXPECT_EQ(WriteJson(gone), "null");
}

}  // namespace
