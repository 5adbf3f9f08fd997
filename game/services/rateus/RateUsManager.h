#pragma once
/// The rate-us flow of the running scene: opens the rate-us window, reports every rating, and for
/// 4 or 5 stars leads the player to the store's review; a finished review sets
/// GeneralState.RateUsCompleted, after which the flow never opens again. It lives on an object
/// "RateUsManager" made on demand and goes with its scene, its review with it.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/services/review/StoreReview.h"

#include <memory>
#include <optional>

namespace game {

class RateUsManager : public engine::Component {
public:
    static constexpr const char* ObjectName = "RateUsManager";
    /// The lowest rating that leads to the store's review.
    static constexpr int MinReviewRating = 4;

    /// The live manager, or a new one on a new object in the running scene.
    static RateUsManager* Instance();

    /// Opens the rate-us window unless the review is done, a review runs, the scene has no screen
    /// manager or the window is already open.
    void TryShow();
    /// The window's rating: reported; 4 or more starts the store's review.
    void OnCustomWindowRated(int rating);
    /// A review request or launch is under way.
    bool IsReviewRunning() const { return _reviewRoutine.IsRunning(); }

    void Awake() override;
    void OnDestroy() override;

    /// The ticket of the running review's flow, between its request and its launch.
    std::optional<engine::ReviewInfo> _playReviewInfo;

private:
    engine::Routine ReviewRoutine();
    static void ReportRating(int rating);

    static inline engine::ObjRef<RateUsManager> _instance;
    std::unique_ptr<engine::IStoreReview> _reviewManager;
    engine::RoutineHandle _reviewRoutine;
};

}  // namespace game
