// Health on its own and under damage: the maximum as registration leaves it (whole, never a range
// turned inside out), the image, the value frozen by death, the floating damage number (with
// bad templates shown nothing), the content check, and what a scene dump shows of it.
#include "../SystemsTestSupport.h"
#include "engine/app/SceneDump.h"
#include "engine/content/Content.h"
#include "engine/content/ContentValidation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/characters/damage/DamageSystem.h"
#include "game/characters/damage/HealthLossCheckSystem.h"
#include "game/characters/health/Health.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/ui/FlyText.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Drives Health components through registration, direct calls and damage, then checks the values,
// bar, floating number, log lines, content check and scene dump. The settings and templates are
// JSON files that each test can rewrite, so the caches must be dropped before a new version is
// read. MakeHealth sets the maximum and registers the object. From there a test either calls the
// component itself or puts a damage component on its entity and runs the systems. Floating numbers
// are found by searching for live FlyText objects, so a test that counts them again must first
// destroy the ones it has seen.
constexpr const char* kFlyDamage = R"({"name": "FlyDamage", "id": "self", "components": [
    {"$type": "CanvasGroup"},
    {"$type": "Text", "text": "template"},
    {"$type": "FlyText", "canvasGroup": {"$obj": "self", "$comp": "CanvasGroup"},
     "text": {"$obj": "self", "$comp": "Text"},
     "sizeCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]},
     "colorCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}}]})";

// Fixture with the two damage systems in their working order and a template for the floating
// number. The flight test's expected numbers come from the settings written here: 0.5 s of flight,
// a start height of 1, a rise of 1 and a scale of 0.05 per metre.
class HealthTest : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        WriteSettings(R"("flyTextPrefab": {"$template": "FlyDamage"})");
        Write("FlyDamage.json", kFlyDamage);
        Systems->Add<DamageSystem>();
        Systems->Add<HealthLossCheckSystem>();
        // The deletions stand after both systems, so DamageComponent and WasDamage can still be
        // read by the loss check and are gone before the next Run. Moved up, they would hide the
        // damage from it.
        Systems->DelHere<DamageComponent>();
        Systems->DelHere<WasDamage>();
        Systems->Init();
    }
    void TearDown() override {
        GameSystemsTest::TearDown();
        // The next test writes files with the same names, so what was read from this test's files
        // must not answer for them.
        Content::ClearCache();
    }
    // Takes raw JSON members without a leading comma and adds them to the fixed settings. The
    // comma is put in only when there is something to add, so an empty string still gives valid
    // JSON with no template set.
    void WriteSettings(const std::string& fields) {
        Write("GameSettings.json", R"({"$type": "GameSettings", "flyTextTime": 0.5, "flyTextStartY": 1,
            "flyTextOffsetY": 1, "flyTextDistScaleMod": 0.05)" +
                                       (fields.empty() ? "" : ", " + fields) + "}");
        // The settings may already have been read, so both caches go; otherwise the next lookup
        // could still return the old values.
        AssetsManager::Reset();
        Content::ClearCache();
    }
    Health* MakeHealth(const std::string& name, float maxHp, glm::vec3 position = {}) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        Health* health = object->AddComponent<Health>();
        // Must come before registration, which derives the whole maximum and the current value
        // from this field. Set afterwards, a test's 10.7 would never be cut to 10.
        health->_maxHp = maxHp;
        EcsFactory::RegisterInEcs(object, World());
        return health;
    }
    // Searches afresh on each call. The pointers are plain, so they are stale once the object is
    // destroyed or its flight has ended.
    static std::vector<FlyText*> Texts() { return Object::FindObjectsOfType<FlyText>(); }
    static std::string TextOf(const FlyText* fly) {
        // A lost text reference gives a readable mismatch in the test's output instead of a null
        // access.
        return fly->text.Get() ? fly->text->GetText() : "<none>";
    }
};

}  // namespace

