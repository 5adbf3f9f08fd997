/*
 * Checks that a listener component authored in scene JSON subscribes to the message class named by
 * a text, and runs its authored calls when that message is sent. The fixture writes the scene
 * files; a test installs them, boots a scene, lets a frame pass and then reads object states and
 * the Messenger's handler counts. The Messenger is shared by all tests here, so it is reset before
 * and after each one.
 */
#include "game/GameTestSupport.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/frame/messages/UIEventListener.h"
#include "game/frame/messages/UIEvents.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class UIEventListenerTest : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Messenger::Reset();
        Write("SceneList.json", R"({"scenes": ["Hud", "Empty"]})");
        Write("Scenes/Empty.json", R"({"objects": []})");
    }
    void TearDown() override {
        Messenger::Reset();
        GameTest::TearDown();
    }
    // A listener that hides the lamp on the named message and hides the sign once at start.
    void WriteHud(const std::string& typeName) {
        Write("Scenes/Hud.json", R"({"objects": [
            {"name": "Hud", "components": [{"$type": "UIEventListener",
                "events": [{"type": {"typeName": ")" +
                                     typeName + R"("},
                            "OnEvent": [{"target": {"$obj": "lamp"}, "method": "SetActive", "arg": false}]}],
                "startEvents": [{"target": {"$obj": "sign"}, "method": "SetActive", "arg": false}]}]},
            {"id": "lamp", "name": "Lamp"},
            {"id": "sign", "name": "Sign"}]})");
    }
};

}  // namespace

TEST_F(UIEventListenerTest, NamedMessageRunsTheCallsAndStartCallsRunOnce) {
    WriteHud("UIEvent_PlayerSpawned");
    ASSERT_TRUE(Content::InstallScenes());
    Loop->Boot("Hud");
    Frame();
    // Find returns null for the hidden sign below, so the lamp must be fetched while it is still
    // active; the pointer then serves the later checks.
    GameObject* lamp = GameObject::Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(GameObject::Find("Sign"), nullptr) << "start calls hid the sign";
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_EQ(Messenger::Count(typeid(UIEvent_PlayerSpawned)), 1u);

    // Another message class must not reach the handler.
    Messenger::Send<UIEvent_PlayerDamaged>();
    EXPECT_TRUE(lamp->ActiveSelf());
    Messenger::Send<UIEvent_PlayerSpawned>();
    EXPECT_FALSE(lamp->ActiveSelf());
}

TEST_F(UIEventListenerTest, RegisteringTwiceKeepsOneHandlerAndUnregisterRemovesIt) {
    UIEventData data;
    data.type.typeName = "UIEvent_GiveReward";
    data.Register();
    // A second handler would run the authored calls twice for each message, so the count must stay
    // at 1.
    data.Register();
    EXPECT_EQ(Messenger::Count(typeid(UIEvent_GiveReward)), 1u);
    data.Unregister();
    EXPECT_EQ(Messenger::Count(typeid(UIEvent_GiveReward)), 0u);
}

TEST_F(UIEventListenerTest, ADestroyedListenerLeavesNoHandler) {
    WriteHud("UIEvent_PlayerSpawned");
    ASSERT_TRUE(Content::InstallScenes());
    Loop->Boot("Hud");
    Frame();
    ASSERT_EQ(Messenger::Count(typeid(UIEvent_PlayerSpawned)), 1u);
    SceneManager::LoadScene("Empty");
    Frame();
    EXPECT_EQ(Messenger::Count(typeid(UIEvent_PlayerSpawned)), 0u);
    Messenger::Send<UIEvent_PlayerSpawned>();  // nothing left to call into
}

TEST_F(UIEventListenerTest, NamesThatAreNoMessageClassAreOneErrorEach) {
    // A real class that is no message, such as the listener itself, must be refused just like a
    // misspelt or empty name.
    const struct {
        const char* name;
    } cases[] = {{"UIEvent_NoSuchThing"}, {"UIEvent"}, {"UIEventListener"}, {""}};
    for (const auto& c : cases) {
        LogCapture capture;
        UIEventData data;
        data.type.typeName = c.name;
        EXPECT_FALSE(data.type.Type().has_value()) << c.name;
        data.Register();
        // The capture also spans the Type() call above, so the exact list shows that the lookup is
        // silent and only Register reports.
        EXPECT_EQ(capture.Texts(LogLevel::Error),
                  std::vector<std::string>{std::string("UIEventData: no message class is named \"") + c.name +
                                           "\""})
            << c.name;
        // Unregister has to cope with a name that never resolved.
        data.Unregister();
    }
}
