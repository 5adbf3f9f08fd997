/*
 * Finds a two-letter region by trying sources from strongest to weakest: the override, the
 * settings file, then the environment's locale variables. The first source with an answer ends the
 * search. Nothing is cached, so a changed file or override takes effect on the next Region call.
 */
#include "engine/services/analytics/DeviceLocale.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

bool IsRegionCode(const std::string& text) {
    // The casts matter: a negative char passed to isalpha is undefined behaviour.
    return text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) &&
           std::isalpha(static_cast<unsigned char>(text[1]));
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The local setting's region; nullopt without a setting (or with a bad one, after one line).
std::optional<std::string> SettingRegion() {
    const std::string& folder = Application::PersistentDataPath();
    if (folder.empty()) return std::nullopt;
    const std::filesystem::path path = std::filesystem::path(folder) / DeviceLocale::SettingFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    const nlohmann::json json = nlohmann::json::parse(std::ifstream(path), nullptr, false);
    const auto region = json.is_object() ? json.find("Region") : json.end();
    // "ru" is accepted and returned as "RU"; "RUS", a number or a missing key falls through to the
    // warning. So does broken JSON, since a discarded parse is not an object.
    if (json.is_object() && region != json.end() && region->is_string() &&
        IsRegionCode(region->get<std::string>()))
        return Upper(region->get<std::string>());
    Log::Warning("Device locale: '{}' names no two-letter \"Region\"; the system locale stands",
                 path.string());
    return std::nullopt;
}

}  // namespace

std::string DeviceLocale::RegionOf(const std::string& localeName) {
    // language[_-]REGION[.codeset][@modifier]
    const std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    const size_t separator = name.find_first_of("_-");
    if (separator == std::string::npos) return "";
    const std::string region = name.substr(separator + 1);
    // "en_US.UTF-8" was cut to "en_US" and gives "US"; "es_419" leaves "419", which is not two
    // letters, and gives "".
    return IsRegionCode(region) ? Upper(region) : "";
}

std::string DeviceLocale::Region() {
    if (_override) return *_override;
    if (std::optional<std::string> setting = SettingRegion()) return *setting;
    // The same order the C library reads them in.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first one with text decides alone: LC_ALL=C gives
        // "" even when LANG is ru_RU.
        if (value && *value) return RegionOf(value);
    }
    return "";
}

}  // namespace engine
