/*
 * Fills one roulette slot from a catalogue entry and plays its win. SetContent stores the entry
 * and paints it, ClearView puts the slot at rest, and WinAnimation reveals in stages what
 * ClearView hid. The stored entry links the first and last: the unlock popup takes its icon and
 * title from it.
 */
#include "game/meta/lootbox/UIRouletteSlot.h"

#include "engine/scene/GameObject.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/lootbox/OpenLootBox.h"
#include "game/meta/lootbox/RarityInfo.h"
#include "game/meta/shop/UI_Reward.h"
#include "game/world/catalogue/ContentComponent.h"

#include <fmt/format.h>

namespace game {

namespace {

// Both overloads accept null, so optional parts need no test at the call.
void SetShown(const engine::Component* component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

engine::RectTransform* UIRouletteSlot::Rect() const {
    if (engine::RectTransform* rect = _rectTransform.Get()) return rect;
    return GetGameObject()->GetComponent<engine::RectTransform>();
}

void UIRouletteSlot::SetContent(const ContentComponent* content) {
    // Stored before the null test: a null entry clears Content() but leaves the graphics as they
    // were.
    _contentComponent = content;
    if (!content) return;
    if (engine::Image* image = _image.Get()) image->SetSprite(content->Icon());
    if (engine::Text* title = _titleText.Get()) title->SetText(content->Title());
    if (engine::Text* tag = _tag1Text.Get()) tag->SetText(content->Tag1());
    const RarityInfo* rarity = OpenLootBox::RarityOf(*content);
    // Without a rarity row, the icon, title and tag are already set and the rarity graphics keep
    // their last look.
    if (!rarity) return;
    if (engine::Image* back = _rarityBackground.Get()) back->SetColor(rarity->Color);
    if (engine::Image* icon = _rarityIcon.Get()) {
        icon->SetSprite(rarity->Icon);
        icon->SetColor(rarity->IconColor);
    }
    if (engine::Text* text = _rarityText.Get()) text->SetText(rarity->ShortTitle);
}

void UIRouletteSlot::SetLabelsShown(bool shown) {
    SetShown(_tag1Text.Get(), shown);
    SetShown(_rarityIcon.Get(), shown);
    SetShown(_rarityText.Get(), shown);
}

// Covers everything WinAnimation may have switched on, so a slot can be reused after a win.
void UIRouletteSlot::ClearView() {
    if (ScaleUpObject* up = _scaleUpObject.Get()) up->ClearScaleUpAndDown();
    if (ScaleUpObject* down = _scaleDownObject.Get()) down->ClearScaleUpAndDown();
    if (UIRewardPointsPanel* panel = _rewardPointsPanel.Get()) panel->Hide();
    if (AnimateProgressBar* bar = _animateProgressBar.Get()) bar->Hide();
    SetShown(_effectHolder.Get(), false);
    SetShown(_unlockEffectHolder.Get(), false);
    // Disabled here and enabled again just for an unlock, so the animator does not run on a plain
    // slot.
    if (engine::Animator* animator = _unlockAnimation.Get()) animator->SetEnabled(false);
    SetLabelsShown(false);
}

engine::Routine UIRouletteSlot::WinAnimation(int add, int current, int max) {
    // Stays 0 without a pop-in, so the wait below adds no delay of its own.
    float popTime = 0.0f;
    if (ScaleUpObject* up = _scaleUpObject.Get()) {
        up->ScaleUp();
        popTime = up->Data().Time;
    }
    if (UIRewardPointsPanel* panel = _rewardPointsPanel.Get()) {
        panel->SetText(fmt::format("+{0}", add));
        panel->Show();
    }
    SetLabelsShown(true);
    co_await engine::WaitForSecondsRealtime{popTime};

    SetShown(_effectHolder.Get(), true);
    if (AnimateProgressBar* bar = _animateProgressBar.Get()) {
        // The current value already includes the win: add 3, current 8 and max 10 run the bar from
        // 5 to 8.
        bar->SetContent(static_cast<float>(current - add), static_cast<float>(current),
                        static_cast<float>(max));
        bar->Show();
        // The run is started on the bar after Show, and this routine polls it each frame, so the
        // unlock part waits for the bar to finish.
        const engine::RoutineHandle progress = bar->StartRoutine(bar->Animate());
        while (progress.IsRunning()) co_await engine::NextFrame{};
    }

    // Reached at max or beyond; a win that stops at 8 of 10 ends here.
    if (current >= max) {
        // Resolved after the waits, as the entry may have gone meanwhile; then the popup is
        // skipped but the unlock effect still plays.
        const ContentComponent* content = _contentComponent.Get();
        if (UIMain* ui = UIMain::Instance(); ui && content)
            if (UI_Reward* popup = ui->Get<UI_Reward>()) {
                popup->SetContent(std::vector<RewardViewData>{{content->Icon(), content->Title()}});
                // Made but not shown by the manager: a template authored inactive would stay unseen.
                popup->GetGameObject()->SetActive(true);
            }
        if (engine::Animator* animator = _unlockAnimation.Get()) {
            animator->SetEnabled(true);
            animator->Play(_unlockAnimationState);
        }
        SetShown(_unlockEffectHolder.Get(), true);
        // Keeps the routine running for the effect's time, so whoever awaits the win also waits
        // for the unlock.
        co_await engine::WaitForSecondsRealtime{_unlockTime};
    }
}

}  // namespace game
