// Numbers that do not fit: a number beyond what a double holds stops the JSON parser with an
// out-of-range error, one beyond a float turns into an infinity when converted. Neither may end
// the program: each is one error line naming the file and the field.
#include "SceneContentSupport.h"

#include "engine/content/ContentValidation.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace content_test;

namespace {

class ContentNumbers : public SceneContentTest {};

enum class Reader { Asset, Template, Scene, SceneList };

/// Loads the file the way the game would; true when the loader refused it.
bool Refused(Reader reader, const std::string& path) {
    // Each kind of file has its own loader and its own sign of refusal: a null asset, an empty
    // template reference, or false from InstallScenes.
    switch (reader) {
        case Reader::Asset:
            return Content::Load<WeaponConfig>(path) == nullptr;
        case Reader::Template:
            return !Content::LoadTemplate(path);
        case Reader::Scene: {
            // The outcome is not known when this call returns. The test runs a frame first and
            // then counts the active scene's roots.
            SceneManager::LoadScene(path);
            return false;  // checked by the caller on the active scene
        }
        case Reader::SceneList:
            return !Content::InstallScenes();
    }
    return false;
}

// The largest double is about 1.8e308, so 1e400 and -1e999 cannot be held. The reported path is
// followed through objects and arrays: in "Notes": ["a", [2, 1e400]] the number is the second item
// of the second item, hence Notes[1][1].
TEST_F(ContentNumbers, ANumberBeyondADoubleRefusesItsFileWithOneLineNamingTheField) {
    struct Case {
        Reader Kind;
        const char* File;
        const char* Path;
        const char* Text;
        const char* Line;
    };
    const Case cases[] = {
        {Reader::Asset, "Weapons/Rifle.json", "Weapons/Rifle", R"({"$type": "RifleConfig", "Damage": 1e400})",
         R"(Weapons/Rifle.json: field "Damage" cannot be read: number overflow parsing '1e400'; the file is refused)"},
        {Reader::Asset, "Weapons/Rifle.json", "Weapons/Rifle",
         R"({"$type": "RifleConfig", "Zoom": 2, "Upgrade": {"$type": "WeaponConfig", "Damage": -1e999}})",
         R"(Weapons/Rifle.json: field "Upgrade.Damage" cannot be read: number overflow parsing '-1e999'; the file is refused)"},
        {Reader::Template, "Crate.json", "Crate",
         R"({"name": "Crate", "components": [{"$type": "Lamp"}, {"$type": "Loadout", "Notes": ["a", [2, 1e400]]}]})",
         R"(Crate.json: field "components[1].Notes[1][1]" cannot be read: number overflow parsing '1e400'; the file is refused)"},
        {Reader::Scene, "Scenes/Lobby.json", "Lobby",
         R"({"objects": [{"name": "Floor"}, {"name": "Box", "position": [0, 1, 1E+400]}]})",
         R"(Scenes/Lobby.json: field "objects[1].position[2]" cannot be read: number overflow parsing '1E+400'; the file is refused)"},
        {Reader::SceneList, "SceneList.json", "", R"({"scenes": ["Lobby"], "Version": 1e400})",
         R"(SceneList.json: field "Version" cannot be read: number overflow parsing '1e400'; the file is refused)"},
    };
    // The scene case needs an active scene and a list that names Lobby before it can load it. The
    // scene list case comes last because it overwrites that list with a refused one.
    BootEmpty();
    Files.Write("SceneList.json", R"({"scenes": ["Lobby"]})");
    Files.Write("Scenes/Lobby.json", R"({"objects": []})");
    ASSERT_TRUE(Content::InstallScenes());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        // Several cases reuse the same path with new text, so the cache is emptied to make each
        // case read what was just written.
        Content::ClearCache();
        Files.Write(c.File, c.Text);
        LogCapture capture;
        const bool refused = Refused(c.Kind, c.Path);
        if (c.Kind == Reader::Scene) {
            Frame();
            // "Floor" stands before the bad number and is valid, yet no root may appear: the file
            // is refused whole, not from the error onwards.
            EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0u);
        } else {
            EXPECT_TRUE(refused);
        }
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{c.Line});
    }
}

TEST_F(ContentNumbers, AFileThatNamesARefusedFileStillLoads) {
    Files.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig", "Damage": 1e400})");
    Files.Write("Arena.json",
                R"({"$type": "ArenaSettings", "MaxPlayers": 8, "StartWeapon": {"$asset": "Weapons/Rifle"}})");
    LogCapture capture;
    auto arena = Content::Load<ArenaSettings>("Arena");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->MaxPlayers, 8);
    // The reference is left empty and adds no error of its own, so the single line is the one
    // about the rifle file.
    EXPECT_FALSE(arena->StartWeapon);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(
        capture.HasContaining(LogLevel::Error, R"(Weapons/Rifle.json: field "Damage" cannot be read)"));
}

// Within a double but beyond a float: the field is refused, the rest of the object loads.
TEST_F(ContentNumbers, ANumberBeyondAFloatIsOneLineAndTheRestLoads) {
    // The largest float is about 3.4e38. 1e300 and -1e39 are past it, while 3e38 still fits,
    // though its square would not. The rotation lists w last and glm::quat takes it first, so [0,
    // 0, 0, 3e38] normalises to the identity (1, 0, 0, 0).
    Files.Write("Crate.json", R"({"name": "Crate", "position": [1, 2, 3], "scale": 1e300,
        "rotation": [0, 0, 0, 3e38], "children": [{"name": "Lid", "position": {"x": -1e39}}],
        "components": [{"$type": "Lamp", "Intensity": 1e300}]})");
    LogCapture capture;
    ObjRef<GameObject> crate = Content::LoadTemplate("Crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
    // A refused field leaves its value as it was: the scale stays 1, and further down the lid
    // stays at the origin and the lamp's intensity at 1.
    EXPECT_EQ(crate->GetTransform()->LocalScale(), glm::vec3(1));
    // A quaternion part near the float limit still reads: it is scaled down before normalising.
    EXPECT_EQ(crate->GetTransform()->LocalRotation(), glm::quat(1, 0, 0, 0));
    GameObject* lid = crate->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(lid->GetTransform()->LocalPosition(), glm::vec3(0));
    EXPECT_EQ(crate->GetComponent<Lamp>()->Intensity, 1.0f);
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  R"(Crate.json: field "scale" expects [x, y, z] or a number)",
                  R"(Crate.json: children[0]: field "position" expects [x, y, z])",
              }));
    // A component's number field is reported as a warning, unlike the transform fields, which is
    // why the error list above has two lines for three refused values.
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, R"(Crate.json: components[0]: field "Intensity")"));
}

TEST_F(ContentNumbers, ValidationFailsOnARefusedFileAndGoesOn) {
    Files.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig", "Damage": 1e400})");
    Files.Write("Weapons/Knife.json", R"({"$type": "WeaponConfig", "Damage": 5})");
    Files.Write("SceneList.json", R"({"scenes": []})");
    LogCapture capture;
    ContentCheck check = ValidateContent();
    EXPECT_FALSE(check.Ok());
    // The refused file is counted as checked too: the rifle, the knife and the scene list make
    // three, with one problem among them.
    EXPECT_EQ(check.Files, 3);
    EXPECT_EQ(check.Problems, 1);
}

}  // namespace
