/*
 * Turns the JSON text of a settings file into a LocalAdsSettings value, all or nothing. Read finds
 * the file and hands its text to Parse, which fills a second struct field by field and remembers
 * the first problem it meets. That struct is returned only when no problem was found; otherwise
 * the caller gets untouched defaults and one log line.
 */
#include "engine/services/ads/LocalAdsSettings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

LocalAdsSettings LocalAdsSettings::Read(const std::string& folder) {
    if (folder.empty()) return {};
    const std::filesystem::path path = std::filesystem::path(folder) / FileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path);
    std::stringstream text;
    // A file that exists but cannot be opened leaves this text empty; Parse then rejects it as no
    // JSON object, so it is logged, unlike a missing file.
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

LocalAdsSettings LocalAdsSettings::Parse(const std::string& text, const std::string& source) {
    LocalAdsSettings settings;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("Local ads: '{}' is not a JSON object; the defaults stand", source);
        return settings;
    }
    // Every field is checked before any is taken, so a broken file is all defaults.
    LocalAdsSettings read;
    std::string problem;
    // An absent key leaves the default in place. A present one must be a number of at least 0, so
    // both -1 and null are problems here.
    auto number = [&](const char* key, auto& field) {
        const auto it = json.find(key);
        if (it == json.end()) return;
        if (!it->is_number() || it->template get<double>() < 0.0) {
            if (problem.empty()) problem = std::string(key) + " is not a number of 0 or more";
            return;
        }
        field = it->template get<std::remove_reference_t<decltype(field)>>();
    };
    number("LoadDelay", read.LoadDelay);
    number("AutoAnswer", read.AutoAnswer);
    number("Revenue", read.Revenue);
    // Null counts as absent for this field, which leaves loads without a forced error.
    if (const auto it = json.find("LoadError"); it != json.end() && !it->is_null()) {
        const auto code = it->is_string() ? EnumNamed<AdsErrorCode>(it->get<std::string>()) : std::nullopt;
        if (code)
            read.LoadError = code;
        else if (problem.empty())
            problem = "LoadError names no error code";
    }
    if (const auto it = json.find("ShowResult"); it != json.end()) {
        const auto result =
            it->is_string() ? EnumNamed<LocalAdsShowResult>(it->get<std::string>()) : std::nullopt;
        if (result)
            read.ShowResult = *result;
        else if (problem.empty())
            problem = "ShowResult is not Complete, Cancel or DisplayFailed";
    }
    if (!problem.empty()) {
        Log::Error("Local ads: '{}': {}; the defaults stand", source, problem);
        return settings;
    }
    return read;
}

}  // namespace engine
