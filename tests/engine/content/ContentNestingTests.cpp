// Content nested thousands deep: trees of children, templates placing templates, chains of
// references and plain JSON. Each is refused at a fixed depth with one error line, before it is
// followed further, so neither the stack nor the time spent grows with the depth.
#include "SceneContentSupport.h"

#include "engine/content/ContentLimits.h"
#include "engine/content/ContentValidation.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

using namespace engine;
using namespace content_test;

namespace {

constexpr int kThousands = 10000;

/// An object `levels` deep: {"name": "L1", "children": [{"name": "L2", ...}]}; the deepest one
/// carries `innermost` as its extra members.
std::string ChildChain(int levels, const std::string& innermost = "") {
    std::string text;
    for (int i = 1; i <= levels; ++i) {
        text += R"({"name": "L)" + std::to_string(i) + "\"";
        if (i < levels) text += R"(, "children": [)";
    }
    if (!innermost.empty()) text += ", " + innermost;
    for (int i = 1; i <= levels; ++i) text += i < levels ? "}]" : "}";
    return text;
}

std::string Arrays(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

class ContentNesting : public SceneContentTest {
protected:
    /// Loads Scenes/Deep as the active scene and returns the names of its roots.
    std::vector<std::string> LoadDeepScene() {
        Files.Write("SceneList.json", R"({"scenes": ["Deep"]})");
        Content::InstallScenes();
        Loop->Boot("Deep");
        std::vector<std::string> roots;
        for (GameObject* root : SceneManager::GetActiveScene()->Roots()) roots.push_back(root->Name());
        return roots;
    }
    /// Levels below `root`, following first children.
    static int Levels(const GameObject* root) {
        int levels = 0;
        for (const Transform* t = root->GetTransform(); t; t = t->ChildCount() ? t->GetChild(0) : nullptr)
            ++levels;
        return levels;
    }
};

TEST_F(ContentNesting, JsonNestedThousandsDeepRefusesItsFileWhileParsing) {
    struct Case {
        const char* File;
        std::string Text;
    };
    const Case cases[] = {
        {"Weapons/Rifle.json", R"({"$type": "RifleConfig", "DisplayName": )" + Arrays(kThousands) + "}"},
        {"Crate.json", ChildChain(kThousands)},
        {"Scenes/Deep.json", R"({"objects": [)" + ChildChain(kThousands) + "]}"},
        {"SceneList.json", R"({"scenes": )" + Arrays(kThousands) + "}"},
        // One level past the limit: the file's object and 256 arrays.
        {"Weapons/Rifle.json", R"({"$type": "RifleConfig", "DisplayName": )" + Arrays(256) + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        Content::ClearCache();
        Files.Write(c.File, c.Text);
        LogCapture capture;
        nlohmann::json json;
        EXPECT_EQ(detail::ReadContentFile(Content::NormalizePath(c.File), json), detail::FileRead::Malformed);
        EXPECT_EQ(capture.Texts(LogLevel::Error),
                  std::vector<std::string>{
                      std::string(c.File) +
                      ": nests arrays and objects more than 256 levels deep; the file is refused"});
    }
    // At the limit the file is read, and the field that expects a string says so.
    Content::ClearCache();
    Files.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig", "DisplayName": )" + Arrays(255) + "}");
    LogCapture capture;
    ASSERT_NE(Content::Load<RifleConfig>("Weapons/Rifle"), nullptr);
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
    EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, R"(field "DisplayName" expects a string)"));
}

