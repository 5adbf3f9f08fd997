#pragma once
/// The reward popup: one cell (icon and title) per thing given, and a claim button that closes it.
#include "engine/content/Media.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/rewards/RewardData.h"

#include <string>
#include <vector>

namespace game {

/// What one cell shows.
struct RewardViewData {
    engine::Sprite Icon;
    std::string Title;

    friend bool operator==(const RewardViewData&, const RewardViewData&) = default;
};

class UI_RewardCell : public engine::Component {
public:
    engine::ObjRef<engine::Image> _icon;
    engine::ObjRef<engine::Text> _text;

    template <class V>
    void Visit(V& v) {
        v("_icon", _icon);
        v("_text", _text);
    }

    void SetContent(const RewardViewData& data);
};

class UI_Reward : public UIComponent {
public:
    engine::ObjRef<engine::Button> _claimButton;
    engine::ObjRef<engine::Transform> _cellParent;
    engine::ObjRef<UI_RewardCell> _cellPrefab;

    template <class V>
    void Visit(V& v) {
        v("_claimButton", _claimButton);
        v("_cellParent", _cellParent);
        v("_cellPrefab", _cellPrefab);
    }

    bool IsPopup() const override { return true; }
    /// The claim button hides the popup.
    void Start() override;
    void OnDestroy() override;

    /// Replaces the cells by one per entry, in order.
    void SetContent(const std::vector<RewardViewData>& datas);
    /// One cell per icon and title of equal position of each reward, in order; a reward whose
    /// icon and title counts differ shows none (one error line).
    void SetContent(const RewardList& rewards);

private:
    engine::ListenerList<>::Token _claimToken = 0;
};

}  // namespace game
