/*
 * Tests WriteObjectTree by a round trip and by building a live tree in code. The first test loads
 * a template, writes it, loads that text as a second template and writes again, expecting
 * identical text and working references. The second looks at the ids made up for objects that
 * share a name and at a component whose class is not registered.
 */
#include "SceneContentSupport.h"

#include "engine/content/ObjectWriter.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace content_test;

namespace {

class ObjectWriterTest : public SceneContentTest {};

TEST_F(ObjectWriterTest, WritesWhatReadsBackAsTheSameTree) {
    Files.Write("Bullet.json", R"({"name": "Bullet"})");
    // The two children share the name Lid, and just the first is the target of references, so a
    // mix-up between them would show after reloading.
    Files.Write("Crate.json", R"({"name": "Crate", "tag": "Loot", "layer": 2, "position": [1, 0, 0],
        "rotation": [0, 90, 0], "scale": [1, 2, 1], "components": [
            {"$type": "Hatch", "Speed": 3, "Frame": {"$obj": "lid"}, "Light": {"$obj": "lid", "$comp": "Lamp"},
             "Spawn": {"$template": "Bullet"}, "OnOpen": [{"target": {"$obj": "lid"}, "method": "SetActive", "arg": false}]},
            {"$type": "Lamp", "enabled": false}],
        "children": [{"id": "lid", "name": "Lid", "active": false, "components": [{"$type": "Lamp", "Intensity": 2}]},
                     {"name": "Lid"}]})");
    ObjRef<GameObject> crate = Content::LoadTemplate("Crate");
    ASSERT_TRUE(crate);
    // Passing -1 gives compact text without line breaks or indentation, which the substring checks
    // below depend on.
    std::string text = WriteObjectTree(*crate, -1);
    // Rotation is read as degrees but written as a quaternion: 90 about y gives y = sin 45° and w
    // = cos 45°, both 0.7071068.
    const std::string head =
        R"({"name":"Crate","tag":"Loot","layer":2,"position":[1.0,0.0,0.0],)"
        R"("rotation":{"x":0.0,"y":0.7071068,"z":0.0,"w":0.7071068},"scale":[1.0,2.0,1.0],)";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The id in the output comes from the object's name, so the file's "lid" turns into "Lid".
    EXPECT_NE(text.find(R"("Frame":{"$obj":"Lid"})"), std::string::npos);
    EXPECT_NE(text.find(R"("Spawn":{"$template":"Bullet"})"), std::string::npos);
    // Intensity and On were not in the source file, so default values are written as well, with
    // the enabled flag after them.
    EXPECT_NE(text.find(R"({"$type":"Lamp","Intensity":1.0,"On":true,"enabled":false})"), std::string::npos);

    Files.Write("Copy.json", text);
    LogCapture capture;
    ObjRef<GameObject> copy = Content::LoadTemplate("Copy");
    ASSERT_TRUE(copy);
    // No log line of any level may appear, so the reader must accept all that the writer produced.
    EXPECT_TRUE(capture.Lines().empty());
    // Equal text on the second pass shows that ids, order and number formatting are stable.
    EXPECT_EQ(WriteObjectTree(*copy, -1), text);
    auto* hatch = copy->GetComponent<Hatch>();
    GameObject* lid = copy->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(hatch->Frame.Get(), lid);
    EXPECT_EQ(hatch->Light.Get(), lid->GetComponent<Lamp>());
    EXPECT_EQ(hatch->Spawn.Get(), Content::LoadTemplate("Bullet").Get());
    EXPECT_FALSE(lid->ActiveSelf());
    EXPECT_FALSE(copy->GetComponent<Lamp>()->Enabled());
    EXPECT_EQ(copy->GetTransform()->GetChild(1)->GetGameObject()->Name(), "Lid");
}

TEST_F(ObjectWriterTest, RepeatedNamesGetNumberedIdsAndUnknownClassesTheirName) {
    BootEmpty();
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("Twin");
    GameObject* b = GameObject::Create("Twin");
    // Attachment order settles the numbering: a comes first and gets the plain id Twin, b becomes
    // Twin#2.
    a->GetTransform()->SetParent(root->GetTransform());
    b->GetTransform()->SetParent(root->GetTransform());
    auto* hatch = root->AddComponent<Hatch>();
    hatch->Frame = ObjRef<GameObject>(a);
    // Partner targets the second twin, so its reference must use the same numbered id as the
    // object's own entry.
    hatch->Partner = ObjRef<Hatch>(b->AddComponent<Hatch>());
    root->AddComponent<Unlisted>();
    std::string text = WriteObjectTree(*root, -1);
    // This twin has no components, and the key is left out instead of being written as an empty
    // list.
    EXPECT_NE(text.find(R"({"id":"Twin","name":"Twin"})"), std::string::npos);
    EXPECT_NE(text.find(R"({"id":"Twin#2","name":"Twin","components")"), std::string::npos);
    EXPECT_NE(text.find(R"("Partner":{"$obj":"Twin#2","$comp":"Hatch"})"), std::string::npos);
    // An unregistered class has no field list to write from, so its entry holds just the type
    // name.
    EXPECT_NE(text.find(R"({"$type":"Unlisted"})"), std::string::npos);
}

}  // namespace
