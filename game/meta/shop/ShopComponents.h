#pragma once
/// One-frame requests of the shop hub's preview.

namespace game {

/// Turn the previewed model about its vertical axis by this many degrees.
struct RotateShopItem {
    float RotateY = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("RotateY", RotateY);
    }
};

}  // namespace game
