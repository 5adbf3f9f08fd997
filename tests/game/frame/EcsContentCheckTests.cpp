// The content check reaches the Validate hooks of entity-mirrored components: templates and scene
// files are checked as the inert trees the check builds, by the objects' own active flags.
#include "engine/content/Content.h"
#include "engine/content/ContentValidation.h"
#include "engine/core/Log.h"
#include "game/GameTestSupport.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;

namespace {

class EcsContentCheck : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty();
    }
    // The cache is static and would hand content from this test's files to the next test, so it is
    // emptied once the base has finished.
    void TearDown() override {
        GameTest::TearDown();
        Content::ClearCache();
    }
};

// Records how the hook was called. It returns true for scenes only, so the caller's result shows
// that the mode arrived and that the answer was passed back.
struct ModeProbe : AEcsComponent {
    void InitEcs(EcsWorld&, int) override {}
    bool Validate(const std::string& sPrefix, Mode mode) override {
        Seen.push_back({sPrefix, mode});
        return mode == Mode::Scene;
    }
    std::vector<std::pair<std::string, Mode>> Seen;
};

}  // namespace

// An Animator counts on the object itself or on a child, but not on a child whose own flag is off.
// The trees are inert, so a test for being active in a scene would reject every child, the valid
// one included.
TEST_F(EcsContentCheck, TheAnimatorHookGoesByTheChildrensOwnActiveFlags) {
    struct Case {
        const char* Name;
        const char* File;
        const char* Text;
        const char* Error;  // null: passes
    };
    const Case cases[] = {
        {"on an active child", "Units/Zombie.json",
         R"({"name": "Zombie", "components": [{"$type": "AnimatorComponent"}],
             "children": [{"name": "Rig", "components": [{"$type": "Animator"}]}]})",
         nullptr},
        {"on its own object", "Units/Zombie.json",
         R"({"name": "Zombie", "components": [{"$type": "AnimatorComponent"}, {"$type": "Animator"}]})",
         nullptr},
        {"on an inactive child", "Units/Zombie.json",
         R"({"name": "Zombie", "components": [{"$type": "AnimatorComponent"}],
             "children": [{"name": "Rig", "active": false, "components": [{"$type": "Animator"}]}]})",
         "Units/Zombie.json: Zombie (AnimatorComponent) missing Animator"},
        {"none in a scene file", "Scenes/Yard.json",
         R"({"objects": [{"name": "Zombie", "components": [{"$type": "AnimatorComponent"}]}]})",
         "Scenes/Yard.json: Zombie (AnimatorComponent) missing Animator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Three cases share one file name and the last uses another folder. Old files and cached
        // content must both go, or a case would be judged by its predecessor's text.
        std::filesystem::remove_all(Root);
        Content::ClearCache();
        Write("SceneList.json", R"({"scenes": []})");
        Write(c.File, c.Text);
        LogCapture log;
        const ContentCheck check = ValidateContent();
        EXPECT_EQ(check.Problems, 0);
        // A hook that refuses counts as a failed check and not as a problem, so Problems stays 0
        // even in the failing cases.
        EXPECT_EQ(check.FailedChecks, c.Error ? 1 : 0);
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  c.Error ? std::vector<std::string>{c.Error} : std::vector<std::string>{});
    }
}

TEST_F(EcsContentCheck, AnObjectInNoSceneIsCheckedAsATemplateAndASceneObjectAsPlaced) {
    GameObject* inert = GameObject::CreateInert("template");
    GameObject* placed = GameObject::Create("placed");
    auto* inTemplate = inert->AddComponent<ModeProbe>();
    auto* inScene = placed->AddComponent<ModeProbe>();
    // The call has to go through the base: the two-argument Validate in ModeProbe hides the one
    // that takes only the prefix. That base version picks the mode from whether the object is in a
    // scene.
    const Component& templateHook = *inTemplate;
    const Component& sceneHook = *inScene;
    EXPECT_FALSE(templateHook.Validate("T.json: template (ModeProbe)"));
    EXPECT_TRUE(sceneHook.Validate("S.json: placed (ModeProbe)"));
    ASSERT_EQ(inTemplate->Seen.size(), 1u);
    ASSERT_EQ(inScene->Seen.size(), 1u);
    EXPECT_EQ(inTemplate->Seen[0],
              std::make_pair(std::string("T.json: template (ModeProbe)"), IValidate::Mode::Prefab));
    EXPECT_EQ(inScene->Seen[0],
              std::make_pair(std::string("S.json: placed (ModeProbe)"), IValidate::Mode::Scene));
    // The template belongs to no scene, so no scene would take it along when it is torn down.
    Object::DestroyImmediate(inert);
}
