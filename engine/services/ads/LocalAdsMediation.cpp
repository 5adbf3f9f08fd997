/*
 * Plays the part of an ad service on the local machine: it accepts loads and shows, answers them
 * with callbacks shaped by its settings, and writes calls and events as JSON lines to a file.
 * Delayed work is queued with After and run by Pump on a later frame. Interstitial and rewarded
 * ads each have one slot, which goes from Empty through Loading, Loaded, ShowPending and Showing
 * back to Empty. Load and Show move it forward; Finish ends a show after a given or automatic
 * answer.
 */
#include "engine/services/ads/LocalAdsMediation.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/services/ads/LocalAdsView.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// Never destroyed: at exit the scene's object table may already be gone, and a stand-in's
// destructor removes its objects from it.
std::unique_ptr<IAdsMediation>& Current() {
    static auto* service = new std::unique_ptr<IAdsMediation>();
    return *service;
}
int g_generation = 0;

}  // namespace

IAdsMediation& AdsMediation::Get() {
    if (!Current()) Current() = std::make_unique<LocalAdsMediation>();
    return *Current();
}

void AdsMediation::Use(std::unique_ptr<IAdsMediation> service) {
    ++g_generation;
    Current() = std::move(service);
}

void AdsMediation::Reset() {
    Use(std::make_unique<LocalAdsMediation>());
}

int AdsMediation::Generation() {
    return g_generation;
}

LocalAdsMediation::LocalAdsMediation() = default;

LocalAdsMediation::~LocalAdsMediation() {
    if (LocalAdsPump* pump = _pump.Get()) {
        // Cut first, so the pump object holds no pointer to this service while its destroy is
        // still waiting.
        pump->Service = nullptr;
        Object::Destroy(pump->GetGameObject());
    }
    LocalAdsView::Close();
    LocalAdsView::SetBanner(false, _bannerColor);
}

// ---- records ----

void LocalAdsMediation::Record(const std::string& call, const nlohmann::json& fields) const {
    const std::string& folder = Application::PersistentDataPath();
    if (folder.empty()) return;
    // ordered_json keeps time and call at the front; the other fields follow in key order, because
    // the plain json object passed in sorts its keys.
    nlohmann::ordered_json line;
    line["time"] = Time::UnscaledTimeSinceStart();
    line["call"] = call;
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // Each run's records start a new file: their times count from that run's start.
    const auto mode = _recordStarted ? std::ios::app : std::ios::trunc;
    _recordStarted = true;
    std::ofstream out(std::filesystem::path(folder) / RecordFileName, std::ios::out | mode);
    out << line.dump() << '\n';
}

void LocalAdsMediation::Record(const std::string& call) const {
    Record(call, nlohmann::json::object());
}

// ---- scheduling ----

void LocalAdsMediation::EnsurePump() {
    if (_pump) return;
    GameObject* object = GameObject::Create("~LocalAds");
    Object::DontDestroyOnLoad(object);
    LocalAdsPump* pump = object->AddComponent<LocalAdsPump>();
    pump->Service = this;
    _pump = ObjRef<LocalAdsPump>(pump);
}

// The current frame is stored with the due time, so even a zero delay cannot fire at once: queued
// in frame 10, it runs in frame 11 at the earliest.
void LocalAdsMediation::After(double delay, std::function<void()> fire) {
    EnsurePump();
    _due.push_back({Time::FrameCount(), Time::UnscaledTimeSinceStart() + delay, std::move(fire)});
}

