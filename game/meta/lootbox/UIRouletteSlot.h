#pragma once
/// One slot of the roulette: a catalogue entry with its rarity's colours, and the win animation
/// (pop-in, "+points", progress of the entry, unlock effect) played on real time.
#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/lootbox/AnimateProgressBar.h"
#include "game/meta/lootbox/UIRewardPointsPanel.h"
#include "game/meta/viewactions/ScaleUpObject.h"
#include "game/world/catalogue/ContentComponent.h"

#include <string>

namespace game {

class UIRouletteSlot : public engine::Component {
public:
    engine::ObjRef<engine::Image> _image;
    engine::ObjRef<engine::Image> _rarityBackground;
    engine::ObjRef<engine::Image> _rarityIcon;
    engine::ObjRef<engine::Text> _rarityText;
    engine::ObjRef<engine::Text> _titleText;
    engine::ObjRef<engine::Text> _tag1Text;
    engine::ObjRef<engine::RectTransform> _rectTransform;
    engine::ObjRef<ScaleUpObject> _scaleUpObject;
    engine::ObjRef<ScaleUpObject> _scaleDownObject;
    engine::ObjRef<UIRewardPointsPanel> _rewardPointsPanel;
    engine::ObjRef<engine::GameObject> _effectHolder;
    engine::ObjRef<engine::GameObject> _unlockEffectHolder;
    engine::ObjRef<AnimateProgressBar> _animateProgressBar;
    /// Optional: played (its state named below) when the entry is unlocked.
    engine::ObjRef<engine::Animator> _unlockAnimation;
    std::string _unlockAnimationState = "Unlock";
    float _unlockTime = 1.0f;  ///< seconds of real time

    template <class V>
    void Visit(V& v) {
        v("_image", _image);
        v("_rarityBackground", _rarityBackground);
        v("_rarityIcon", _rarityIcon);
        v("_rarityText", _rarityText);
        v("_titleText", _titleText);
        v("_tag1Text", _tag1Text);
        v("_rectTransform", _rectTransform);
        v("_scaleUpObject", _scaleUpObject);
        v("_scaleDownObject", _scaleDownObject);
        v("_rewardPointsPanel", _rewardPointsPanel);
        v("_effectHolder", _effectHolder);
        v("_unlockEffectHolder", _unlockEffectHolder);
        v("_animateProgressBar", _animateProgressBar);
        v("_unlockAnimation", _unlockAnimation);
        v("_unlockAnimationState", _unlockAnimationState);
        v("_unlockTime", _unlockTime);
    }

    /// Shows the entry: its icon, title and first tag, and its rarity's colour, icon and label.
    void SetContent(const ContentComponent* content);
    const ContentComponent* Content() const { return _contentComponent.Get(); }
    /// Back to a plain slot: no pop-ins, panels, effects or rarity and tag labels.
    void ClearView();
    /// The win: pop-in with "+add", then the progress from current - add to current of max, and
    /// at max the reward popup with the entry and the unlock effect.
    engine::Routine WinAnimation(int add, int current, int max);

    /// The slot's rectangle (its own when the content names none).
    engine::RectTransform* Rect() const;

private:
    void SetLabelsShown(bool shown);

    engine::ObjRef<ContentComponent> _contentComponent;
};

}  // namespace game
