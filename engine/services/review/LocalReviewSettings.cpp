/*
 * Reads two optional error codes from a JSON file and falls back to the defaults, which hold no
 * error, when it cannot use the text. Read finds the file and hands its text to Parse, which works
 * without parse exceptions and returns the fields only if both pass.
 */
#include "engine/services/review/LocalReviewSettings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

LocalReviewSettings LocalReviewSettings::Read(const std::string& folder) {
    if (folder.empty()) return {};
    const std::filesystem::path path = std::filesystem::path(folder) / FileName;
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be checked counts as no file.
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

LocalReviewSettings LocalReviewSettings::Parse(const std::string& text, const std::string& source) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("Local store review: '{}' is not a JSON object; the defaults stand", source);
        return {};
    }
    // Both fields are checked before either is taken, so a broken file is all defaults.
    LocalReviewSettings read;
    std::string problem;
    // Missing, null and empty string leave the field unset; a number or an unknown name is a
    // problem, and only the first is reported. A valid RequestError beside an unknown LaunchError
    // thus yields no codes at all.
    auto code = [&](const char* key, std::optional<ReviewErrorCode>& field) {
        const auto it = json.find(key);
        if (it == json.end() || it->is_null()) return;
        if (it->is_string() && it->get<std::string>().empty()) return;
        const auto named = it->is_string() ? ReviewErrorNamed(it->get<std::string>()) : std::nullopt;
        if (named)
            field = named;
        else if (problem.empty())
            problem = std::string(key) + " names no error code";
    };
    code("RequestError", read.RequestError);
    code("LaunchError", read.LaunchError);
    if (!problem.empty()) {
        Log::Error("Local store review: '{}': {}; the defaults stand", source, problem);
        return {};
    }
    return read;
}

}  // namespace engine
