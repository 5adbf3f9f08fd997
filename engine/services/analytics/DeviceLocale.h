#pragma once
/// The device locale's two-letter region code ("US", "RU"; "" when the locale names none). It
/// comes from the system locale unless the user data folder's `locale-standin.json` names one
/// (`{"Region": "RU"}`) or a test sets it.
#include <optional>
#include <string>

namespace engine {

class DeviceLocale {
public:
    static std::string Region();
    /// A test's region in place of the device's; nullopt gives the device's back.
    static void SetRegionOverride(std::optional<std::string> region) { _override = std::move(region); }
    /// The region of a locale name such as "en_US.UTF-8" or "ru-RU"; "" for "C", "POSIX" or none.
    static std::string RegionOf(const std::string& localeName);

    static constexpr const char* SettingFileName = "locale-standin.json";

private:
    static inline std::optional<std::string> _override;
};

}  // namespace engine
