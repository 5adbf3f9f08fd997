#pragma once
/// The A/B gate of the product-analytics provider, by the device's region.
namespace game {

class ABManager {
public:
    /// "US": one install in twenty (a draw of 0 to 19 made once and kept in the save, true for 0);
    /// "RU", "GE", "TR", "UA": true; any other region: false.
    static bool IsCanInitAmplitude();
};

}  // namespace game
