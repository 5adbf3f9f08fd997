#pragma once
/// One-frame requests of the shop hub's preview.

namespace game {

/// Turn the previewed model about its vertical axis by this many degrees.
struct RotateShopItem {
    float RotateY = 0.0f;
};

}  // namespace game
