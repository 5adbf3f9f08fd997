/*
 * Checks how a JSON file becomes a template: an object tree that is built and linked but never
 * woken. Tests write files, load a template by path and examine the tree directly, then compare
 * the captured messages. Cached templates are shared, so pointer comparisons tell whether two
 * loads or references reach the same tree. Objects placed from a nested template are separate
 * copies with overrides laid on top. Bad input follows two rules: a file that is no template
 * yields an empty reference, while a bad part inside a usable file is dropped and the rest
 * survives.
 */
#include "SceneContentSupport.h"

#include "engine/core/Log.h"
#include "engine/scene/Math.h"

using namespace engine;
using namespace content_test;

namespace {

class TemplateTest : public SceneContentTest {};

// References here point forward to children listed later. "Light" names only an object, and the
// field's type picks the Lamp on it; "Partner" names the component type as well. Scale 2 is
// shorthand for all three axes, and the hinge's position gives x alone, which leaves y and z at 0.
constexpr const char* kCrate = R"({
    "name": "Crate", "tag": "Loot", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
    "components": [
        {"$type": "Hatch", "Speed": 4, "Frame": {"$obj": "frame"}, "Hinge": {"$obj": "hinge"},
         "Light": {"$obj": "frame"}, "Partner": {"$obj": "hinge", "$comp": "SlidingHatch"},
         "Weapon": {"$asset": "Weapons/Rifle"}, "Spawn": {"$template": "Bullet"}},
        {"$type": "Lamp", "enabled": false, "Intensity": 0.5}
    ],
    "children": [
        {"id": "frame", "name": "Frame", "components": [{"$type": "Lamp", "Intensity": 2}]},
        {"id": "hinge", "name": "Hinge", "active": false, "position": {"x": 0.5},
         "components": [{"$type": "SlidingHatch", "Distance": 3}]}
    ]})";

TEST_F(TemplateTest, IsAnInertTreeThatCanBeInspectedWithoutWaking) {
    Files.Write("Crate.json", kCrate);
    Files.Write("Bullet.json", R"({"name": "Bullet"})");
    Files.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig"})");
    LogCapture capture;
    ObjRef<GameObject> crate = Content::LoadTemplate("Crate");
    ASSERT_TRUE(crate);
    // Clean loading is checked before anything else, so that later failures are not caused by a
    // part that was silently left out.
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(Events().empty());
    GameObject& root = *crate;
    // Inert is a different state from inactive: the file does not switch the root off, yet it does
    // not count as active in the hierarchy.
    EXPECT_TRUE(root.IsInert());
    EXPECT_FALSE(root.ActiveInHierarchy());
    EXPECT_EQ(root.Name(), "Crate");
    EXPECT_EQ(root.Tag(), "Loot");
    EXPECT_EQ(root.Layer(), 3);
    EXPECT_EQ(root.GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
    // Compared with a tolerance because the angle may pick up rounding on its way through the
    // stored rotation.
    EXPECT_NEAR(root.GetTransform()->LocalEulerAngles().y, 90.0f, 1e-4f);
    EXPECT_EQ(root.GetTransform()->LocalScale(), glm::vec3(2.0f));
    ASSERT_EQ(root.GetTransform()->ChildCount(), 2u);
    GameObject* frame = root.GetTransform()->GetChild(0)->GetGameObject();
    GameObject* hinge = root.GetTransform()->GetChild(1)->GetGameObject();
    EXPECT_FALSE(hinge->ActiveSelf());
    EXPECT_EQ(hinge->GetTransform()->LocalPosition(), glm::vec3(0.5f, 0, 0));

    // Components in content order, their types and fields readable through the registry.
    ASSERT_EQ(root.ComponentCount(), 2u);
    std::vector<std::string> fields;
    for (const FieldInfo& f : TypeOf(*root.Components()[0])->Fields()) fields.push_back(f.Name);
    // This is the order of Hatch::Visit, not of the file: kCrate writes Weapon before Spawn, the
    // registry lists Spawn first.
    EXPECT_EQ(fields, (std::vector<std::string>{"Speed", "Frame", "Hinge", "Light", "Partner", "Spawn",
                                                "Weapon", "OnOpen"}));
    auto* door = root.GetComponent<Hatch>();
    EXPECT_EQ(door->Speed, 4.0f);
    EXPECT_EQ(door->Frame.Get(), frame);
    EXPECT_EQ(door->Hinge.Get(), hinge->GetTransform());
    EXPECT_EQ(door->Light.Get(), frame->GetComponent<Lamp>());
    // The field is declared as a reference to Hatch but accepts the derived SlidingHatch.
    EXPECT_EQ(door->Partner.Get(), hinge->GetComponent<SlidingHatch>());
    // Loading the same path again gives the same object, so templates share one asset rather than
    // each holding their own.
    EXPECT_EQ(door->Weapon.Get(), Content::Load<WeaponConfig>("Weapons/Rifle").get());
    EXPECT_EQ(door->Spawn.Get(), Content::LoadTemplate("Bullet").Get());
    EXPECT_FALSE(root.GetComponent<Lamp>()->Enabled());
    EXPECT_EQ(root.GetComponent<Lamp>()->Intensity, 0.5f);
    EXPECT_EQ(hinge->GetComponent<SlidingHatch>()->Distance, 3.0f);
    // Passing true takes in the switched-off Hinge too, so its SlidingHatch is among the
    // components checked.
    for (Component* c : root.GetComponentsInChildren<Component>(true)) EXPECT_FALSE(c->HasAwoken());

    // Nothing of it is found in the scenes.
    BootEmpty();
    EXPECT_TRUE(Object::FindObjectsOfType<Hatch>(true).empty());
    EXPECT_EQ(GameObject::Find("Crate"), nullptr);
    EXPECT_TRUE(Events().empty());
}

