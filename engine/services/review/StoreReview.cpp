/*
 * Holds a review call's answer back until the frame number has moved on, and builds review
 * clients. The answer is fixed at construction; Error and Info show it only once IsDone is true,
 * and Wait polls the same test.
 */
#include "engine/services/review/StoreReview.h"

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/services/review/LocalStoreReview.h"

namespace engine {

std::string ReviewErrorName(ReviewErrorCode code) {
    return EnumName(code);
}

std::optional<ReviewErrorCode> ReviewErrorNamed(const std::string& name) {
    return EnumNamed<ReviewErrorCode>(name);
}

// An error wins: info passed along with it is dropped.
ReviewOperation::ReviewOperation(int64_t callFrame, std::optional<ReviewErrorCode> error,
                                 std::optional<ReviewInfo> info)
    : _callFrame(callFrame), _error(error), _info(error ? std::nullopt : std::move(info)) {}

bool ReviewOperation::IsDone() const {
    return Time::FrameCount() > _callFrame;
}

std::optional<ReviewErrorCode> ReviewOperation::Error() const {
    return IsDone() ? _error : std::nullopt;
}

std::optional<ReviewInfo> ReviewOperation::Info() const {
    return IsDone() ? _info : std::nullopt;
}

// The lambda shares ownership, so the operation survives a caller that drops it while waiting. It
// must already be held by a shared_ptr, or shared_from_this throws.
WaitUntil ReviewOperation::Wait() const {
    std::shared_ptr<const ReviewOperation> self = shared_from_this();
    return WaitUntil{[self] { return self->IsDone(); }};
}

std::unique_ptr<IStoreReview> StoreReview::Create() {
    return std::make_unique<LocalStoreReview>(LocalReviewSettings::Read(Application::PersistentDataPath()));
}

}  // namespace engine
