/*
 * Builds the star row, keeps the chosen rating and passes it on once. Awake makes the stars and
 * gives each a callback with its index; a click sets CurrentRating, and UpdateStars relights the
 * row from that one value. The opener sets _onRated, which the rate button uses up before it hides
 * the window.
 */
#include "game/services/rateus/UI_RateUs.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"

#include <utility>

namespace game {

void UI_RateUs::Awake() {
    const RateUsStar* prefab = _starPrefab.Get();
    engine::Transform* holder = _starsHolder.Get();
    if (!prefab || !holder) {
        engine::Log::Error("UI_RateUs: {} has no star template or no star holder; it shows no stars", Name());
    } else {
        // The stars are objects of their own, so their callbacks check that the window still
        // exists.
        engine::ObjRef<UI_RateUs> self(this);
        for (int i = 0; i < MaxStarsCount; ++i) {
            RateUsStar* star = engine::Instantiate(prefab, holder, false);
            if (!star) continue;
            star->Init(i, [self](int index) {
                if (UI_RateUs* window = self.Get()) window->OnStarClicked(index);
            });
            _stars.emplace_back(star);
        }
    }
    // CurrentRating is a visited field and may start above 0, so the row is lit once before any
    // click.
    UpdateStars();
    // Bound even when no stars could be made, so the window can still be closed.
    if (engine::Button* rate = _rateButton.Get())
        _rateToken = rate->onClick.AddListener([this] { OnRateClicked(); });
}

void UI_RateUs::OnDestroy() {
    if (engine::Button* rate = _rateButton.Get(); rate && _rateToken != 0)
        rate->onClick.RemoveListener(_rateToken);
}

void UI_RateUs::OnStarClicked(int index) {
    CurrentRating = index + 1;
    UpdateStars();
}

void UI_RateUs::OnRateClicked() {
    // A window opened without the manager has nobody to tell: it only closes. A second press
    // while the window fades out reports nothing more.
    if (std::function<void(int)> onRated = std::exchange(_onRated, nullptr)) onRated(CurrentRating);
    Hide();
}

void UI_RateUs::UpdateStars() {
    // Rating 3 gives 2 >= i, which lights stars 0, 1 and 2; rating 0 gives -1 and lights none. The
    // cast to int matters: compared as unsigned, -1 would be a huge number and light them all.
    for (size_t i = 0; i < _stars.size(); ++i)
        if (RateUsStar* star = _stars[i].Get()) star->UpdateSelect(CurrentRating - 1 >= static_cast<int>(i));
}

}  // namespace game
