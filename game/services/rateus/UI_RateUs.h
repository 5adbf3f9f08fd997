#pragma once
/// The rate-us popup: five stars, a click on one chooses that many, and the rate button hands the
/// chosen rating (0 for none) to whoever opened the window, then hides it.
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/services/rateus/RateUsStar.h"

#include <functional>
#include <vector>

namespace game {

class UI_RateUs : public UIComponent {
public:
    static constexpr int MaxStarsCount = 5;

    engine::ObjRef<RateUsStar> _starPrefab;
    engine::ObjRef<engine::Transform> _starsHolder;
    engine::ObjRef<engine::Button> _rateButton;
    /// 0 until a star is chosen, then the chosen star's number (1 to 5).
    int CurrentRating = 0;

    template <class V>
    void Visit(V& v) {
        v("_starPrefab", _starPrefab);
        v("_starsHolder", _starsHolder);
        v("_rateButton", _rateButton);
        v("CurrentRating", CurrentRating);
    }

    /// The stars made for this window, star 1 first.
    std::vector<engine::ObjRef<RateUsStar>> _stars;
    /// Called by the rate button with the rating; set by the one who opens the window.
    std::function<void(int)> _onRated;

    bool IsPopup() const override { return true; }
    /// Makes the stars under their holder, lights them for the current rating and binds the rate
    /// button.
    void Awake() override;
    void OnDestroy() override;

    /// A star's click: the rating becomes its number.
    void OnStarClicked(int index);
    /// The rate button: reports the rating once (when someone listens) and hides the window.
    void OnRateClicked();

private:
    void UpdateStars();

    engine::ListenerList<>::Token _rateToken = 0;
};

}  // namespace game
