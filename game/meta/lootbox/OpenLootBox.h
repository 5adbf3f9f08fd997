#pragma once
/// A loot box as a reward: buying its offer rolls one catalogue entry among those not unlocked yet
/// (rarity by weight, then entry by weight, then points), and granting it adds those points to
/// the entry's saved progress.
#include "engine/scene/ObjRef.h"
#include "game/meta/rewards/RewardData.h"
#include "game/world/catalogue/ContentComponent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct RarityInfo;

/// One roll: the entry won, the points it gives and the entries it was drawn from.
struct OpenLootBoxData {
    engine::ObjRef<ContentComponent> RewardContent;
    int32_t RewardPoints = 0;
    std::vector<engine::ObjRef<ContentComponent>> AvailableContents;
};

class OpenLootBox : public RewardData {
public:
    std::string Id;
    /// The entries this box can give, in authored order.
    std::vector<engine::ObjRef<ContentComponent>> PossibleContents;
    std::string _tag1;
    std::string _tag2;

    std::string ItemId() const override { return Id; }
    std::vector<std::string> Titles() const override { return {}; }
    std::string Tag1() const override { return _tag1; }
    std::string Tag2() const override { return _tag2; }
    std::vector<engine::Sprite> Icons() const override { return {}; }
    /// Adds the roll's points to the entry (unlocking it at its rarity's UnlockPoints), reports
    /// and logs it, then forgets the roll. Without a roll, nothing.
    void GiveReward() override;
    /// Nothing is left to loot (an empty box included).
    bool Has() const override;

    /// The roll waiting to be granted, if any.
    const std::optional<OpenLootBoxData>& Data() const { return _data; }
    /// Rolls the loot (replacing any roll not granted yet); no roll when nothing is lootable.
    void Prepare() { FindLoot(); }
    /// A copy of this box that carries the current roll, which this box then no longer holds:
    /// each bought box is granted its own roll however many are queued.
    std::shared_ptr<OpenLootBox> TakeRoll();

    /// The entries of PossibleContents whose points are still below their rarity's UnlockPoints;
    /// an empty entry, or one whose rarity has no row, is left out (one log line per box).
    std::vector<engine::ObjRef<ContentComponent>> LootableContents() const;
    /// The entry's rarity row, or null when it names none.
    static const RarityInfo* RarityOf(const ContentComponent& content);

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<RewardData>(v, *this);
        v("Id", Id);
        v("PossibleContents", PossibleContents);
        v("Tag1", _tag1);
        v("Tag2", _tag2);
    }

private:
    void FindLoot();

    std::optional<OpenLootBoxData> _data;
};

}  // namespace game
