/*
 * Checks that scenes written as JSON files load through the scene manager, and that faulty ones
 * degrade in a predictable way. The fixture writes a scene list, two scenes and a template; a test
 * may overwrite some of them, then installs the scenes, boots the loop and looks at the active
 * scene, the event log and the captured log lines. Files must be written before the load that
 * reads them. The error tests compare whole lists, so the order and number of messages are part of
 * what is checked, not just their presence.
 */
#include "SceneContentSupport.h"

#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace content_test;

namespace {

class SceneFileTest : public SceneContentTest {
protected:
    void SetUp() override {
        // The base runs first: it registers the component types that the files below name and
        // starts the loop.
        SceneContentTest::SetUp();
        Files.Write("SceneList.json", R"({"scenes": ["Lobby", "Forest"]})");
        Files.Write("Lamp.json", R"({"name": "Lamp", "components": [{"$type": "Lamp", "Intensity": 4}]})");
        // The door refers to objects that come after it in the file.
        Files.Write("Scenes/Lobby.json", R"({"objects": [
            {"name": "Hatch", "components": [{"$type": "Hatch", "Frame": {"$obj": "frame"}, "Hinge": {"$obj": "hinge"},
                                              "Light": {"$obj": "lamp"}, "Spawn": {"$template": "Lamp"}}]},
            {"id": "frame", "name": "Frame", "children": [{"id": "hinge", "name": "Hinge"}]},
            {"$template": "Lamp", "id": "lamp", "name": "CeilingLamp", "position": [0, 3, 0]}]})");
        Files.Write("Scenes/Forest.json", R"({"objects": [{"name": "Tree"}]})");
    }
};

TEST_F(SceneFileTest, LoadsByNameThroughTheSceneManagerAfterEveryReferenceResolves) {
    // Opened before the install, so the later check for no lines covers installing, booting and
    // waking together.
    LogCapture capture;
    ASSERT_TRUE(Content::InstallScenes());
    EXPECT_EQ(SceneManager::BuildScenes(), (std::vector<std::string>{"Lobby", "Forest"}));
    // Booting without a name starts the first scene of the list, which is why Lobby is expected
    // with build index 0.
    Loop->Boot();
    Scene* lobby = SceneManager::GetActiveScene();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->Name(), "Lobby");
    EXPECT_EQ(lobby->BuildIndex(), 0);
    std::vector<std::string> roots;
    for (GameObject* root : lobby->Roots()) roots.push_back(root->Name());
    // Hinge is missing from the list because it is a child of Frame; roots keep the order of the
    // file.
    EXPECT_EQ(roots, (std::vector<std::string>{"Hatch", "Frame", "CeilingLamp"}));
    // Hatch comes first in the file and wakes first, yet already sees Frame, Hinge and
    // CeilingLamp. That holds only if all objects are built and their references filled in before
    // the first Awake. Frame and Hinge have no components and so log nothing.
    EXPECT_EQ(Events(), (Trace{"Hatch.Hatch.Awake frame=Frame hinge=Hinge light=CeilingLamp",
                               "CeilingLamp.Lamp.Awake"}));
    auto* door = GameObject::Find("Hatch")->GetComponent<Hatch>();
    // The field holds the cached template itself, not a copy, so both sides are the same pointer.
    EXPECT_EQ(door->Spawn.Get(), Content::LoadTemplate("Lamp").Get());
    EXPECT_EQ(GameObject::Find("CeilingLamp")->GetTransform()->Position(), glm::vec3(0, 3, 0));
    EXPECT_TRUE(capture.Lines().empty());

    SceneManager::LoadScene("Forest");
    // A frame is run between the request and the checks, so the switch to Forest may happen inside
    // the loop rather than in LoadScene.
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Forest");
    EXPECT_NE(GameObject::Find("Tree"), nullptr);
    EXPECT_EQ(GameObject::Find("Hatch"), nullptr);
}

// A scene file that cannot be used still yields an active scene, just one without roots, and a
// single error. Broken and Flat are not in the scene list; they load by name because their files
// exist.
TEST_F(SceneFileTest, BadScenesAreOneErrorAndLeaveTheSceneEmpty) {
    Files.Write("Scenes/Broken.json", R"({"objects": [)");
    Files.Write("Scenes/Flat.json", R"([{"name": "a"}])");
    Content::InstallScenes();
    ContentSceneSource source;
    EXPECT_TRUE(source.Has("Lobby"));
    EXPECT_FALSE(source.Has("Nowhere"));
    EXPECT_FALSE(source.Has(""));
    // Starts from a good scene with an object in it, so a root count of 0 later proves that the
    // old scene was replaced as well.
    Loop->Boot("Forest");
    struct Case {
        const char* scene;
        const char* error;
    };
    // The text of Broken.json is 13 characters long, so the parser meets the end of input at
    // column 14.
    const Case cases[] = {
        {"Broken",
         "Scenes/Broken.json: malformed JSON at line 1, column 14: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"Flat", R"(Scenes/Flat.json: is not a scene (expects {"objects": [...]}))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A fresh capture for each case keeps the count of one error from including the case
        // before.
        LogCapture capture;
        SceneManager::LoadScene(c.scene);
        Frame();
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.error));
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
        Scene* scene = SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->RootCount(), 0u);
    }
}

