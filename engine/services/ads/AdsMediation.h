#pragma once
/// The ads-mediation service as the game uses it: initialisation with a key, one banner, one
/// interstitial and one rewarded ad unit, their callbacks and the service's configuration. The
/// program has one service at a time (the local stand-in unless a test puts another in place);
/// every callback is delivered on the main loop.
#include "engine/reflect/Color.h"
#include "engine/scene/ListenerList.h"
#include "engine/services/ads/AdsTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One ad kind's callbacks; every one carries the ad unit id first. A banner uses Loaded,
/// LoadFailed, Clicked and RevenuePaid; an interstitial Loaded, LoadFailed, DisplayFailed, Hidden
/// and RevenuePaid; a rewarded ad all of them.
struct AdCallbacks {
    ListenerList<const std::string&, const AdInfo&> Loaded;
    ListenerList<const std::string&, const AdErrorInfo&> LoadFailed;
    ListenerList<const std::string&, const AdErrorInfo&, const AdInfo&> DisplayFailed;
    ListenerList<const std::string&, const AdInfo&> Displayed;
    ListenerList<const std::string&, const AdInfo&> Clicked;
    ListenerList<const std::string&, const AdInfo&> Hidden;
    ListenerList<const std::string&, const AdInfo&> ReceivedReward;
    ListenerList<const std::string&, const AdInfo&> RevenuePaid;
};

class IAdsMediation {
public:
    virtual ~IAdsMediation() = default;

    /// Called once, when the service has initialised.
    ListenerList<const AdsSdkConfiguration&> Initialized;
    AdCallbacks Banner;
    AdCallbacks Interstitial;
    AdCallbacks Rewarded;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    /// True only for a loaded ad.
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    /// True only for a loaded ad.
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId, const std::string& placement) = 0;

    /// The service's configuration (its country code, for revenue reports).
    virtual AdsSdkConfiguration SdkConfiguration() const = 0;
};

/// The program's ads service.
class AdsMediation {
public:
    /// The service in use; a new local stand-in on first use.
    static IAdsMediation& Get();
    /// Puts this service in place of the current one.
    static void Use(std::unique_ptr<IAdsMediation> service);
    /// A new local stand-in in place of the current service (a new process, a new test).
    static void Reset();
    /// Changes whenever another service is put in place: handlers registered with an older one
    /// must not be removed from the current one.
    static int Generation();
};

}  // namespace engine