TEST_F(TemplateTest, IsCachedAndRebuiltAfterTheCacheIsCleared) {
    Files.Write("Crate.json", R"({"name": "Crate"})");
    ObjRef<GameObject> first = Content::LoadTemplate("Crate");
    // The extension is optional: both spellings lead to one cache entry and therefore to the same
    // tree.
    EXPECT_EQ(Content::LoadTemplate("Crate.json"), first);
    Content::ClearCache();
    EXPECT_FALSE(first);  // the inert tree is destroyed with the cache
    ObjRef<GameObject> second = Content::LoadTemplate("Crate");
    ASSERT_TRUE(second);
    // The old reference must not come alive again when the path is reloaded, even though it names
    // the same content.
    EXPECT_NE(second, first);
    // The engine loop's shutdown destroys every object; the next load builds the template again.
    Loop.reset();
    // The cache has not been cleared here, so the load below also shows that a cached entry whose
    // tree has died is not handed out.
    EXPECT_FALSE(second);
    Loop = std::make_unique<EngineLoop>();
    EXPECT_TRUE(Content::LoadTemplate("Crate"));
}

// A reference to a template is only a link, so Spawner can point at itself. Including one means
// copying its tree, which would never end for Loop; there the child is left out with one error,
// and the template itself still loads with no children.
TEST_F(TemplateTest, MayReferenceItselfButNotIncludeItself) {
    Files.Write(
        "Spawner.json",
        R"({"name": "Spawner", "components": [{"$type": "Hatch", "Spawn": {"$template": "Spawner"}}]})");
    Files.Write("Loop.json", R"({"name": "Loop", "children": [{"$template": "Loop"}]})");
    ObjRef<GameObject> spawner = Content::LoadTemplate("Spawner");
    ASSERT_TRUE(spawner);
    // The link closes on the very tree being loaded, not on a second Spawner.
    EXPECT_EQ(spawner->GetComponent<Hatch>()->Spawn.Get(), spawner.Get());
    LogCapture capture;
    ObjRef<GameObject> loop = Content::LoadTemplate("Loop");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->GetTransform()->ChildCount(), 0u);
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{"Loop.json: the template includes itself"}));
}

