// A placed object's saved transform: the four keys, numbers in the device's culture, angles in
// 0..360, and a restore that skips an entry it cannot read.
#include "game/GameTestSupport.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/frame/utils/Culture.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/catalogue/ObjectSaveText.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class ObjectSaveTexts : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty();
    }
    void TearDown() override {
        CultureInfo::SetCurrent(nullptr);
        GameTest::TearDown();
    }
    static ContentComponent* Placed(const std::string& name, glm::vec3 position, glm::vec3 scale, float yaw) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalScale(scale);
        object->GetTransform()->SetRotation(Quat::Euler(0.0f, yaw, 0.0f));
        auto* content = object->AddComponent<ContentComponent>();
        auto data = std::make_unique<ObjectPlaceContentData>();
        data->Id = "crate";
        content->_contentData = std::move(data);
        return content;
    }
};

// (1.5, 0, -2) saves as 1.5/0/-2 where the decimal separator is a point and 1,5/0/-2 where it is a
// comma; each reads back exactly under its own culture. Keys come in the order ID, position,
// scale, rotation.
TEST_F(ObjectSaveTexts, NumbersFollowTheCultureAndReadBackExactly) {
    const struct {
        const char* Culture;
        const char* Position;
        const char* Scale;
    } cases[] = {{"", "1.5/0/-2", "0.25/1/3"},
                 {"en-US", "1.5/0/-2", "0.25/1/3"},
                 {"de-DE", "1,5/0/-2", "0,25/1/3"},
                 {"ru-RU", "1,5/0/-2", "0,25/1/3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Culture);
        CultureScope culture(c.Culture);
        ContentComponent* saved = Placed("Saved", {1.5f, 0.0f, -2.0f}, {0.25f, 1.0f, 3.0f}, 0.0f);
        ObjectSaveDictionary data;
        saved->Save(data);
        EXPECT_EQ(data.Keys(), (std::vector<std::string>{"ID", "position", "scale", "rotation"}));
        EXPECT_EQ(data.Get("ID"), "crate");
        EXPECT_EQ(data.Get("position"), c.Position);
        EXPECT_EQ(data.Get("scale"), c.Scale);
        EXPECT_EQ(data.Get("rotation"), "0/0/0");

        ContentComponent* restored = Placed("Restored", {9.0f, 9.0f, 9.0f}, {1.0f, 1.0f, 1.0f}, 45.0f);
        ASSERT_TRUE(restored->Load(data));
        EXPECT_EQ(restored->GetTransform()->Position(), glm::vec3(1.5f, 0.0f, -2.0f));
        EXPECT_EQ(restored->GetTransform()->LocalScale(), glm::vec3(0.25f, 1.0f, 3.0f));
        EXPECT_NEAR(restored->GetTransform()->EulerAngles().y, 0.0f, 1e-4f);
        // Saving again (replacing the values) writes the same text.
        restored->Save(data);
        EXPECT_EQ(data.Get("position"), c.Position);
        EXPECT_EQ(data.Count(), 4u);
    }
}

// Turned about the vertical axis by 90 degrees the object saves y = 90; by -90 degrees y = 270;
// every angle is in [0, 360), and the restore turns a fresh object the same way.
TEST_F(ObjectSaveTexts, AnglesAreSavedBetweenZeroAnd360) {
    const struct {
        float Yaw;
        float Saved;
        const char* Text;  ///< the exact text, where the angle is exact in float
    } cases[] = {{90.0f, 90.0f, "0/90/0"},
                 {-90.0f, 270.0f, "0/270/0"},
                 {180.0f, 180.0f, "0/180/0"},
                 {-0.001f, 359.999f, nullptr},
                 {450.0f, 90.0f, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Yaw);
        CultureScope culture("");
        ObjectSaveDictionary data;
        Placed("Turned", {0, 0, 0}, {1, 1, 1}, c.Yaw)->Save(data);
        if (c.Text) {
            EXPECT_EQ(data.Get("rotation"), c.Text);
        }
        glm::vec3 angles;
        ASSERT_TRUE(game::ObjectSaveText::ParseTriple(data.Get("rotation"), angles)) << data.Get("rotation");
        EXPECT_NEAR(angles.y, c.Saved, 1e-3f) << data.Get("rotation");
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
        }
        ContentComponent* restored = Placed("Restored", {0, 0, 0}, {1, 1, 1}, 0.0f);
        ASSERT_TRUE(restored->Load(data));
        const glm::vec3 forward = restored->GetTransform()->Forward();
        const glm::vec3 expected = Quat::Euler(0.0f, c.Yaw, 0.0f) * glm::vec3(0, 0, 1);
        EXPECT_LT(glm::distance(forward, expected), 1e-4f);
    }
}

// An entry with a key missing, fewer than three numbers or a piece that is not a number (a comma
// where the culture has a point, too) leaves that object as it was, with one error line; the
// next object of the same restore is restored.
TEST_F(ObjectSaveTexts, AnEntryThatCannotBeReadLeavesItsObjectAsItIs) {
    CultureScope culture("en-US");
    const ObjectSaveDictionary good = [] {
        ObjectSaveDictionary d;
        d.Set("ID", "crate");
        d.Set("position", "1/2/3");
        d.Set("scale", "2/2/2");
        d.Set("rotation", "0/90/0");
        return d;
    }();
    const struct {
        const char* Name;
        const char* Key;
        const char* Value;  ///< null: the key is missing
    } cases[] = {
        {"no position", "position", nullptr},        {"no scale", "scale", nullptr},
        {"no rotation", "rotation", nullptr},        {"two numbers", "position", "1/2"},
        {"an empty piece", "scale", "1//2"},         {"not a number", "rotation", "0/ninety/0"},
        {"another culture", "position", "1,5/0/-2"}, {"empty", "position", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ObjectSaveDictionary bad;
        for (const auto& [key, value] : good)
            if (key != c.Key) bad.Set(key, value);
        if (c.Value) bad.Set(c.Key, c.Value);
        ContentComponent* first = Placed("First", {7, 8, 9}, {1, 1, 1}, 30.0f);
        ContentComponent* second = Placed("Second", {0, 0, 0}, {1, 1, 1}, 0.0f);
        const glm::quat turned = first->GetTransform()->Rotation();
        LogCapture capture;
        EXPECT_FALSE(first->Load(bad));
        EXPECT_TRUE(second->Load(good));
        EXPECT_EQ(first->GetTransform()->Position(), glm::vec3(7, 8, 9));
        EXPECT_EQ(first->GetTransform()->LocalScale(), glm::vec3(1, 1, 1));
        EXPECT_EQ(first->GetTransform()->Rotation(), turned);
        EXPECT_EQ(second->GetTransform()->Position(), glm::vec3(1, 2, 3));
        EXPECT_EQ(second->GetTransform()->LocalScale(), glm::vec3(2, 2, 2));
        const auto errors = capture.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("First"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.Key), std::string::npos) << errors[0];
    }
}

}  // namespace
