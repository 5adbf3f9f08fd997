/*
 * Picks and grants the content of a loot box in two separate steps. Prepare narrows the possible
 * entries to those still short of their unlock points, draws a rarity, an entry and points, and
 * keeps the result in _data; GiveReward later writes it to the saved progress. TakeRoll moves a
 * waiting roll into a copy, so that the shared box can be rolled again in between.
 */
#include "game/meta/lootbox/OpenLootBox.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/utils/WeightHelper.h"
#include "game/meta/lootbox/RarityInfo.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/world/catalogue/ContentComponent.h"

#include <algorithm>

namespace game {

namespace {

int32_t SavedPoints(const ContentComponent& content) {
    return Facade::State().ContentsState.GetOrCreate(content.ContentId()).Points;
}

}  // namespace

// The result points into the settings' rarity table, so entries of one rarity yield the same
// address; FindLoot relies on this when it compares rarities by pointer.
const RarityInfo* OpenLootBox::RarityOf(const ContentComponent& content) {
    const ContentData* data = content.GetContentData();
    if (!data) return nullptr;
    const auto& rarities = Facade::RarityDictionary();
    const auto found = rarities.find(data->GetRarityType().value);
    return found == rarities.end() ? nullptr : &found->second;
}

std::vector<engine::ObjRef<ContentComponent>> OpenLootBox::LootableContents() const {
    std::vector<engine::ObjRef<ContentComponent>> lootable;
    for (const auto& entry : PossibleContents) {
        const ContentComponent* content = entry.Get();
        const RarityInfo* rarity = content ? RarityOf(*content) : nullptr;
        if (!rarity) {
            // A box whose list is asked every refresh would repeat this line each time.
            ReportOnce(content ? "OpenLootBox \"" + Id + "\": the entry \"" + content->ContentId() +
                                     "\" names no rarity of the settings; it is never looted"
                               : "OpenLootBox \"" + Id + "\": an empty entry in PossibleContents; skipped");
            continue;
        }
        // Strictly below: with UnlockPoints 10, an entry at 9 can still be won and one at 10
        // cannot.
        if (SavedPoints(*content) < rarity->UnlockPoints) lootable.push_back(entry);
    }
    return lootable;
}

// True means the box is exhausted, not that it has something to give.
bool OpenLootBox::Has() const {
    return LootableContents().empty();
}

void OpenLootBox::FindLoot() {
    // Dropped before the early return, so an exhausted box cannot keep an older roll.
    _data.reset();
    std::vector<engine::ObjRef<ContentComponent>> lootable = LootableContents();
    if (lootable.empty()) return;

    // Each rarity enters the draw once, however many entries share it: three entries of a rarity
    // weighing 70 and one of a rarity weighing 30 still compete as 70 to 30.
    std::vector<const RarityInfo*> rarities;
    for (const auto& entry : lootable) {
        const RarityInfo* rarity = RarityOf(*entry.Get());
        if (std::find(rarities.begin(), rarities.end(), rarity) == rarities.end()) rarities.push_back(rarity);
    }
    const RarityInfo* rarity =
        WeightHelper::GetRandomByWeight(rarities, [](const RarityInfo* r) { return r->Weight; });

    std::vector<engine::ObjRef<ContentComponent>> ofRarity;
    for (const auto& entry : lootable)
        if (RarityOf(*entry.Get()) == rarity) ofRarity.push_back(entry);
    const auto& won =
        WeightHelper::GetRandomByWeight(ofRarity, [rarity](const engine::ObjRef<ContentComponent>& e) {
            // Progress raises the chance: with a default of 1, entries at 0 and 4 points weigh 1
            // and 5.
            return rarity->DefaultWeightInRarity + SavedPoints(*e.Get());
        });

    const int32_t rolled =
        engine::Random::RangeIntInclusive(rarity->MinRewardPoints, rarity->MaxRewardPoints);
    // Capped at what the entry lacks: 8 saved of 10 turns a roll of 5 into 2. The entry is
    // lootable, so at least 1 is lacking.
    const int32_t points = std::min(rolled, rarity->UnlockPoints - SavedPoints(*won.Get()));
    _data = OpenLootBoxData{won, points, std::move(lootable)};
}

std::shared_ptr<OpenLootBox> OpenLootBox::TakeRoll() {
    // Copied before the reset, or the copy would carry no roll.
    auto copy = std::make_shared<OpenLootBox>(*this);
    _data.reset();
    return copy;
}

void OpenLootBox::GiveReward() {
    if (!_data) return;
    const ContentComponent* content = _data->RewardContent.Get();
    // The entry no longer resolves, so the roll is dropped without a grant.
    if (!content) {
        _data.reset();
        return;
    }
    const RarityInfo* rarity = RarityOf(*content);
    ContentState& state = Facade::State().ContentsState.GetOrCreate(content->ContentId());
    state.Points += _data->RewardPoints;
    state.IsUnlockedByPoints = rarity && state.Points >= rarity->UnlockPoints;
    ProxyAnalytics::LootboxOpen(content->ContentId(), content->Title(), state.IsUnlockedByPoints, Id);
    engine::Log::Info("Open Loot Box. Reward: Id = {0}. RewardPoints = {1}. TotalPoints = {2}",
                      content->ContentId(), _data->RewardPoints, state.Points);
    // Forgotten after use, so a second call adds nothing.
    _data.reset();
}

}  // namespace game
