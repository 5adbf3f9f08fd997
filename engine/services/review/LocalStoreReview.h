#pragma once
/// The local stand-in for the store's in-app review. It shows nothing and opens nothing outside
/// the game: each call answers on the next frame as its settings say, writes one info line and
/// one JSON line in `review.jsonl` in the user data folder (a new file for each run).
#include "engine/services/review/LocalReviewSettings.h"
#include "engine/services/review/StoreReview.h"

#include <set>
#include <string>

namespace engine {

class LocalStoreReview final : public IStoreReview {
public:
    static constexpr const char* RecordFileName = "review.jsonl";

    explicit LocalStoreReview(LocalReviewSettings settings) : _settings(std::move(settings)) {}

    /// A ticket unless the settings fail the request.
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    /// Success unless the settings fail the launch; a ticket this client did not give out is an
    /// InvalidRequest.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    const LocalReviewSettings& Settings() const { return _settings; }

private:
    /// The info line and the record line of one call and its answer.
    static void Record(const std::string& call, const std::string& result);

    LocalReviewSettings _settings;
    std::set<std::string> _tickets;
};

}  // namespace engine
