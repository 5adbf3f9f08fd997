/*
 * Keeps a pick-up's ad progress and its label in agreement, and answers whether the pick-up still
 * has anything to give. The count changes through SetCurrentAdsCount, which rewrites the label,
 * and registration writes it a first time.
 */
#include "game/meta/pickups/PickUpItem.h"

#include <algorithm>
#include <string>

namespace game {

void PickUpItem::SetCurrentAdsCount(int count) {
    _currentAdsCount = count;
    UpdateNeedAdsText();
}

void PickUpItem::UpdateNeedAdsText() {
    engine::Text* label = _needAdsText.Get();
    if (!label) return;
    label->SetText(ForAds ? std::to_string(_currentAdsCount) + "/" + std::to_string(_needAdsCount)
                          : std::string());
}

bool PickUpItem::IsNeedDisable() const {
    // A null entry counts as held, so it cannot keep a pick-up visible by itself.
    return std::all_of(Rewards.begin(), Rewards.end(),
                       [](const std::shared_ptr<RewardData>& reward) { return !reward || reward->Has(); });
}

void PickUpItem::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<PickUpItem>(world, entity);
    UpdateNeedAdsText();
}

}  // namespace game
