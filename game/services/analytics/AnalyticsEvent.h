#pragma once
/// One game-play analytics event as the providers receive it: a name and its properties in the
/// order the event catalogue lists them.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

/// A property's value: text, a 32-bit integer or a double, as the providers take them.
using AnalyticsValue = std::variant<std::string, int32_t, double>;
/// Property name to value, in the order they were added.
using AnalyticsData = std::vector<std::pair<std::string, AnalyticsValue>>;

/// A queued event.
struct AnalyticsRawEvent {
    std::string Id;
    AnalyticsData Data;

    friend bool operator==(const AnalyticsRawEvent&, const AnalyticsRawEvent&) = default;
};

}  // namespace game
