#pragma once
// Rewards and inventory over content written per test: a soft item "coin" and a hard item "gem"
// (the settings' hard currency), the settings' start items, an empty booted scene with exact
// 1/64 s frames, and a count of the reward messages the screens hear.
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/GameTestSupport.h"
#include "game/frame/Facade.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/save/GameState.h"
#include "game/frame/startup/Startup.h"
#include "game/meta/inventory/ItemConfig.h"
#include "game/meta/inventory/ProxyInventory.h"
#include "game/meta/rewards/InventoryRewards.h"
#include "game/services/analytics/LocalAnalytics.h"

#include <memory>
#include <string>
#include <vector>

namespace game::test {

class RewardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Messenger::Reset();
        LocalAnalytics::Clear();
        Write("Items/Coin.json", R"({"$type": "ItemConfig", "Id": "coin", "Title": "Coins",
            "TextSpriteName": "Coin", "Sprite": "Images/Coin.png"})");
        Write("Items/Gem.json", R"({"$type": "ItemConfig", "Id": "gem", "Title": "Gems",
            "TextSpriteName": "Gem", "Sprite": "Images/Gem.png"})");
        WriteSettings();
        Messenger::AddListener<UIEvent_GiveReward>(
            MessageHandler::Keyed(this, 1, [this] { ++GiveRewardMessages; }));
    }
    void TearDown() override {
        Messenger::Reset();
        LocalAnalytics::Clear();
        GameTest::TearDown();
    }

    // The settings with the hard currency, these start items and any further members.
    void WriteSettings(const std::string& startItems = R"([{"Config": {"$asset": "Items/Coin"}, "Count": 100},
            {"Config": {"$asset": "Items/Gem"}, "Count": 10}])",
                       const std::string& more = "") {
        Write("GameSettings.json", R"({"$type": "GameSettings", "HardItemConfig": {"$asset": "Items/Gem"},
            "StartItems": )" + startItems +
                                       more + "}");
        AssetsManager::Reset();
    }
    static engine::AssetRef<ItemConfig> Item(const std::string& name) {
        return engine::AssetRef<ItemConfig>(engine::Content::Load<ItemConfig>("Items/" + name));
    }
    static ItemData Amount(const std::string& name, double count) {
        ItemData data;
        data.Config = Item(name);
        data.Count = count;
        return data;
    }
    static std::shared_ptr<GiveInventoryItems> ItemsReward(std::vector<ItemData> items,
                                                           std::string from = {}) {
        auto reward = std::make_shared<GiveInventoryItems>();
        reward->Items = std::move(items);
        reward->From = std::move(from);
        return reward;
    }
    static double Count(const std::string& id) { return Facade::State().InventoryState.Items.Get(id); }

    int GiveRewardMessages = 0;
};

}  // namespace game::test
