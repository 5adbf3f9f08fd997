#include "game/frame/utils/NumberFormatUtils.h"

#include <fmt/core.h>

#include <cmath>

namespace game {

std::string NumberFormatUtils::GetStringFromDouble(double value, const CultureInfo& culture) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // + 0.0 turns the -0 of a small negative value into 0.
    if (value < 10000) return fmt::format("{:.0f}", std::trunc(value) + 0.0);

    const PostfixNumberInfo* postfix = &_postfixNumberInfos.back();
    for (size_t i = 0; i < _postfixNumberInfos.size(); ++i) {
        if (_postfixNumberInfos[i].Value > value) {
            postfix = &_postfixNumberInfos[i - 1];  // i > 0: the first entry is below 10000
            break;
        }
    }
    const double scaled = value / postfix->Value;
    const double whole = std::trunc(scaled);
    const double tenths = (scaled - whole) * 10;
    // A fraction that is a whole tenth short by rounding error alone (0.3 read as 0.29999...)
    // keeps its digit; any other fraction is cut.
    const double digit = std::ceil(tenths) - tenths <= 1e-7 ? std::ceil(tenths) : std::floor(tenths);
    const double shown = whole + digit / 10;
    if (digit == 0) return fmt::format("{:.0f}", shown) + postfix->Symbol;
    return FormatFixed(shown, 1, culture) + postfix->Symbol;
}

}  // namespace game
