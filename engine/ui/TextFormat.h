#pragma once
/// The composite-format subset the game's texts use: "{0}", "{1:f2}", "{0:D2}", "{{" and "}}".
/// Items: `{index[:spec]}`; specs: F/f with an optional digit count (fixed point, default 2),
/// D/d with an optional minimum digit count (integers, zero-padded), none (integers as they are,
/// floats in their shortest exact form). The decimal separator is ".". A malformed format or an
/// index without an argument is one error line and gives the format text unchanged.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using FormatArg = std::variant<std::int64_t, double, float, std::string>;

std::string FormatText(std::string_view format, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    std::vector<FormatArg> list;
    (list.push_back([](const auto& a) -> FormatArg {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, float> || std::is_same_v<A, double>)
            return a;
        else if constexpr (std::is_integral_v<A>)
            return static_cast<std::int64_t>(a);
        else
            return std::string(a);
    }(args)),
     ...);
    return FormatText(format, list);
}

}  // namespace engine
