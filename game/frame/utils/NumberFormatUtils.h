#pragma once
/// Short texts of amounts for counters and prices: "9999", "12.3K", "1M", "2.5B".
#include "game/frame/utils/Culture.h"

#include <string>
#include <vector>

namespace game {

class NumberFormatUtils {
public:
    struct PostfixNumberInfo {
        std::string Symbol;
        double Value;
    };

    /// Below 10000 the whole number (truncated); from there the amount in the largest of K, M,
    /// B, T it reaches, with one decimal digit cut (not rounded) and dropped when it is 0. The
    /// decimal separator is the culture's.
    static std::string GetStringFromDouble(double value, const CultureInfo& culture = CultureInfo::Current());

    /// The postfixes in ascending order.
    static const std::vector<PostfixNumberInfo>& PostfixNumberInfos() { return _postfixNumberInfos; }

private:
    static inline const std::vector<PostfixNumberInfo> _postfixNumberInfos{
        {"K", 1e3}, {"M", 1e6}, {"B", 1e9}, {"T", 1e12}};
};

}  // namespace game
