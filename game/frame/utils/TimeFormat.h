#pragma once
/// Texts of countdowns and clocks: whole numbers rounded the banker's way and "mm:ss" spans.
#include <string>

namespace game {

/// The nearest whole number; an exact half goes to the even neighbour (2.5 gives 2, 3.5 gives 4).
int RoundHalfToEven(float value);

/// The seconds as a time span "mm:ss": the span's minutes and seconds parts, two digits each,
/// whole seconds cut (59.9 gives "00:59", 65 gives "01:05"; the hours part is not shown). A
/// negative span is written as 0.
std::string FormatMinutesSeconds(float seconds);

}  // namespace game