TEST_F(ContentNesting, ATreeDeeperThanTheLimitIsRefusedWholeAndTheSceneGoesOn) {
    const int limit = ContentLimits::MaxObjectDepth;
    // The refused tree holds an id that another root names and a component with a bad field:
    // neither may outlive the refusal.
    Files.Write(
        "Scenes/Deep.json",
        R"({"objects": [)" +
            ChildChain(limit + 1, R"("id": "deepest", "components": [{"$type": "Lamp", "Intensity": "x"}])") +
            R"(, {"name": "Floor", "components": [{"$type": "Hatch", "Frame": {"$obj": "deepest"}}]}, )" +
            ChildChain(limit) + "]}");
    const std::size_t before = ObjectTable::Instance().LiveCount();
    LogCapture capture;
    EXPECT_EQ(LoadDeepScene(), (std::vector<std::string>{"Floor", "L1"}));
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "Scenes/Deep.json: objects[0]: nests objects and templates more than 64 levels deep; refused",
            R"(Scenes/Deep.json: objects[1].components[0]: field "Frame" references unknown object "deepest")"}));
    EXPECT_TRUE(capture.Texts(LogLevel::Warning).empty());
    EXPECT_EQ(Levels(GameObject::Find("L1")), limit);
    // The scene's objects: the floor and its hatch, the 64-level tree, nothing of the refused tree.
    EXPECT_EQ(ObjectTable::Instance().LiveCount() - before, std::size_t(2 + limit));
}

TEST_F(ContentNesting, ThousandsOfTemplatesEachPlacingTheNextAreRefusedWithOneLine) {
    for (int i = 0; i < kThousands; ++i) {
        const std::string next = "Chain/T" + std::to_string(i + 1);
        Files.Write("Chain/T" + std::to_string(i) + ".json",
                    i + 1 < kThousands
                        ? R"({"$template": ")" + next + R"(", "name": "T)" + std::to_string(i) + "\"}"
                        : R"({"name": "Leaf"})");
    }
    const std::size_t before = ObjectTable::Instance().LiveCount();
    LogCapture capture;
    EXPECT_FALSE(Content::LoadTemplate("Chain/T0"));
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Chain/T0.json: nests objects and templates more than 64 levels deep; refused"});
    EXPECT_EQ(ObjectTable::Instance().LiveCount(), before);  // the templates half built were not kept

    // The last 64 of the chain fit: each placement is a level of its own.
    capture.Clear();
    const int fits = kThousands - ContentLimits::MaxObjectDepth;
    ObjRef<GameObject> tall = Content::LoadTemplate("Chain/T" + std::to_string(fits));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->Name(), "T" + std::to_string(fits));
    EXPECT_TRUE(capture.Lines().empty());
    // One more does not, although every template it places is cached by now.
    EXPECT_FALSE(Content::LoadTemplate("Chain/T" + std::to_string(fits - 1)));
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(ContentNesting, ACachedTemplateIsRefusedWherePlacingItWouldNestTooDeep) {
    Files.Write("Tall.json", ChildChain(60));
    ASSERT_TRUE(Content::LoadTemplate("Tall"));
    Files.Write("Scenes/Deep.json",
                R"({"objects": [)" + ChildChain(4, R"("children": [{"$template": "Tall"}])") +
                    R"(, {"name": "Fits", "children": [{"name": "F2", "children": [{"name": "F3",
                                        "children": [{"$template": "Tall"}]}]}]}]})");
    LogCapture capture;
    EXPECT_EQ(LoadDeepScene(), std::vector<std::string>{"Fits"});
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        std::vector<std::string>{
            "Scenes/Deep.json: objects[0]: nests objects and templates more than 64 levels deep; refused"});
    // Placed below three levels, the placement counts as the fourth and the template's 60 levels
    // follow it: 64 levels in a tree of 63 objects. Below four levels (the first root) it is 65.
    EXPECT_EQ(Levels(GameObject::Find("Fits")), 63);
    EXPECT_TRUE(Content::LoadTemplate("Tall"));
}

