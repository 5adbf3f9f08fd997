#pragma once
/// The local stand-in for the ads-mediation service. It never opens a network connection: loads
/// answer after the settings' delay, a shown ad is a placeholder (a full-window screen in a window,
/// an answer by itself after a second headless), revenue is a fixed estimate and the country is
/// "ZZ". Callbacks come on the main loop: a pump object kept across scene loads delivers what is
/// due in its update. Each call and callback is one JSON line in `ads.jsonl` in the user data
/// folder (a new file for each run); the key never is.
#include "engine/scene/ObjRef.h"
#include "engine/services/ads/AdsMediation.h"
#include "engine/services/ads/LocalAdsSettings.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class LocalAdsPump;
class LocalAdsView;

/// The player's answer to an open placeholder.
enum class LocalAdsAnswer { Close, Watch, Skip };

class LocalAdsMediation final : public IAdsMediation {
public:
    static constexpr const char* RecordFileName = "ads.jsonl";
    static constexpr const char* CountryCode = "ZZ";

    LocalAdsMediation();
    ~LocalAdsMediation() override;

    /// With a window the placeholders are drawn and wait for the player; without one (the default,
    /// and every test) they answer themselves after AutoAnswer.
    static void SetWindowed(bool windowed) { _windowed = windowed; }
    static bool IsWindowed() { return _windowed; }

    /// The settings in force; read from the user data folder when the service is initialised.
    LocalAdsSettings& Settings() { return _settings; }

    void SetSdkKey(const std::string& key) override;
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;

    void LoadRewarded(const std::string& adUnitId) override;
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId, const std::string& placement) override;

    AdsSdkConfiguration SdkConfiguration() const override;

    /// Answers the placeholder on screen, as its buttons (or Enter and Escape) do; false when none
    /// is showing or the answer does not fit it (Watch and Skip are for a rewarded ad).
    bool Answer(LocalAdsAnswer answer);
    /// A placeholder is on screen (between the start of a show and its answer).
    bool IsShowingInterstitial() const { return _interstitial.State == SlotState::Showing; }
    bool IsShowingRewarded() const { return _rewarded.State == SlotState::Showing; }
    bool IsBannerShowing() const { return _bannerShowing; }
    Color BannerColor() const { return _bannerColor; }

    /// Delivers every callback that is due (the pump's update; tests without a loop call it).
    void Pump();

private:
    enum class SlotState { Empty, Loading, Loaded, ShowPending, Showing };
    enum class Kind { Interstitial, Rewarded };
    struct Slot {
        std::string AdUnitId;
        SlotState State = SlotState::Empty;
        std::string Placement;
        double AnswerAt = 0.0;  ///< unscaled time of the headless answer
    };
    struct Due {
        int64_t AfterFrame = 0;
        double AtTime = 0.0;
        std::function<void()> Fire;
    };

    Slot& SlotOf(Kind kind) { return kind == Kind::Interstitial ? _interstitial : _rewarded; }
    AdCallbacks& CallbacksOf(Kind kind) { return kind == Kind::Interstitial ? Interstitial : Rewarded; }
    static const char* NameOf(Kind kind) { return kind == Kind::Interstitial ? "Interstitial" : "Rewarded"; }

    void Load(Kind kind, const std::string& adUnitId);
    void Show(Kind kind, const std::string& adUnitId, const std::string& placement);
    void StartShow(Kind kind);
    void Finish(Kind kind, LocalAdsAnswer answer);
    AdInfo InfoOf(const Slot& slot) const;
    /// Runs `fire` on the first pump of a later frame at or after `delay` unscaled seconds.
    void After(double delay, std::function<void()> fire);
    void EnsurePump();
    /// One line of ads.jsonl: the time, the call's name, then the fields.
    void Record(const std::string& call, const nlohmann::json& fields) const;
    void Record(const std::string& call) const;

    static inline bool _windowed = false;

    mutable bool _recordStarted = false;
    LocalAdsSettings _settings;
    bool _initializing = false;
    bool _initialized = false;
    Slot _interstitial;
    Slot _rewarded;
    std::string _bannerAdUnitId;
    bool _bannerCreated = false;
    bool _bannerShowing = false;
    Color _bannerColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<Due> _due;
    ObjRef<LocalAdsPump> _pump;
};

}  // namespace engine
