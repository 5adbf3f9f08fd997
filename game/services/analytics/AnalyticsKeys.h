#pragma once
/// The services' keys are configuration of the build machine, never content: they come from the
/// environment (SANDBOX_PRODUCT_ANALYTICS_KEY, SANDBOX_ATTRIBUTION_KEY) and are handed to the
/// services only, never logged or written. Without them the keys are empty (the stand-ins need
/// none).
#include <cstdlib>
#include <string>

namespace game {

struct AnalyticsKeys {
    /// 32 lowercase hexadecimal characters.
    static std::string ProductKey() { return Read("SANDBOX_PRODUCT_ANALYTICS_KEY"); }
    /// 22 letters and digits.
    static std::string AttributionKey() { return Read("SANDBOX_ATTRIBUTION_KEY"); }

private:
    static std::string Read(const char* variable) {
        const char* value = std::getenv(variable);
        return value ? value : "";
    }
};

}  // namespace game