void LocalAdsMediation::Pump() {
    const int64_t frame = Time::FrameCount();
    const double now = Time::UnscaledTimeSinceStart();
    // Callbacks may ask for more; what they add waits for a later frame.
    std::vector<Due> due;
    // Due entries leave the queue before any of them runs, because a callback that calls After
    // appends to _due and could invalidate a walk over it. They fire in the order they were
    // queued, not by due time.
    std::erase_if(_due, [&](Due& d) {
        if (d.AfterFrame >= frame || d.AtTime > now) return false;
        due.push_back(std::move(d));
        return true;
    });
    for (Due& d : due) d.Fire();
    for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
        Slot& slot = SlotOf(kind);
        // An open window waits for the player. Otherwise the show ends by itself once AnswerAt is
        // reached: started at 10.0 with an AutoAnswer of 2, it ends in the first Pump at 12.0 or
        // later.
        if (slot.State != SlotState::Showing || (_windowed && LocalAdsView::IsOpen()) || slot.AnswerAt > now)
            continue;
        const bool complete = _settings.ShowResult == LocalAdsShowResult::Complete;
        // An interstitial can only be closed. A rewarded ad counts as watched when ShowResult is
        // Complete and as skipped for any other result.
        Finish(kind, kind == Kind::Interstitial ? LocalAdsAnswer::Close
                     : complete                 ? LocalAdsAnswer::Watch
                                                : LocalAdsAnswer::Skip);
    }
}

// ---- initialisation ----

void LocalAdsMediation::SetSdkKey(const std::string&) {
    // The key stays in memory of nobody: the stand-in needs none and must not write it anywhere.
    Record("SetSdkKey");
}

void LocalAdsMediation::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
    // Only the number of ids is recorded, not the ids themselves.
    Record("SetTestDeviceAdvertisingIdentifiers", {{"count", ids.size()}});
}

void LocalAdsMediation::InitializeSdk() {
    Record("InitializeSdk");
    // The flag stays set, so later calls are recorded but neither read the settings again nor
    // announce initialisation twice.
    if (_initializing) return;
    _initializing = true;
    _settings = LocalAdsSettings::Read(Application::PersistentDataPath());
    After(0.0, [this] {
        _initialized = true;
        const AdsSdkConfiguration configuration = SdkConfiguration();
        Record("SdkInitialized", {{"consentDialogState", AdsEnumName(configuration.ConsentDialogState)},
                                  {"countryCode", configuration.CountryCode}});
        Initialized.Invoke(configuration);
    });
}

AdsSdkConfiguration LocalAdsMediation::SdkConfiguration() const {
    return {ConsentDialogState::DoesNotApply, CountryCode};
}

// ---- banner ----

void LocalAdsMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Record("CreateBanner", {{"adUnitId", adUnitId}, {"position", AdsEnumName(position)}});
    _bannerAdUnitId = adUnitId;
    _bannerCreated = true;
    // The delay is read now, the error only when the entry fires. The unit id is captured by copy
    // because the caller's string may be gone by then.
    After(_settings.LoadDelay, [this, adUnitId] {
        if (_settings.LoadError) {
            const AdErrorInfo error{*_settings.LoadError};
            Record("BannerLoadFailed", {{"adUnitId", adUnitId}, {"errorCode", AdsEnumName(error.Code)}});
            Banner.LoadFailed.Invoke(adUnitId, error);
            return;
        }
        Record("BannerLoaded", {{"adUnitId", adUnitId}});
        Banner.Loaded.Invoke(adUnitId, AdInfo{adUnitId, "local", "", "", 0.0, "estimated"});
    });
}

void LocalAdsMediation::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    Record("SetBannerBackgroundColor",
           {{"adUnitId", adUnitId}, {"color", {color.r, color.g, color.b, color.a}}});
    _bannerColor = color;
    if (_bannerShowing && _windowed) LocalAdsView::SetBanner(true, _bannerColor);
}

void LocalAdsMediation::ShowBanner(const std::string& adUnitId) {
    Record("ShowBanner", {{"adUnitId", adUnitId}});
    // A show needs an earlier CreateBanner but does not wait for the banner's load to finish.
    if (!_bannerCreated) return;
    _bannerShowing = true;
    if (_windowed) LocalAdsView::SetBanner(true, _bannerColor);
}

void LocalAdsMediation::HideBanner(const std::string& adUnitId) {
    Record("HideBanner", {{"adUnitId", adUnitId}});
    _bannerShowing = false;
    LocalAdsView::SetBanner(false, _bannerColor);
}

// ---- full-screen ads ----

AdInfo LocalAdsMediation::InfoOf(const Slot& slot) const {
    // The placement fills both placement fields; it is empty until Show sets it, so the info sent
    // with Loaded carries none.
    return {slot.AdUnitId, "local", slot.Placement, slot.Placement, _settings.Revenue, "estimated"};
}