TEST_F(TemplateTest, NestedTemplatesArePlacedWithOverrides) {
    Files.Write("Lamp.json", R"({"name": "Lamp", "tag": "Light", "position": [0, 3, 0],
        "components": [{"$type": "Lamp", "Intensity": 5}], "children": [{"name": "Bulb"}]})");
    // Both entries place the same Lamp: the left one overrides name, transform and active state,
    // the right one only adds a child. The ids belong to the placements, so Room's hatch can tell
    // the two copies apart.
    Files.Write(
        "Room.json",
        R"({"name": "Room", "components": [{"$type": "Hatch", "Light": {"$obj": "left", "$comp": "Lamp"},
        "Frame": {"$obj": "right"}}], "children": [
        {"$template": "Lamp", "id": "left", "name": "LeftLamp", "position": [-2, 3, 0], "rotation": [0, 0, 45],
         "scale": [1, 2, 1], "active": false},
        {"$template": "Lamp", "id": "right", "children": [{"name": "Shade"}]}]})");
    ObjRef<GameObject> room = Content::LoadTemplate("Room");
    ASSERT_TRUE(room);
    ASSERT_EQ(room->GetTransform()->ChildCount(), 2u);
    GameObject* left = room->GetTransform()->GetChild(0)->GetGameObject();
    GameObject* right = room->GetTransform()->GetChild(1)->GetGameObject();
    EXPECT_EQ(left->Name(), "LeftLamp");
    // The tag is not overridden and comes through from Lamp.json, as do the Intensity of 5 and the
    // Bulb child.
    EXPECT_EQ(left->Tag(), "Light");
    EXPECT_FALSE(left->ActiveSelf());
    EXPECT_EQ(left->GetTransform()->LocalPosition(), glm::vec3(-2, 3, 0));
    EXPECT_NEAR(left->GetTransform()->LocalEulerAngles().z, 45.0f, 1e-4f);
    EXPECT_EQ(left->GetTransform()->LocalScale(), glm::vec3(1, 2, 1));
    EXPECT_EQ(left->GetComponent<Lamp>()->Intensity, 5.0f);
    EXPECT_EQ(left->GetTransform()->GetChild(0)->GetGameObject()->Name(), "Bulb");
    // Without overrides a placement keeps the template's values; extra children are added.
    EXPECT_EQ(right->Name(), "Lamp");
    EXPECT_TRUE(right->ActiveSelf());
    EXPECT_EQ(right->GetTransform()->LocalPosition(), glm::vec3(0, 3, 0));
    // Bulb from the template comes first and Shade from the placement is appended after it, which
    // makes 2.
    ASSERT_EQ(right->GetTransform()->ChildCount(), 2u);
    EXPECT_EQ(right->GetTransform()->GetChild(1)->GetGameObject()->Name(), "Shade");
    // The placements are copies, not the template itself.
    EXPECT_NE(left, Content::LoadTemplate("Lamp").Get());
    // References into a placement reach the copy inside this room, not the component of the cached
    // Lamp.
    EXPECT_EQ(room->GetComponent<Hatch>()->Light.Get(), left->GetComponent<Lamp>());
    EXPECT_EQ(room->GetComponent<Hatch>()->Frame.Get(), right);
}

TEST_F(TemplateTest, BadFilesAndPartsAreOneErrorEachAndTheRestLoads) {
    struct Case {
        const char* file;
        const char* error;
        bool loads;
    };
    Files.Write("Asset.json", R"({"$type": "WeaponConfig"})");
    Files.Write("Scene.json", R"({"objects": []})");
    Files.Write("Broken.json", R"({"name": )");
    Files.Write("List.json", R"([1])");
    // Broken.json holds 9 characters, so its input ends at column 10. Asset and Scene are valid
    // JSON of another kind and are told apart by their contents, with a message that says what
    // they are.
    const Case cases[] = {
        {"Missing", "Missing.json: no such file under the content root", false},
        {"Asset", "Asset.json: is a configuration asset, not a template", false},
        {"Scene", "Scene.json: is a scene, not a template", false},
        {"Broken",
         "Broken.json: malformed JSON at line 1, column 10: syntax error while parsing value - unexpected "
         "end of input; expected '[', '{', or a literal",
         false},
        {"List", "List.json: expects an object", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture capture;
        EXPECT_EQ(static_cast<bool>(Content::LoadTemplate(c.file)), c.loads);
        // Counts lines of every level, so a stray warning beside the error fails the case as well.
        EXPECT_EQ(capture.Lines().size(), 1u);
        // Prints the actual line on a mismatch; the check for an empty capture keeps the failure
        // message from indexing into nothing.
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.error))
            << (capture.Lines().empty() ? "" : capture.Lines()[0].Text);
    }
}

