/*
 * Carries a rewarded request from the ad's display to its reward and keeps loading the ads this
 * needs. Setup hooks the service's callbacks and starts the first load. TryShow parks the request
 * in AdsController's current data, because the callbacks bring only ad details and Complete must
 * find the request there. An earned reward ends in Complete and a closed ad in Dismiss, which also
 * loads the next one. A failed load schedules its own retry as a routine on the Ads instance.
 */
#include "game/services/ads/AdsRewardedLogic.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/ui/UIMain.h"
#include "game/frame/utils/TimeManager.h"
#include "game/services/ads/Ads.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/AdsRevenue.h"
#include "game/services/ads/AdsSettings.h"
#include "game/services/ads/FakeAdsUI.h"
#include "game/services/ads/ProxyAds.h"
#include "game/services/analytics/ProxyAnalytics.h"

namespace game::Ads {

namespace {

const std::string& UnitId() {
    return AdsSettings::Current().Android_RewardedAdUnitId;
}

// The pointer is used only after the wait, so the logic object has to outlive the routine.
engine::Routine LoadAfter(float seconds, AdsRewardedLogic* logic) {
    co_await engine::WaitForSeconds{seconds};
    logic->Load();
}

}  // namespace

void AdsRewardedLogic::Setup() {
    engine::IAdsMediation& service = engine::AdsMediation::Get();
    _handlers.Add(service.Rewarded.Loaded, [this](const std::string& unit, const engine::AdInfo&) {
        engine::Log::Info("Max SDK rewarded loaded id:{}", unit);
        // A successful load starts the back-off over: the next failure counts as attempt 1 again.
        _retryAttempt = 0;
    });
    _handlers.Add(service.Rewarded.LoadFailed,
                  [this](const std::string&, const engine::AdErrorInfo& error) { OnLoadFailed(error); });
    // No ad will close after a failed display, so the game is resumed here and not in Dismiss, and
    // another ad is loaded at once without the back-off.
    _handlers.Add(service.Rewarded.DisplayFailed,
                  [this](const std::string&, const engine::AdErrorInfo& error, const engine::AdInfo&) {
                      engine::Log::Info("Rewarded ad failed to display with error code: {}",
                                        engine::AdsEnumName(error.Code));
                      AdsController::ResumeGame();
                      Load();
                  });
    _handlers.Add(service.Rewarded.Displayed, [](const std::string&, const engine::AdInfo&) {
        engine::Log::Info("Rewarded ad displayed");
    });
    _handlers.Add(service.Rewarded.Clicked, [](const std::string&, const engine::AdInfo&) {
        engine::Log::Info("Rewarded ad clicked");
    });
    _handlers.Add(service.Rewarded.Hidden, [this](const std::string&, const engine::AdInfo&) {
        engine::Log::Info("OnRewardedAdDismissedEvent");
        Dismiss();
    });
    _handlers.Add(service.Rewarded.ReceivedReward, [this](const std::string&, const engine::AdInfo&) {
        engine::Log::Info("Rewarded ad received reward");
        Complete();
    });
    _handlers.Add(service.Rewarded.RevenuePaid, [](const std::string&, const engine::AdInfo& info) {
        OnRevenuePaid(AdKind::Rewarded, info);
        engine::Log::Info("Rewarded ad revenue paid");
    });
    Load();
}

void AdsRewardedLogic::Load() {
    engine::Log::Info("LoadRewardedAd");
    engine::AdsMediation::Get().LoadRewarded(UnitId());
}

// The attempt is counted before the delay is worked out, so the first failure after a success asks
// for the delay of attempt 1. Without an Ads instance nothing can run the routine, and no retry is
// scheduled.
void AdsRewardedLogic::OnLoadFailed(const engine::AdErrorInfo& error) {
    ++_retryAttempt;
    const float delay = RetryDelaySeconds(_retryAttempt);
    engine::Log::Info("Max SDK rewarded failed error code:{}", engine::AdsEnumName(error.Code));
    if (Ads* ads = Ads::Instance()) ads->StartRoutine(LoadAfter(delay, this));
}

void AdsRewardedLogic::TryShow(const TryShowAdsRewardEvent& request) {
    engine::Log::Info("ActivateWithRewardedVideo");
    engine::IAdsMediation& service = engine::AdsMediation::Get();
    const bool editor = engine::Application::IsEditor();
    // The editor skips the service's checks because a placeholder window plays the ad there. A
    // refused request returns before the current data is set, so it leaves the stored request as
    // it was.
    if (!editor && (!service.IsInitialized() || !service.IsRewardedReady(UnitId()))) return;
    // This must come before the ad or the placeholder opens, since Complete takes the callback,
    // the item and the tags from here.
    AdsController::SetCurrentData(AdsData{request.PlacementName, request.Source, request.ItemId, request.Tag1,
                                          request.Tag2, request.Value, request.OnSuccessfully});
    if (editor) {
        UIMain* ui = UIMain::Instance();
        if (ui && !ui->IsOpen<FakeRewardedVideoUI>()) {
            if (auto* window = ui->Get<FakeRewardedVideoUI>()) {
                // The two buttons stand in for the service's callbacks: OK takes the path of an
                // earned reward, Cancel that of a closed ad.
                window->_onOkButtonClick = [this] { Complete(); };
                window->_onCancelButtonClick = [this] { Dismiss(); };
                window->Show();
                _fakeWindow = engine::ObjRef<UIComponent>(window);
            }
        }
        return;
    }
    engine::Log::Info("ShowRewardedVideo for placement: {}; source = {}", request.PlacementName,
                      request.Source);
    service.ShowRewarded(UnitId(), request.PlacementName);
    AdsController::StopGame();
}

// Loads no new ad itself; on a device that happens in Dismiss once the ad is closed.
void AdsRewardedLogic::Complete() {
    if (UIComponent* window = _fakeWindow.Get()) window->Hide();
    _fakeWindow.Reset();
    AdsData& data = AdsController::CurrentData();
    // The callback may belong to a screen or scene that is gone; it tests its own weak handles,
    // and everything below (the saved counts, the report) is written either way.
    if (data.OnSuccessfully) {
        // The copy keeps the function alive while it runs, even if the callback causes the current
        // request to be replaced or cleared.
        const auto callback = data.OnSuccessfully;
        callback();
    }
    StatisticState& statistics = Facade::State().StatisticState;
    statistics.RewardedAdsCounter += 1;
    ProxyAnalytics::RewardShow(data.ItemId, data.Tag1, data.Tag2);
    statistics.LastRewardedShowTime = TimeManager::Timestamp();
    // The pause is set anew, not extended: with the default of 60 seconds and 5 still left, it
    // becomes 60, not 65.
    ProxyAds::AddForceRestartCooldownAdsInterstitial(
        static_cast<float>(AdsSettings::Current().InterstitialAdsReloadTime));
    // `data` refers to this same object, so clearing has to wait until the callback and the report
    // have used it.
    AdsController::CurrentData().Clear();
    AdsController::ResumeGame();
}

// Runs no reward callback: a request that Complete has not handled by now is dropped here. After
// an earned reward the request is already empty, and what remains is to resume and load.
void AdsRewardedLogic::Dismiss() {
    if (UIComponent* window = _fakeWindow.Get()) window->Hide();
    _fakeWindow.Reset();
    AdsController::ResumeGame();
    AdsController::CurrentData().Clear();
    Load();
}

}  // namespace game::Ads
