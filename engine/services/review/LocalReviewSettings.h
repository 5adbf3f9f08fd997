#pragma once
/// How the local store-review stand-in answers, read from `review-standin.json` in the user data
/// folder: `RequestError` and `LaunchError` name an error code, empty (or missing) for success.
/// A broken file gives one error line and the defaults, which succeed.
#include "engine/services/review/StoreReview.h"

#include <optional>
#include <string>

namespace engine {

struct LocalReviewSettings {
    static constexpr const char* FileName = "review-standin.json";

    /// When set, every request fails with this code.
    std::optional<ReviewErrorCode> RequestError;
    /// When set, every launch fails with this code.
    std::optional<ReviewErrorCode> LaunchError;

    /// The settings of `folder`/review-standin.json; defaults without a folder or a file.
    static LocalReviewSettings Read(const std::string& folder);
    /// The settings a JSON text gives; `source` names it in the error line.
    static LocalReviewSettings Parse(const std::string& text, const std::string& source);
};

}  // namespace engine