// The fraction is cut towards zero before the sign is judged. So -0.5 becomes 0 and passes
// silently, while -7.9 becomes -7, stays as the maximum, sets the current value to 0 and logs the
// error.
TEST_F(HealthTest, RegistrationFillsToTheWholeMaximumAndANegativeOneToZeroWithOneErrorLine) {
    struct Case {
        float MaxHp;
        float Max, Current;
        bool Error;
    };
    const Case cases[] = {
        {10.7f, 10, 10, false}, {10, 10, 10, false},
        {0.9f, 0, 0, false},    {-0.5f, 0, 0, false},  // the fraction goes first: nothing negative is left
        {-5, -5, 0, true},      {-7.9f, -7, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.MaxHp);
        // Made anew for each case, so the count below holds only that case's lines.
        LogCapture log;
        Health* health = MakeHealth("Crate", c.MaxHp);
        EXPECT_EQ(health->MaxHp(), c.Max);
        EXPECT_EQ(health->CurrentHp(), c.Current);
        // With a negative maximum the two differ (-7 against 0), so such a health does not count
        // as full.
        EXPECT_EQ(health->IsFullHp(), c.Max == c.Current);
        const auto errors = log.Texts(LogLevel::Error);
        // Has to stop the test on a wrong count, because errors[0] is read below.
        ASSERT_EQ(errors.size(), c.Error ? 1u : 0u);
        if (c.Error) {
            EXPECT_NE(errors[0].find("Crate"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("negative"), std::string::npos) << errors[0];
        }
    }
    // The player factory's Init checks the same.
    LogCapture log;
    Health* player = MakeHealth("Player", 10);
    // Registering with 10 logs nothing, so the single error counted below belongs to this call.
    player->Init(-3);
    EXPECT_EQ(player->CurrentHp(), 0.0f);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

// The range [0, maximum] of a negative maximum is [0, 0]: damage empties it (and kills), a heal
// cannot lift it, and nothing goes below 0.
TEST_F(HealthTest, ANegativeMaximumKeepsDamageInZeroToZero) {
    // A heal, no change and a hit: a negative damage value heals. All three must end in death,
    // because the current value is 0 before the damage arrives.
    for (float value : {-4.0f, 0.0f, 3.0f}) {
        SCOPED_TRACE(value);
        // A new object for each value, so the death in one pass cannot decide the next.
        Health* health = MakeHealth("Broken", -10);
        EcsFactory::CreateDamageComponent(health->EcsEntity(), World(), value, DamageReason::Unknown);
        // A single run has to carry the damage through the clamp, the death and the destroy mark.
        Systems->Run();
        EXPECT_EQ(health->CurrentHp(), 0.0f);
        EXPECT_TRUE(health->IsDied());  // hurt at 0
        EXPECT_TRUE(World().GetPool<GameObjectDestroy>().Has(health->EcsEntity()));
    }
}

TEST_F(HealthTest, TheImageShowsCurrentOverMaximumAndADeadHealthNoLongerChanges) {
    Health* health = MakeHealth("Player", 40);
    GameObject* bar = GameObject::Create("Bar");
    Image* image = bar->AddComponent<Image>();
    // A fill that no later check expects, so the 1.0 after SetView proves that attaching the image
    // refreshes it at once, without waiting for a change of value.
    image->fillAmount = 0.3f;
    health->SetView(image);
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
    // 10 of 40 gives a fill of 0.25.
    health->SetValue(10);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    health->SetValue(0);
    // Death is a separate call here. It freezes the value, so the 30 set afterwards reaches
    // neither the health nor the bar.
    health->Die();
    EXPECT_TRUE(health->IsDied());
    health->SetValue(30);
    EXPECT_EQ(health->CurrentHp(), 0.0f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
    // A maximum of 0 shows an empty bar rather than dividing by it.
    Health* empty = MakeHealth("Empty", 0);
    empty->SetView(image);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
}

// "-{0:f0}": no decimals, halves rounded away from zero (12.5 gives "-13", not the "-12" of
// round-half-to-even); below 1 nothing shows at all.
TEST_F(HealthTest, TheFloatingNumberIsTheValueRoundedToAWholeNumberFromOneUp) {
    struct Case {
        float Value;
        const char* Text;  // null: nothing shown
    };
    // The limit of 1 applies to the raw value: 0.999 shows nothing although it would round to 1.
    // 12.5 is the case that tells the two rounding rules apart, since 13.5 gives 14 under both.
    // 1e6 shows that large numbers get neither an exponent nor separators.
    const Case cases[] = {
        {0.6f, nullptr}, {0.999f, nullptr},  {0, nullptr},   {-12, nullptr}, {1, "-1"},
        {12.4f, "-12"},  {12.5f, "-13"},     {13.5f, "-14"}, {1.5f, "-2"},   {99.96f, "-100"},
        {250, "-250"},   {1e6f, "-1000000"}, {2.49f, "-2"},
    };
    Health* health = MakeHealth("Dummy", 20, {2, 0, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        LogCapture log;
        health->ShowFlyDamage(c.Value);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), c.Text ? 1u : 0u);
        if (c.Text) {
            EXPECT_EQ(TextOf(texts[0]), c.Text);
            EXPECT_EQ(FlyDamageText(c.Value), c.Text);
            // Removed at once, so that the next case again expects exactly one text, or none.
            Object::DestroyImmediate(texts[0]->GetGameObject());
        }
        // Showing nothing for a small, zero or negative value is normal and must not log a
        // warning.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(HealthTest, TheFloatingNumberStartsWithinOneMetreOfItsOwnerAsARootAndFliesScaledByDistance) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag(Camera::MainCameraTag);
    // The camera stands 40 m from the holder along z, which makes the expected scale about 40 *
    // 0.05 = 2.
    cameraObject->GetTransform()->SetPosition({2, 0, -35});
    cameraObject->AddComponent<Camera>();
    GameObject* owner = GameObject::Create("Holder");
    owner->GetTransform()->SetPosition({2, 0, 5});
    Health* health = MakeHealth("Dummy", 20, {0, 0, 0});
    // Passing false keeps the local position of zero, so the health moves to the holder's place
    // (2, 0, 5). A number placed by the local position would start near the origin and fail the
    // distance check.
    health->GetTransform()->SetParent(owner->GetTransform(), false);

    // A fixed seed makes the scatter the same on each run, so the comparison of the first and last
    // start cannot fail by chance.
    Random::Seed(11);
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 12; ++i) {
        health->ShowFlyDamage(5);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        Transform* t = texts[0]->GetTransform();
        EXPECT_EQ(t->Parent(), nullptr);
        // The flight's first step has already lifted it by the settings' start height of 1.
        EXPECT_LE(glm::distance(t->Position(), glm::vec3(2, 1, 5)), 1.0f + 1e-5f);
        starts.push_back(t->Position());
        Object::DestroyImmediate(texts[0]->GetGameObject());
    }
    // Scattered, not stacked on one point.
    EXPECT_NE(starts.front(), starts.back());

    health->ShowFlyDamage(5);
    // at() throws when no text was made, where plain indexing would be undefined.
    FlyText* fly = Texts().at(0);
    const glm::vec3 start = fly->GetTransform()->Position();
    Frame(16);  // about half of the flight of 0.5 s, which rises by 1
    Transform* t = fly->GetTransform();
    EXPECT_NEAR(t->Position().y - start.y, 0.5f, 0.05f);
    // Shown with distance scaling: about 40 m away at 0.05 per metre.
    EXPECT_NEAR(t->LocalScale().x, glm::distance(t->Position(), glm::vec3(2, 0, -35)) * 0.05f, 1e-3f);
    // With the 16 frames before, 36 have passed, which is beyond the end of the flight. The number
    // must have removed itself by then.
    Frame(20);
    EXPECT_TRUE(Texts().empty());
}

// The copy needs a FlyText on its root with its text set. Anything less is refused with a warning,
// not an error, and leaves no object behind.
TEST_F(HealthTest, ABadFloatingNumberTemplateShowsNothingWithOneWarning) {
    struct Case {
        const char* Name;
        const char* Settings;
        const char* Template;
    };
    const Case cases[] = {
        {"no template", "", nullptr},
        {"a template without a FlyText", R"("flyTextPrefab": {"$template": "Plain"})",
         R"({"name": "Plain", "components": [{"$type": "Text"}]})"},
        {"a FlyText without its text", R"("flyTextPrefab": {"$template": "Plain"})",
         R"({"name": "Plain", "components": [{"$type": "FlyText"}]})"},
        {"a FlyText on a child only", R"("flyTextPrefab": {"$template": "Plain"})",
         R"({"name": "Plain", "children": [{"id": "c", "name": "Child", "components": [{"$type": "Text"},
             {"$type": "FlyText", "text": {"$obj": "c", "$comp": "Text"}}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written before WriteSettings, whose cache reset makes this version of Plain.json the one
        // that is read. The cases share the file name.
        if (c.Template) Write("Plain.json", c.Template);
        WriteSettings(c.Settings);
        Health* health = MakeHealth("Dummy", 20);
        // The baseline is taken after the health exists, so a refused copy that stayed in the
        // scene would raise the count.
        const size_t objects = Object::FindObjectsOfType<Component>(true).size();
        LogCapture log;
        health->ShowFlyDamage(12);
        health->ShowFlyDamage(12);
        // Lets any delayed destruction finish before the objects are counted.
        Frame();
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);  // one per call
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        EXPECT_TRUE(Texts().empty());
        EXPECT_EQ(Object::FindObjectsOfType<Component>(true).size(), objects);
        Object::DestroyImmediate(health->GetGameObject());
    }
}

TEST_F(HealthTest, TheShippedTemplateShowsTheNumber) {
    Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
    // Changing the root is not enough: the fixture's own settings and template may be cached, so
    // both caches are dropped to reach the shipped files.
    AssetsManager::Reset();
    Content::ClearCache();
    Health* health = MakeHealth("Dummy", 20, {0, 1, 0});
    LogCapture log;
    health->ShowFlyDamage(12.4f);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), "-12");
    EXPECT_EQ(texts[0]->GetGameObject()->Name(), "FlyText_Damage(Clone)");
    EXPECT_TRUE(log.Lines().empty());
}

