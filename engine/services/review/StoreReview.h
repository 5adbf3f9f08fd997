#pragma once
/// The store's in-app review as the game uses it: ask for a review flow, which answers with a
/// ticket or an error code, then launch the flow with that ticket, which answers with an error
/// code or none. Both calls answer on a later frame through an operation a routine can wait on.
/// The program asks for a new client per review; the local stand-in is the one implementation.
#include "engine/core/Routine.h"
#include "engine/reflect/Enum.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Why the store refused a review call.
enum class ReviewErrorCode { NetworkError, StoreNotFound, InvalidRequest, InternalError };
ENGINE_ENUM_NAMES(ReviewErrorCode, {{ReviewErrorCode::NetworkError, "NetworkError"},
                                    {ReviewErrorCode::StoreNotFound, "StoreNotFound"},
                                    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
                                    {ReviewErrorCode::InternalError, "InternalError"}})

/// The declared name of an error code ("" for an undeclared value).
std::string ReviewErrorName(ReviewErrorCode code);
/// The code of a declared name, or none.
std::optional<ReviewErrorCode> ReviewErrorNamed(const std::string& name);

/// The store's permission to show one review flow.
struct ReviewInfo {
    std::string Ticket;
};

/// The answer to one review call. It is done from the first frame after the call on, whatever
/// the time scale; until then it holds neither a ticket nor an error.
class ReviewOperation : public std::enable_shared_from_this<ReviewOperation> {
public:
    /// The answer of a call made in frame `callFrame`: an error, or else `info` (a request's
    /// ticket; none for a launch).
    ReviewOperation(int64_t callFrame, std::optional<ReviewErrorCode> error, std::optional<ReviewInfo> info);

    bool IsDone() const;
    /// The error of a done call; none for a success and before the answer.
    std::optional<ReviewErrorCode> Error() const;
    /// A done request's ticket; none for an error, a launch and before the answer.
    std::optional<ReviewInfo> Info() const;
    /// A wait that resumes a routine in the first routine phase after the answer.
    WaitUntil Wait() const;

private:
    int64_t _callFrame;
    std::optional<ReviewErrorCode> _error;
    std::optional<ReviewInfo> _info;
};

class IStoreReview {
public:
    virtual ~IStoreReview() = default;
    /// Asks the store for a review flow: a ticket or an error, never neither.
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    /// Shows the flow the ticket allows: an error, or none once the player is done with it.
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

/// Where the game gets its review client.
class StoreReview {
public:
    /// A new client: the local stand-in, with the settings of the user data folder.
    static std::unique_ptr<IStoreReview> Create();
};

}  // namespace engine
