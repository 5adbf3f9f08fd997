#pragma once
/// Rewarded ads: loading with a back-off after failures, showing one for a request, running the
/// request's callback once the reward is earned and counting it.
#include "engine/scene/ObjRef.h"
#include "game/frame/ui/UIMain.h"
#include "game/services/ads/AdsComponents.h"
#include "game/services/ads/AdsHandlers.h"

namespace game::Ads {

class AdsRewardedLogic {
public:
    /// Registers the callbacks and loads the first ad.
    void Setup();
    void Load();
    /// Shows an ad for the request when the service has one ready; otherwise the request is lost.
    void TryShow(const TryShowAdsRewardEvent& request);
    int RetryAttempt() const { return _retryAttempt; }

private:
    /// The reward is earned: the callback, the count, the report, the interstitial pause again.
    void Complete();
    /// The ad went away: resume and load the next one.
    void Dismiss();
    void OnLoadFailed(const engine::AdErrorInfo& error);

    int _retryAttempt = 0;
    engine::ObjRef<UIComponent> _fakeWindow;  ///< the editor's placeholder; never opened outside it
    AdsHandlers _handlers;
};

}  // namespace game::Ads