void LocalAdsMediation::Load(Kind kind, const std::string& adUnitId) {
    const std::string name = NameOf(kind);
    Record("Load" + name, {{"adUnitId", adUnitId}});
    Slot& slot = SlotOf(kind);
    // A load while an ad shows or waits to show is the next ad's: the stand-in holds one at a time.
    if (slot.State == SlotState::Showing || slot.State == SlotState::ShowPending) return;
    slot = Slot{adUnitId, SlotState::Loading, {}, 0.0};
    After(_settings.LoadDelay, [this, kind, name, adUnitId] {
        Slot& s = SlotOf(kind);
        // A newer load may have taken the slot: after loads of A and then B, A's entry finds B's
        // id and ends without a callback. If A is asked for twice, the first entry loads it and
        // the second finds it Loaded and stops.
        if (s.State != SlotState::Loading || s.AdUnitId != adUnitId) return;
        if (_settings.LoadError) {
            // Emptied before the handlers run; done afterwards, it would wipe out a load that one
            // of them starts.
            s.State = SlotState::Empty;
            const AdErrorInfo error{*_settings.LoadError};
            Record(name + "LoadFailed", {{"adUnitId", adUnitId}, {"errorCode", AdsEnumName(error.Code)}});
            CallbacksOf(kind).LoadFailed.Invoke(adUnitId, error);
            return;
        }
        s.State = SlotState::Loaded;
        Record(name + "Loaded", {{"adUnitId", adUnitId}});
        CallbacksOf(kind).Loaded.Invoke(adUnitId, InfoOf(s));
    });
}

void LocalAdsMediation::Show(Kind kind, const std::string& adUnitId, const std::string& placement) {
    const std::string name = NameOf(kind);
    Slot& slot = SlotOf(kind);
    if (slot.State == SlotState::ShowPending && slot.AdUnitId == adUnitId) {
        // The ad has not started yet: the second show is the same show.
        Record("Show" + name, {{"adUnitId", adUnitId}, {"placement", placement}, {"merged", true}});
        // The show already queued reads the slot when it starts, so it reports this latest
        // placement.
        slot.Placement = placement;
        return;
    }
    Record("Show" + name, {{"adUnitId", adUnitId}, {"placement", placement}});
    // Without a matching loaded ad the failure is reported on a later frame, not from inside this
    // call. The slot is left as it is, so an ad loaded for another unit stays ready.
    if (slot.State != SlotState::Loaded || slot.AdUnitId != adUnitId) {
        After(0.0, [this, kind, name, adUnitId, placement] {
            const AdErrorInfo error{AdsErrorCode::DisplayFailed};
            Record(name + "DisplayFailed", {{"adUnitId", adUnitId}, {"errorCode", AdsEnumName(error.Code)}});
            CallbacksOf(kind).DisplayFailed.Invoke(
                adUnitId, error, AdInfo{adUnitId, "local", placement, placement, 0.0, "estimated"});
        });
        return;
    }
    slot.State = SlotState::ShowPending;
    slot.Placement = placement;
    After(0.0, [this, kind] { StartShow(kind); });
}

void LocalAdsMediation::StartShow(Kind kind) {
    Slot& slot = SlotOf(kind);
    if (slot.State != SlotState::ShowPending) return;
    const std::string name = NameOf(kind);
    if (_settings.ShowResult == LocalAdsShowResult::DisplayFailed) {
        slot.State = SlotState::Empty;
        const AdErrorInfo error{AdsErrorCode::DisplayFailed};
        Record(name + "DisplayFailed", {{"adUnitId", slot.AdUnitId}, {"errorCode", AdsEnumName(error.Code)}});
        CallbacksOf(kind).DisplayFailed.Invoke(slot.AdUnitId, error, InfoOf(slot));
        return;
    }
    slot.State = SlotState::Showing;
    // Set even when windowed: if the window goes away without an answer, Pump can still end the
    // show once this time is reached.
    slot.AnswerAt = Time::UnscaledTimeSinceStart() + _settings.AutoAnswer;
    Record(name + "ShowStarted", {{"adUnitId", slot.AdUnitId}, {"placement", slot.Placement}});
    if (_windowed) {
        const bool opened = LocalAdsView::Open(
            kind == Kind::Interstitial ? LocalAdsView::InterstitialTemplate : LocalAdsView::RewardedTemplate,
            [this](LocalAdsAnswer answer) { Answer(answer); });
        // Without its window the placeholder answers itself, as headless.
        if (!opened) slot.AnswerAt = Time::UnscaledTimeSinceStart() + _settings.AutoAnswer;
    }
}

