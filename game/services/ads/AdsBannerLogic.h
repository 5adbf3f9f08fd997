#pragma once
/// The banner: made once at initialisation, shown in maps while every open screen allows it,
/// hidden in the lobby and under a screen that does not. It is never reloaded.
#include "game/services/ads/AdsHandlers.h"

namespace game {

class AdsBannerLogic {
public:
    static inline bool IsBannerShowing = false;

    /// Registers the banner callbacks, creates the banner and sets its colour.
    void Setup();
    /// Shows the banner when none is showing and it is possible.
    void TryShow();
    /// Hides the banner through the service when it is showing (the banner-disabling reward).
    static void HideBanner();
    /// Neither ads nor banners are switched off.
    static bool IsBannerPossible();

private:
    Ads::AdsHandlers _handlers;
};

}  // namespace game