TEST_F(SceneFileTest, BadPartsOfASceneAreLeftOutAndTheGameGoesOn) {
    Files.Write("Scenes/Lobby.json", R"({"objects": [
        {"name": "Hatch", "components": [{"$type": "Hatch", "Frame": {"$obj": "nobody"}}, {"$type": "Dorr"}]},
        {"$template": "Missing", "id": "x"},
        {"name": "Ok", "components": [{"$type": "Lamp", "Intensity": "bright"}]}]})");
    Content::InstallScenes();
    LogCapture capture;
    Loop->Boot();
    std::vector<std::string> roots;
    for (GameObject* root : SceneManager::GetActiveScene()->Roots()) roots.push_back(root->Name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Hatch", "Ok"}));
    // The order shows two passes. Unknown types and missing templates are reported while the
    // objects are built; the unknown object "nobody" comes last, although it belongs to
    // objects[0], since references are looked up only when every object exists. Indices count
    // entries in the file, including those left out.
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        (std::vector<std::string>{
            R"(Scenes/Lobby.json: objects[0].components[1]: names unknown component type "Dorr")",
            R"(Scenes/Lobby.json: objects[1]: field "$template" references missing template "Missing")",
            R"(Scenes/Lobby.json: objects[0].components[0]: field "Frame" references unknown object "nobody")"}));
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  R"(Scenes/Lobby.json: objects[2].components[0]: field "Intensity" expects a number)"}));
    Frame(2);
    // A value of the wrong type is only a warning: the lamp is kept and its Intensity stays at the
    // default 1.0 instead of "bright".
    EXPECT_EQ(GameObject::Find("Ok")->GetComponent<Lamp>()->Intensity, 1.0f);
}

// Five calls run in list order, and one that fails does not stop those after it. "Explode" is
// reported when the list is invoked, and the last SetOn still arrives.
TEST_F(SceneFileTest, CallbackListsCallIntoTheSceneAndSurviveGoneTargets) {
    Files.Write("Scenes/Lobby.json", R"({"objects": [
        {"name": "Switch", "components": [{"$type": "Hatch", "OnOpen": [
            {"target": {"$obj": "lamp", "$comp": "Lamp"}, "method": "SetOn", "arg": false},
            {"target": {"$obj": "lamp"}, "method": "Explode"},
            {"target": {"$obj": "gate"}, "method": "SetActive", "arg": false},
            {"target": {"$obj": "gate", "$comp": "Hatch"}, "method": "SetEnabled", "arg": false},
            {"target": {"$obj": "lamp", "$comp": "Lamp"}, "method": "SetOn", "arg": true}]}]},
        {"id": "lamp", "name": "Lamp", "components": [{"$type": "Lamp"}]},
        {"id": "gate", "name": "Gate", "components": [{"$type": "Hatch"}]}]})");
    Content::InstallScenes();
    Loop->Boot();
    auto* hatch = GameObject::Find("Switch")->GetComponent<Hatch>();
    GameObject* gate = GameObject::Find("Gate");
    // Drops the wake-up lines of Boot so that the comparison holds only what Open causes.
    Events().clear();
    LogCapture capture;
    hatch->Open();
    EXPECT_EQ(Events(), (Trace{"Switch.Open", "Lamp.SetOn(false)", "Lamp.SetOn(true)"}));
    EXPECT_FALSE(gate->ActiveSelf());
    EXPECT_FALSE(gate->GetComponent<Hatch>()->Enabled());
    EXPECT_EQ(capture.Texts(LogLevel::Error), (std::vector<std::string>{R"(call "Explode": GameObject has no such method)"}));

    // Destroys the lamp at once, without waiting for a frame, so the next Open already finds its
    // target gone.
    Object::DestroyImmediate(GameObject::Find("Lamp"));
    Events().clear();
    capture.Clear();
    hatch->Open();
    EXPECT_EQ(Events(), (Trace{"Switch.Open"}));
    // Three of the five entries aim at the lamp: two at its component, one at the object. Each
    // reports the loss for itself, while the two gate calls go through without an error.
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{R"(call "SetOn": the target is gone)", R"(call "Explode": the target is gone)",
                                        R"(call "SetOn": the target is gone)"}));
}

TEST_F(SceneFileTest, TheSceneListIsCheckedWhenInstalled) {
    struct Case {
        const char* text;  // null: no file
        bool ok;
        std::vector<std::string> errors;
        std::vector<std::string> scenes;
    };
    // The last case separates two kinds of bad entry. The number 3 is no name and is dropped,
    // while "Attic" is a name without a file and stays in the list with an error. Neither makes
    // the install return false; a missing or misshapen list does.
    const Case cases[] = {
        {nullptr, false, {"SceneList.json: no such file under the content root"}, {}},
        {R"(["Lobby"])", false, {R"(SceneList.json: expects {"scenes": ["Boot", ...]})"}, {}},
        {R"({"scenes": ["Lobby", 3, "Attic"]})",
         true,
         {R"(SceneList.json: field "scenes[1]" expects a scene name)",
          R"(SceneList.json: field "scenes[2]" names scene "Attic", which has no file Scenes/Attic.json)"},
         {"Lobby", "Attic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        // The fixture has already written a good list, so it is removed for the case that expects
        // no file.
        std::filesystem::remove(Files.Root() / "SceneList.json");
        if (c.text) Files.Write("SceneList.json", c.text);
        // Empties the build list, or the names set by an earlier case or test could pass for the
        // result of this one.
        SceneManager::SetBuildScenes({});
        LogCapture capture;
        EXPECT_EQ(Content::InstallScenes(), c.ok);
        EXPECT_EQ(capture.Texts(LogLevel::Error), c.errors);
        EXPECT_EQ(SceneManager::BuildScenes(), c.scenes);
        EXPECT_TRUE(SceneManager::HasScene("Lobby"));  // the source is there either way
    }
}

}  // namespace
