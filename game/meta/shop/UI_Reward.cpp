/*
 * Fills the reward popup with cells and closes it on the claim button. Rewards are first flattened
 * into icon and title pairs, then handed to the other SetContent, which clears the old cells and
 * creates the new ones.
 */
#include "game/meta/shop/UI_Reward.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

void UI_RewardCell::SetContent(const RewardViewData& data) {
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(data.Icon);
    if (engine::Text* text = _text.Get()) text->SetText(data.Title);
}

void UI_Reward::Start() {
    // The token is kept so that OnDestroy can remove exactly this listener, whose lambda holds a
    // raw this.
    if (engine::Button* button = _claimButton.Get())
        _claimToken = button->onClick.AddListener([this] { Hide(); });
}

void UI_Reward::OnDestroy() {
    if (engine::Button* button = _claimButton.Get()) button->onClick.RemoveListener(_claimToken);
}

void UI_Reward::SetContent(const std::vector<RewardViewData>& datas) {
    engine::Transform* parent = _cellParent.Get();
    if (!parent) {
        engine::Log::Error("UI_Reward: {} has no cell parent; no cells are shown", GetGameObject()->Name());
        return;
    }
    // Old cells go before the template is checked, so a popup without a template ends up empty and
    // never shows a previous reward.
    for (engine::Transform* child : parent->Children()) engine::Object::Destroy(child->GetGameObject());
    const UI_RewardCell* prefab = _cellPrefab.Get();
    if (!prefab) {
        // An empty list needs no template, so it just clears the popup without an error.
        if (!datas.empty())
            engine::Log::Error("UI_Reward: {} has no cell template; no cells are shown",
                               GetGameObject()->Name());
        return;
    }
    for (const RewardViewData& data : datas)
        if (UI_RewardCell* cell = engine::Instantiate(prefab, parent, false)) cell->SetContent(data);
}

void UI_Reward::SetContent(const RewardList& rewards) {
    std::vector<RewardViewData> datas;
    for (const auto& reward : rewards) {
        if (!reward) continue;
        const std::vector<engine::Sprite> icons = reward->Icons();
        const std::vector<std::string> titles = reward->Titles();
        if (icons.size() != titles.size()) {
            engine::Log::Error("Different Counts. Icons Count = {}; Titles Count = {}", icons.size(),
                               titles.size());
            // Only the mismatched reward is dropped. Given rewards with 2 icons and 2 titles, 1
            // and 2, then 1 and 1, three cells are shown.
            continue;
        }
        for (size_t i = 0; i < icons.size(); ++i) datas.push_back({icons[i], titles[i]});
    }
    SetContent(datas);
}

}  // namespace game
