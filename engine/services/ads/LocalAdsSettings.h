#pragma once
/// How the local ads stand-in answers, read from `ads-standin.json` in the user data folder.
/// A missing file or field keeps the default; a broken file gives one error line and defaults.
#include "engine/services/ads/AdsMediation.h"

#include <optional>
#include <string>

namespace engine {

/// How a shown placeholder ends when nobody answers it (and whether it shows at all).
enum class LocalAdsShowResult { Complete, Cancel, DisplayFailed };
ENGINE_ENUM_NAMES(LocalAdsShowResult, {{LocalAdsShowResult::Complete, "Complete"},
                                       {LocalAdsShowResult::Cancel, "Cancel"},
                                       {LocalAdsShowResult::DisplayFailed, "DisplayFailed"}})

struct LocalAdsSettings {
    static constexpr const char* FileName = "ads-standin.json";

    /// Seconds of unscaled time from a load to its answer.
    float LoadDelay = 0.3f;
    /// When set, every load fails with this code.
    std::optional<AdsErrorCode> LoadError;
    LocalAdsShowResult ShowResult = LocalAdsShowResult::Complete;
    /// Seconds of unscaled time after which a placeholder answers itself without a window.
    float AutoAnswer = 1.0f;
    /// What each shown ad earns, in US dollars.
    double Revenue = 0.01;

    /// The settings of `folder`/ads-standin.json; defaults without a folder or a file.
    static LocalAdsSettings Read(const std::string& folder);
    /// The settings a JSON text gives; `source` names it in the error line.
    static LocalAdsSettings Parse(const std::string& text, const std::string& source);
};

}  // namespace engine