// The check judges the number as written, before registration cuts the fraction, so 0.5 passes.
TEST_F(HealthTest, TheContentCheckRefusesAMaximumOfZeroOrLess) {
    struct Case {
        const char* MaxHp;
        bool Fails;
    };
    for (Case c : {Case{"0", true}, Case{"-3", true}, Case{"0.5", false}, Case{"1", false}}) {
        SCOPED_TRACE(c.MaxHp);
        // Empties the folder, the fixture's settings and template included, so that the crate is
        // the only prop to judge.
        std::filesystem::remove_all(Root);
        Content::ClearCache();
        Write("SceneList.json", R"({"scenes": []})");
        Write("Props/Crate.json",
              std::string(R"({"name": "Crate", "components": [{"$type": "Health", "_maxHp": )") + c.MaxHp +
                  "}]}");
        LogCapture log;
        const ContentCheck check = ValidateContent();
        EXPECT_EQ(check.FailedChecks, c.Fails ? 1 : 0);
        // The line ends in 0 for -3 as well as for 0, so it does not quote the written maximum.
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  c.Fails ? std::vector<std::string>{"Props/Crate.json: Crate (Health) Health = 0"}
                          : std::vector<std::string>{});
    }
}

TEST_F(HealthTest, ASceneDumpShowsTheCurrentHealthAndWhetherItDied) {
    Health* health = MakeHealth("Dummy", 20);
    health->SetValue(7);
    // Dying does not empty the health: the 7 stays and is what the dump must show.
    health->Die();
    const auto dump = nlohmann::json::parse(SceneDumpText());
    bool found = false;
    for (const auto& object : dump["objects"]) {
        if (object["name"] != "Dummy") continue;
        for (size_t i = 0; i < object["components"].size(); ++i) {
            if (object["components"][i] != "Health") continue;
            found = true;
            // The two arrays run in parallel: fields[i] belongs to components[i].
            const auto& fields = object["fields"][i];
            EXPECT_EQ(fields["_maxHp"], 20);
            EXPECT_EQ(fields["_currentHp"], 7);
            EXPECT_EQ(fields["_isDie"], true);
        }
    }
    // Without this a dump that lacks the object or its Health would pass, as the checks in the
    // loop would not run.
    EXPECT_TRUE(found);
}
