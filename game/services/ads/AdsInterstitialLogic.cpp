/*
 * Keeps an interstitial loaded and carries a showing from the request to its bookkeeping. Setup
 * registers the service's events and asks for the first load; a failed load is tried again after a
 * growing delay. TryShow stores the placement in AdsController's current data and shows the ad,
 * and its hiding leads through OnHidden to Complete, which counts the show, clears that data and
 * loads the next. In the editor a fake window takes the ad's place and calls Complete when it
 * closes.
 */
#include "game/services/ads/AdsInterstitialLogic.h"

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
#include "game/services/analytics/ProxyAnalytics.h"

namespace game::Ads {

namespace {

const std::string& UnitId() {
    return AdsSettings::Current().Android_InterstitialAdUnitId;
}

// Holds a plain pointer across the wait, so the logic has to be alive when the delay ends.
engine::Routine LoadAfter(float seconds, AdsInterstitialLogic* logic) {
    co_await engine::WaitForSeconds{seconds};
    logic->Load();
}

}  // namespace

void AdsInterstitialLogic::Setup() {
    engine::IAdsMediation& service = engine::AdsMediation::Get();
    _handlers.Add(service.Interstitial.Loaded, [this](const std::string& unit, const engine::AdInfo&) {
        engine::Log::Info("Max SDK interstitial loaded id:{}", unit);
        // Ends the run of failures, so the next failed load waits 2 seconds again.
        _retryAttempt = 0;
    });
    _handlers.Add(service.Interstitial.LoadFailed,
                  [this](const std::string&, const engine::AdErrorInfo& error) { OnLoadFailed(error); });
    _handlers.Add(service.Interstitial.DisplayFailed,
                  [this](const std::string&, const engine::AdErrorInfo& error, const engine::AdInfo&) {
                      engine::Log::Info("Interstitial failed to display with error code: {}",
                                        engine::AdsEnumName(error.Code));
                      // Complete is not called here, so a failed display is neither counted nor
                      // reported to analytics.
                      AdsController::ResumeGame();
                      Load();
                  });
    _handlers.Add(service.Interstitial.Hidden,
                  [this](const std::string&, const engine::AdInfo&) { OnHidden(); });
    _handlers.Add(service.Interstitial.RevenuePaid, [](const std::string&, const engine::AdInfo& info) {
        OnRevenuePaid(AdKind::Interstitial, info);
        engine::Log::Info("Interstitial revenue paid");
    });
    Load();
}

void AdsInterstitialLogic::Load() {
    // Only the switch for all ads stops loading; IsInterstitialAdsDisabled is tested in
    // IsPossible, so it blocks showing alone.
    if (Facade::State().GeneralState.IsAdsDisabled) return;
    engine::Log::Info("Interstitial start loading:{}", UnitId());
    engine::AdsMediation::Get().LoadInterstitial(UnitId());
}

void AdsInterstitialLogic::OnLoadFailed(const engine::AdErrorInfo& error) {
    ++_retryAttempt;
    // The counter is raised first, so the first failure waits 2 seconds, the third 8, and the
    // sixth and later ones 64.
    const float delay = RetryDelaySeconds(_retryAttempt);
    engine::Log::Info("Interstitial failed to load with error code: {}", engine::AdsEnumName(error.Code));
    if (Ads* ads = Ads::Instance()) ads->StartRoutine(LoadAfter(delay, this));
}

bool AdsInterstitialLogic::IsPossible() const {
    const GeneralState& general = Facade::State().GeneralState;
    if (general.IsAdsDisabled || general.IsInterstitialAdsDisabled) return false;
    // The editor does not ask the service for readiness, because TryShow opens the fake window
    // there.
    return engine::Application::IsEditor() || engine::AdsMediation::Get().IsInterstitialReady(UnitId());
}

void AdsInterstitialLogic::TryShow(const std::string& placementName) {
    if (!IsPossible()) return;
    AdsData data;
    data.Place = placementName;
    // Stored before anything is shown, since Complete reads the placement from here. No
    // OnSuccessfully is set on this path.
    AdsController::SetCurrentData(std::move(data));
    if (engine::Application::IsEditor()) {
        UIMain* ui = UIMain::Instance();
        // A fake window that is already open is left as it is.
        if (ui && !ui->IsOpen<FakeInterstitialUI>()) {
            if (auto* window = ui->Get<FakeInterstitialUI>()) {
                window->_onClose = [this] { Complete(); };
                window->Show();
                _fakeWindow = engine::ObjRef<UIComponent>(window);
            }
        }
        return;
    }
    engine::IAdsMediation& service = engine::AdsMediation::Get();
    service.ShowInterstitial(UnitId(), placementName);
    if (service.IsInterstitialReady(UnitId()))
        AdsController::StopGame();
    else
        engine::Log::Info("Interstitial is not ready");
}

void AdsInterstitialLogic::OnHidden() {
    engine::Log::Info("OnInterstitialDismissedEvent");
    AdsController::ResumeGame();
    Complete();
}

void AdsInterstitialLogic::Complete() {
    _fakeWindow.Reset();
    AdsData& data = AdsController::CurrentData();
    if (data.OnSuccessfully) {
        // Copied first, so a callback that replaces or clears the current data does not destroy
        // the function it is running in.
        const auto callback = data.OnSuccessfully;
        callback();
    }
    StatisticState& statistics = Facade::State().StatisticState;
    statistics.InterstitialAdsCounter += 1;
    ProxyAnalytics::InterstitialShow(data.Place);
    statistics.LastInterstitialShowTime = TimeManager::Timestamp();
    // Comes after the analytics call, which still needs Place; data refers to this same object.
    AdsController::CurrentData().Clear();
    Load();
    // The fake window's path gives game time back only here; a real ad has already been through
    // this in OnHidden.
    AdsController::ResumeGame();
}

}  // namespace game::Ads
