/*
 * Runs the ShowShopHud hook if one is set; otherwise the request leaves only a log line.
 */
#include "game/meta/shop/ProxyUI.h"

#include "engine/core/Log.h"

namespace game {

void ProxyUI::ShowShopHudOnHardTab() {
    if (ShowShopHud) {
        ShowShopHud();
        return;
    }
    engine::Log::Info(
        "ProxyUI: the shop hub is asked for at its hard-currency tab; this build has no shop hub");
}

}  // namespace game
