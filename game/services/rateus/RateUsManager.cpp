/*
 * Leads the player from the rate-us window to the store's review. TryShow gives the window a
 * callback; the rating returns through OnCustomWindowRated, which reports it and, if it is high
 * enough, starts ReviewRoutine. The routine's handle also serves as the busy mark that keeps
 * TryShow from opening the window during a review. The saved RateUsCompleted is set only after a
 * launch without an error.
 */
#include "game/services/rateus/RateUsManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/ui/UIMain.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/services/rateus/UI_RateUs.h"

namespace game {

RateUsManager* RateUsManager::Instance() {
    if (RateUsManager* live = _instance.Get()) return live;
    // The new manager is not stored here: Awake enters it in _instance.
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    return object->AddComponent<RateUsManager>();
}

void RateUsManager::Awake() {
    if (!_instance) _instance = engine::ObjRef<RateUsManager>(this);
}

void RateUsManager::OnDestroy() {
    // A second manager that goes away must not clear the reference to the first.
    if (_instance.Get() == this) _instance.Reset();
}

void RateUsManager::TryShow() {
    if (Facade::State().GeneralState.RateUsCompleted) return;
    if (IsReviewRunning()) return;
    UIMain* ui = UIMain::Instance();
    if (!ui || ui->IsOpen<UI_RateUs>()) return;
    UI_RateUs* window = ui->Get<UI_RateUs>();
    if (!window) return;
    // The window may still hold the callback when this manager is gone, so the callback goes
    // through a reference it checks, not through a bare this. It is set before Show so that the
    // window never opens without it.
    engine::ObjRef<RateUsManager> self(this);
    window->_onRated = [self](int rating) {
        if (RateUsManager* manager = self.Get()) manager->OnCustomWindowRated(rating);
    };
    window->Show();
}

void RateUsManager::ReportRating(int rating) {
    // The analytics facade counts the rating in the saved statistics and reports it.
    ProxyAnalytics::RateUsResult(rating);
}

void RateUsManager::OnCustomWindowRated(int rating) {
    // Reporting comes before the test, so low ratings and 0 (no star chosen) are sent too: 3 is
    // reported and ends, 4 is reported and goes on to the review.
    ReportRating(rating);
    // A low rating ends here; the next rate-us reward offers the window again.
    if (rating < MinReviewRating) return;
    // The routine uses _reviewManager in its first step, so the service is made before the routine
    // starts.
    _reviewManager = engine::StoreReview::Create();
    _reviewRoutine = StartRoutine(ReviewRoutine());
}

engine::Routine RateUsManager::ReviewRoutine() {
    const std::shared_ptr<engine::ReviewOperation> request = _reviewManager->RequestReviewFlow();
    co_await request->Wait();
    if (const auto error = request->Error()) {
        engine::Log::Error("RateUs requestError " + engine::ReviewErrorName(*error));
        // Clearing the handle ends the busy state; RateUsCompleted stays false, so a later TryShow
        // can open the window again.
        _reviewRoutine = {};
        co_return;
    }
    _playReviewInfo = request->Info();
    if (!_playReviewInfo) co_await engine::WaitUntil{[this] { return _playReviewInfo.has_value(); }};
    const std::shared_ptr<engine::ReviewOperation> launch =
        _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    co_await launch->Wait();
    _playReviewInfo.reset();
    // Cleared before the error check, so a failed launch does not leave the flow marked as running
    // either.
    _reviewRoutine = {};
    if (const auto error = launch->Error()) {
        engine::Log::Error("RateUs launchError " + engine::ReviewErrorName(*error));
        co_return;
    }
    Facade::State().GeneralState.RateUsCompleted = true;
}

}  // namespace game
