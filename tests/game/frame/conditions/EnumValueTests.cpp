// String-valued enumerations: plain-text content, text comparison, and the trigger holder.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneTestSupport.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/conditions/AnimatorHolder.h"
#include "game/frame/conditions/EnumValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// Mixes several text types, a list of them and one field with a default, so that missing, plain,
// record and list forms can be read in one go.
struct Sounds {
    SoundDataType Click;
    RarityType Rarity{"Common"};
    ScaleUpDataType Scale;
    std::vector<SoundDataType> Extra;

    template <class V>
    void Visit(V& v) {
        // The order of these calls is the order of the fields in the written JSON, which a test
        // compares as one string.
        v("Click", Click);
        v("Rarity", Rarity);
        v("Scale", Scale);
        v("Extra", Extra);
    }
};

}  // namespace

TEST(EnumValue, ComparesTextsExactly) {
    struct Case {
        const char* A;
        const char* B;
        bool Equal;
    };
    const std::vector<Case> cases{
        {"Click", "Click", true}, {"Click", "click", false}, {"Click", "Click ", false},
        {"", "", true},           {"a", "", false},
    };
    for (const Case& c : cases) {
        const SoundDataType a(c.A), b(c.B);
        // Both operators are checked, as != has to stay the exact opposite of ==.
        EXPECT_EQ(a == b, c.Equal) << c.A << "|" << c.B;
        EXPECT_EQ(a != b, !c.Equal) << c.A << "|" << c.B;
    }
    EXPECT_TRUE(SoundDataType().Empty());
    EXPECT_TRUE(RarityType("").Empty());
    EXPECT_FALSE(RarityType("Epic").Empty());
}

TEST(EnumValue, AuthoredAsPlainTexts) {
    // There is no fixture here to register the types, so the test does it before reading.
    RegisterFrameTypes();
    Sounds sounds;
    ASSERT_TRUE(ReadJson(R"({"Click": "ButtonClick", "Scale": {"value": "Pulse"}, "Extra": ["A", "B"]})",
                         sounds, "AudioConfig.json"));
    EXPECT_EQ(sounds.Click.value, "ButtonClick");
    EXPECT_EQ(sounds.Rarity.value, "Common");  // missing: keeps its default
    EXPECT_EQ(sounds.Scale.value, "Pulse");    // the record form reads too
    ASSERT_EQ(sounds.Extra.size(), 2u);
    EXPECT_EQ(sounds.Extra[1], SoundDataType("B"));
    // Scale was read from the record form but is written as a plain text like the others.
    EXPECT_EQ(WriteJson(sounds),
              R"({"Click":"ButtonClick","Rarity":"Common","Scale":"Pulse","Extra":["A","B"]})");

    LogCapture capture;
    Sounds bad;
    // A null differs from a missing field: it replaces the default "Common" with an empty text and
    // logs nothing. The number leaves Click empty and gives the single error.
    ReadJson(R"({"Click": 5, "Rarity": null})", bad, "AudioConfig.json");
    EXPECT_TRUE(bad.Click.Empty());
    EXPECT_TRUE(bad.Rarity.Empty());
    ASSERT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "AudioConfig.json"));
    EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "\"Click\" expects a text"));
}

class TriggerHolder : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
        // The animator sits on an object of its own, so a test can destroy it while the holder
        // lives on.
        Anim = GameObject::Create("unit")->AddComponent<Animator>();
        Holder.Init(Anim);
    }
    Animator* Anim = nullptr;
    TriggerAnimatorHolder Holder;
};

TEST_F(TriggerHolder, KeepsOnlyTheLastRequestedTriggerSet) {
    // After the step, the triggers in Set must be on and those in Reset must be off.
    struct Step {
        const char* Name;
        std::vector<std::string> Set;
        std::vector<std::string> Reset;
    };
    // Asking for "Attack" switches "Run" off, and asking for it again leaves it on. The empty name
    // at the end sets nothing, yet still switches off what was set before.
    const std::vector<Step> steps{
        {"Run", {"Run"}, {}},         {"Attack", {"Attack"}, {"Run"}}, {"Attack", {"Attack"}, {"Run"}},
        {"Run", {"Run"}, {"Attack"}}, {"", {}, {"Attack", "Run"}},
    };
    EXPECT_EQ(Holder.GetAnimator(), Anim);
    for (const Step& s : steps) {
        LogCapture capture;
        Holder.SetTrigger(s.Name);
        for (const std::string& t : s.Set) EXPECT_TRUE(Anim->IsTriggerSet(t)) << s.Name << ": " << t;
        for (const std::string& t : s.Reset) EXPECT_FALSE(Anim->IsTriggerSet(t)) << s.Name << ": " << t;
        // *s.Name is the first character, which is the terminating zero for the empty name, so
        // only that step expects an error.
        const std::vector<std::string> errors =
            *s.Name ? std::vector<std::string>{}
                    : std::vector<std::string>{"TriggerAnimatorHolder: SetTrigger IsNullOrEmpty"};
        EXPECT_EQ(capture.Texts(LogLevel::Error), errors) << s.Name;
    }
    // Four calls with a name leave two entries, since a repeated name is kept once.
    EXPECT_EQ(Holder.TriggerNames().size(), 2u);  // the empty name is never kept
}

TEST_F(TriggerHolder, AGoneAnimatorIsNoneAndSettingDoesNothing) {
    Holder.SetTrigger("Run");
    Object::DestroyImmediate(Anim->GetGameObject());
    // The holder must answer null instead of handing out the destroyed animator.
    EXPECT_EQ(Holder.GetAnimator(), nullptr);
    Holder.SetTrigger("Attack");
    // The name "Attack" is remembered next to "Run" even though there was no animator to set it
    // on.
    EXPECT_EQ(Holder.TriggerNames().size(), 2u);
}
