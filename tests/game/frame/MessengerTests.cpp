#include "game/frame/messages/UIEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

struct Listener {
    std::vector<std::string>* Log;
    std::string Name;
    void OnMessage() { Log->push_back(Name); }
    void OnOther() { Log->push_back(Name + "-other"); }
};

class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override { Messenger::Reset(); }
    void TearDown() override { Messenger::Reset(); }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(MessengerTest, HandlersRunInRegistrationOrderAndDuplicatesAreKeptOnce) {
    Listener a{&log, "a"}, b{&log, "b"};
    Messenger::AddListener<UIEvent_PlayerSpawned>(MessageHandler::Of(&b, &Listener::OnMessage));
    Messenger::AddListener<UIEvent_PlayerSpawned>(MessageHandler::Of(&a, &Listener::OnMessage));
    Messenger::AddListener<UIEvent_PlayerSpawned>(MessageHandler::Of(&b, &Listener::OnMessage));
    Messenger::AddListener<UIEvent_PlayerSpawned>(MessageHandler::Of(&b, &Listener::OnOther));
    Messenger::Send(UIEvent_PlayerSpawned{});
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b-other"}));

    Messenger::RemoveListener<UIEvent_PlayerSpawned>(MessageHandler::Of(&b, &Listener::OnMessage));
    log.clear();
    Messenger::Send<UIEvent_PlayerSpawned>();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b-other"}));
    EXPECT_EQ(Messenger::Count(typeid(UIEvent_PlayerSpawned)), 2u);
}

TEST_F(MessengerTest, KeysAreExactClasses) {
    Listener a{&log, "a"};
    Messenger::AddListener<UIEvent_EquipWeapon1>(MessageHandler::Of(&a, &Listener::OnMessage));
    Messenger::Send<UIEvent_EquipWeapon2>();
    Messenger::Send<UIEvent>();
    EXPECT_TRUE(log.empty());
    Messenger::Send<UIEvent_EquipWeapon1>();
    EXPECT_EQ(log.size(), 1u);
    // Removing from a class without a list, and sending one, do nothing.
    Messenger::RemoveListener<UIEvent_GiveReward>(MessageHandler::Of(&a, &Listener::OnMessage));
    Messenger::Send<UIEvent_GiveReward>();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MessengerTest, HandlersChangingTheListDuringDeliveryAreSafe) {
    Listener late{&log, "late"};
    Listener removed{&log, "removed"};
    MessageHandler addLate = MessageHandler::Keyed(&log, 1, [&] {
        log.push_back("adder");
        Messenger::AddListener<UIEvent_GiveReward>(MessageHandler::Of(&late, &Listener::OnMessage));
        Messenger::RemoveListener<UIEvent_GiveReward>(MessageHandler::Of(&removed, &Listener::OnMessage));
    });
    Messenger::AddListener<UIEvent_GiveReward>(addLate);
    Messenger::AddListener<UIEvent_GiveReward>(MessageHandler::Of(&removed, &Listener::OnMessage));
    Messenger::Send<UIEvent_GiveReward>();
    // The removed handler is not called; the added one waits for the next message.
    EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
    log.clear();
    Messenger::Send<UIEvent_GiveReward>();
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "late"}));
}

TEST_F(MessengerTest, HandlerOfAGoneOwnerIsNeverCalled) {
    auto owner = std::make_shared<Listener>(Listener{&log, "owner"});
    std::weak_ptr<const void> alive = owner;
    Messenger::AddListener<UIEvent_PlayerDamaged>(MessageHandler::Of(owner.get(), &Listener::OnMessage, alive));
    Messenger::Send<UIEvent_PlayerDamaged>();
    owner.reset();
    Messenger::Send<UIEvent_PlayerDamaged>();
    EXPECT_EQ(log, (std::vector<std::string>{"owner"}));
    EXPECT_EQ(Messenger::Count(typeid(UIEvent_PlayerDamaged)), 0u);
}
