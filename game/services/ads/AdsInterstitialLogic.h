#pragma once
/// Interstitial ads: loading with a back-off after failures, showing at a placement when ads are
/// on and one is ready, stopping the game while it covers it and counting each show.
#include "engine/scene/ObjRef.h"
#include "game/frame/ui/UIMain.h"
#include "game/services/ads/AdsHandlers.h"

#include <string>

namespace game::Ads {

class AdsInterstitialLogic {
public:
    /// Registers the callbacks and loads the first ad.
    void Setup();
    /// Loads an ad unless ads are switched off.
    void Load();
    /// Neither ads nor interstitials are switched off, and an ad is ready.
    bool IsPossible() const;
    /// Shows an ad at this placement when possible.
    void TryShow(const std::string& placementName);
    int RetryAttempt() const { return _retryAttempt; }

private:
    void OnHidden();
    /// What follows a shown ad: its callback, the count, the report, a new load.
    void Complete();
    void OnLoadFailed(const engine::AdErrorInfo& error);

    int _retryAttempt = 0;
    engine::ObjRef<UIComponent> _fakeWindow;  ///< the editor's placeholder; never opened outside it
    AdsHandlers _handlers;
};

}  // namespace game::Ads