// Returns false and leaves the ad running when the answer does not fit it: an interstitial takes
// only Close, a rewarded ad anything but Close. False also means that nothing is showing.
bool LocalAdsMediation::Answer(LocalAdsAnswer answer) {
    if (IsShowingInterstitial()) {
        if (answer != LocalAdsAnswer::Close) return false;
        Finish(Kind::Interstitial, answer);
        return true;
    }
    if (IsShowingRewarded()) {
        if (answer == LocalAdsAnswer::Close) return false;
        Finish(Kind::Rewarded, answer);
        return true;
    }
    return false;
}

void LocalAdsMediation::Finish(Kind kind, LocalAdsAnswer answer) {
    Slot& slot = SlotOf(kind);
    const AdInfo info = InfoOf(slot);
    const std::string name = NameOf(kind);
    // Cleared before any callback, so a Hidden handler can load the next ad; Load ignores a slot
    // that is still Showing. The callbacks use the copy in info from here on.
    slot = Slot{};
    LocalAdsView::Close();
    AdCallbacks& callbacks = CallbacksOf(kind);
    const nlohmann::json fields = {{"adUnitId", info.AdUnitIdentifier}, {"placement", info.Placement}};
    // Watch gives Displayed, ReceivedReward, Hidden and RevenuePaid, in that order. Other answers
    // give just Hidden and RevenuePaid, so a skipped ad still reports its revenue.
    if (answer == LocalAdsAnswer::Watch) {
        Record(name + "Displayed", fields);
        callbacks.Displayed.Invoke(info.AdUnitIdentifier, info);
        Record(name + "ReceivedReward", fields);
        callbacks.ReceivedReward.Invoke(info.AdUnitIdentifier, info);
    }
    Record(name + "Hidden", fields);
    callbacks.Hidden.Invoke(info.AdUnitIdentifier, info);
    Record(name + "RevenuePaid", {{"adUnitId", info.AdUnitIdentifier},
                                  {"placement", info.Placement},
                                  {"revenue", info.Revenue},
                                  {"networkName", info.NetworkName},
                                  {"revenuePrecision", info.RevenuePrecision},
                                  {"countryCode", CountryCode}});
    callbacks.RevenuePaid.Invoke(info.AdUnitIdentifier, info);
}

void LocalAdsMediation::LoadInterstitial(const std::string& adUnitId) {
    Load(Kind::Interstitial, adUnitId);
}

bool LocalAdsMediation::IsInterstitialReady(const std::string& adUnitId) const {
    // Ready until the ad starts showing on the next frame.
    const bool ready =
        (_interstitial.State == SlotState::Loaded || _interstitial.State == SlotState::ShowPending) &&
        _interstitial.AdUnitId == adUnitId;
    Record("IsInterstitialReady", {{"adUnitId", adUnitId}, {"ready", ready}});
    return ready;
}

void LocalAdsMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(Kind::Interstitial, adUnitId, placement);
}

void LocalAdsMediation::LoadRewarded(const std::string& adUnitId) {
    Load(Kind::Rewarded, adUnitId);
}

bool LocalAdsMediation::IsRewardedReady(const std::string& adUnitId) const {
    // Stays true through ShowPending, as for interstitials, and turns false once StartShow has
    // run.
    const bool ready = (_rewarded.State == SlotState::Loaded || _rewarded.State == SlotState::ShowPending) &&
                       _rewarded.AdUnitId == adUnitId;
    Record("IsRewardedReady", {{"adUnitId", adUnitId}, {"ready", ready}});
    return ready;
}

void LocalAdsMediation::ShowRewarded(const std::string& adUnitId, const std::string& placement) {
    Show(Kind::Rewarded, adUnitId, placement);
}

}  // namespace engine