TEST_F(TemplateTest, BadPartsOfAnObjectAreLeftOut) {
    Files.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig"})");
    // Nearly every field is wrong in its own way, and the file still loads. The id "twin" is used
    // twice: the first object keeps it, so Partner looks for a Lamp on Twin and finds none,
    // although Kept has one.
    Files.Write("Odd.json",
                R"({"name": "Odd", "id": 5, "layer": 40, "tag": 5, "position": [1, 2], "rotation": "up",
        "scale": [1, "x", 1], "active": "yes", "components": [
            {"$type": "Dor"},
            {"Speed": 3},
            {"$type": "WeaponConfig"},
            {"$type": "Hatch", "Speed": "fast", "Frame": {"$obj": "ghost"}, "Light": {"$obj": "root"},
             "Partner": {"$obj": "twin", "$comp": "Lamp"}, "Hinge": {"$obj": 7}, "Spawn": {"$template": "Gone"},
             "Weapon": {"$asset": "Weapons/Gone"}, "enabled": 0},
            {"$type": "Lamp", "Intensity": 9}],
        "children": [{"$template": "Gone", "name": "Lost"}, {"id": "twin", "name": "Twin"}, 3,
                     {"id": "twin", "name": "Kept", "components": [{"$type": "Lamp"}]}]})");
    LogCapture capture;
    ObjRef<GameObject> odd = Content::LoadTemplate("Odd");
    ASSERT_TRUE(odd);
    // Layers run from 0 to 31, so 40 is refused and the default 0 remains; it is neither clamped
    // nor wrapped.
    EXPECT_EQ(odd->Layer(), 0);
    EXPECT_EQ(odd->Tag(), "Untagged");
    EXPECT_EQ(odd->GetTransform()->LocalPosition(), glm::vec3(0.0f));
    // Five entries are listed, and the first three cannot be made into components. Hatch and Lamp
    // remain, a hatch with bad fields being kept.
    ASSERT_EQ(odd->ComponentCount(), 2u);
    auto* door = odd->GetComponent<Hatch>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Speed, 1.0f);
    EXPECT_FALSE(door->Frame);
    // "root" is no built-in id: the top object can be referenced only by an id that it declares,
    // and its own id here is the invalid 5.
    EXPECT_FALSE(door->Light);
    EXPECT_FALSE(door->Partner);
    EXPECT_EQ(odd->GetComponent<Lamp>()->Intensity, 9.0f);
    std::vector<std::string> children;
    for (Transform* t : odd->GetTransform()->Children()) children.push_back(t->GetGameObject()->Name());
    // The missing template and the bare 3 are gone. Kept stays despite its repeated id, since only
    // the id is refused and not the object.
    EXPECT_EQ(children, (std::vector<std::string>{"Twin", "Kept"}));
    // The messages follow the loader's order, not the file's. The object's own fields come first,
    // then components, then children, and references last, once all ids are known. Within
    // components[3] the references follow Hatch::Visit, so Hinge is reported before Light although
    // the file has it after Partner.
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        (std::vector<std::string>{
            R"(Odd.json: field "id" expects a string)",
            R"(Odd.json: field "tag" expects a string)",
            R"(Odd.json: field "layer" expects a layer number 0-31 or a layer name)",
            R"(Odd.json: field "active" expects true or false)",
            R"(Odd.json: field "position" expects [x, y, z])",
            R"(Odd.json: field "rotation" expects Euler degrees [x, y, z] or a quaternion {"x", "y", "z", "w"})",
            R"(Odd.json: field "scale" expects [x, y, z] or a number)",
            R"(Odd.json: components[0]: names unknown component type "Dor")",
            R"(Odd.json: components[1]: needs "$type" naming a component type)",
            R"(Odd.json: components[2]: names type "WeaponConfig", which is not a component that can be made)",
            R"(Odd.json: components[3]: field "enabled" expects true or false)",
            R"(Odd.json: children[0]: field "$template" references missing template "Gone")",
            R"(Odd.json: children[2]: expects an object)",
            R"(Odd.json: children[3]: field "id" repeats the id "twin"; the first object keeps it)",
            R"(Odd.json: components[3]: field "Frame" references unknown object "ghost")",
            R"(Odd.json: components[3]: field "Hinge" has an "$obj" that is not a string)",
            R"(Odd.json: components[3]: field "Light" references unknown object "root")",
            R"(Odd.json: components[3]: field "Partner" references object "twin", which has no Lamp)",
            R"(Odd.json: components[3]: field "Spawn" references missing template "Gone")",
            R"(Odd.json: components[3]: field "Weapon" references missing asset "Weapons/Gone")",
        }));
    // A wrong number is a warning, so it is absent from the error list above and is checked on its
    // own.
    EXPECT_TRUE(capture.Has(LogLevel::Warning, R"(Odd.json: components[3]: field "Speed" expects a number)"));
}

}  // namespace
