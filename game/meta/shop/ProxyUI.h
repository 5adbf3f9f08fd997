#pragma once
/// Screen openings asked for by features that do not own the screen.
#include <functional>

namespace game {

class ProxyUI {
public:
    /// Opens the shop hub at the settings' hard-currency tab (an offer could not be paid).
    static void ShowShopHudOnHardTab();
    /// How the hub is opened; the shop hub sets it when it is part of the game. Until then the
    /// request is only logged.
    static inline std::function<void()> ShowShopHud;
};

}  // namespace game
