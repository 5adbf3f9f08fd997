#pragma once
// Loot boxes over content written per test: catalogue entries of named rarities, a rarity table
// and a loot-box offer paid in coins.
#include "RewardTestSupport.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/meta/lootbox/OpenLootBox.h"
#include "game/meta/shop/BuyByInventoryConfig.h"
#include "game/world/catalogue/ContentComponent.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::test {

class LootBoxTest : public RewardTest {
protected:
    // A placeable catalogue entry with this id (and title) and rarity.
    void WriteEntry(const std::string& id, const std::string& rarity) {
        Write("Catalogue/" + id + ".json",
              R"({"name": ")" + id + R"(", "components": [{"$type": "ObjectPlaceHelper"},
            {"$type": "ContentComponent", "_tag1": "Things", "_tag2": "Small", "_contentData": {
             "$type": "ObjectPlaceContentData", "Id": ")" +
                  id + R"(", "Title": "Title )" + id + R"(", "RarityType": ")" + rarity + R"("}}]})");
    }
    // The settings with these rarity rows (JSON objects).
    void WriteRarities(const std::string& rows) {
        WriteSettings(R"([{"Config": {"$asset": "Items/Coin"},
        "Count": 100}])",
                      R"(, "Rarities": )" + rows);
    }
    static std::string Ref(const std::string& id) {
        return R"({"$template": "Catalogue/)" + id + R"(", "$comp": "ContentComponent"})";
    }
    static std::string Refs(const std::vector<std::string>& ids) {
        std::string list;
        for (const std::string& id : ids) list += (list.empty() ? "" : ", ") + Ref(id);
        return "[" + list + "]";
    }
    // An offer of one loot box over these entries (and nothing else), for this many coins.
    std::shared_ptr<BuyByInventoryConfig> WriteOffer(const std::string& name,
                                                     const std::vector<std::string>& ids, int coins = 10) {
        Write("Offers/" + name + ".json", R"({"$type": "BuyByInventoryConfig", "Price": [
            {"Config": {"$asset": "Items/Coin"}, "Count": )" +
                                              std::to_string(coins) + R"(}],
            "Rewards": [{"$type": "OpenLootBox", "Id": ")" +
                                              name + R"(", "PossibleContents": )" + Refs(ids) + "}]}");
        return engine::Content::Load<BuyByInventoryConfig>("Offers/" + name);
    }
    static OpenLootBox& BoxOf(BuyByInventoryConfig& offer) {
        auto* box = dynamic_cast<OpenLootBox*>(offer.Rewards.at(0).get());
        if (!box) throw std::logic_error("the offer's first reward is no loot box");
        return *box;
    }
    static ContentState& StateOf(const std::string& id) {
        return Facade::State().ContentsState.GetOrCreate(id);
    }
    static std::string WonId(const OpenLootBox& box) {
        return box.Data() && box.Data()->RewardContent ? box.Data()->RewardContent.Get()->ContentId()
                                                       : std::string();
    }
};

}  // namespace game::test