TEST_F(ContentNesting, AChainOfThousandsOfAssetReferencesIsCutWithOneLine) {
    for (int i = 0; i < kThousands; ++i)
        Files.Write("Chain/A" + std::to_string(i) + ".json",
                    R"({"$type": "WeaponConfig", "Damage": )" + std::to_string(i) +
                        R"(, "Upgrade": {"$asset": "Chain/A)" + std::to_string(i + 1) + R"("}})");
    LogCapture capture;
    std::shared_ptr<WeaponConfig> first = Content::Load<WeaponConfig>("Chain/A0");
    ASSERT_NE(first, nullptr);
    int linked = 1;
    const WeaponConfig* last = first.get();
    while (const WeaponConfig* next = last->Upgrade.Get()) {
        last = next;
        ++linked;
    }
    EXPECT_EQ(linked, ContentLimits::MaxNestedFiles);
    EXPECT_EQ(last->Damage, ContentLimits::MaxNestedFiles - 1);
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{
                  R"(Chain/A63.json: field "Upgrade" references asset "Chain/A64" inside more )"
                  R"(than 64 content files being read; left empty)"});
    // The file at the cut was not judged by it: asked for on its own, it loads.
    std::shared_ptr<WeaponConfig> cut = Content::Load<WeaponConfig>("Chain/A64");
    ASSERT_NE(cut, nullptr);
    ASSERT_TRUE(cut->Upgrade);
    EXPECT_EQ(cut->Upgrade->Damage, 65);
}

TEST_F(ContentNesting, AChainOfThousandsOfTemplateReferencesIsCutWithOneLine) {
    for (int i = 0; i < kThousands; ++i)
        Files.Write("Refs/T" + std::to_string(i) + ".json",
                    R"({"name": "T)" + std::to_string(i) +
                        R"(", "components": [{"$type": "Hatch", "Spawn": {"$template": "Refs/T)" +
                        std::to_string(i + 1) + R"("}}]})");
    LogCapture capture;
    ObjRef<GameObject> first = Content::LoadTemplate("Refs/T0");
    ASSERT_TRUE(first);
    int linked = 1;
    const GameObject* last = first.Get();
    while (const GameObject* next = last->GetComponent<Hatch>()->Spawn.Get()) {
        last = next;
        ++linked;
    }
    EXPECT_EQ(linked, ContentLimits::MaxNestedFiles);
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{
                  R"(Refs/T63.json: components[0]: field "Spawn" references template "Refs/T64" )"
                  R"(inside more than 64 content files being read; left empty)"});
}

TEST_F(ContentNesting, ValidationReportsEveryTreeThatNestsTooDeep) {
    // Of a chain of 100 templates, the first 36 are taller than 64 levels.
    for (int i = 0; i < 100; ++i)
        Files.Write("Chain/T" + std::to_string(i) + ".json",
                    i + 1 < 100 ? R"({"$template": "Chain/T)" + std::to_string(i + 1) + "\"}"
                                : R"({"name": "Leaf"})");
    Files.Write("Scenes/Deep.json", R"({"objects": [)" + ChildChain(kThousands) + "]}");
    Files.Write("SceneList.json", R"({"scenes": ["Deep"]})");
    LogCapture capture;
    ContentCheck check = ValidateContent();
    EXPECT_FALSE(check.Ok());
    EXPECT_EQ(check.Files, 102);
    EXPECT_TRUE(capture.Has(
        LogLevel::Error,
        "Scenes/Deep.json: nests arrays and objects more than 256 levels deep; the file is refused"));
    // A template that places a refused one is refused with it; the first of them met says why.
    const std::vector<std::string> lines = capture.Texts(LogLevel::Error);
    EXPECT_EQ(check.Problems, static_cast<int>(lines.size()));
    EXPECT_TRUE(capture.Has(LogLevel::Error,
                            "Chain/T0.json: nests objects and templates more than 64 levels deep; refused"));
    for (const std::string& line : lines) EXPECT_NE(line.find("levels deep"), std::string::npos) << line;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(bool(Content::LoadTemplate("Chain/T" + std::to_string(i))), i >= 36) << i;
}

}  // namespace
