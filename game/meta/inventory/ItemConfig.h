#pragma once
/// An inventory item or currency, and a counted amount of one.
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Media.h"

#include <string>

namespace game {

/// One item; all of them are loaded from the folder "Items" and looked up by Id.
class ItemConfig : public engine::Asset {
public:
    std::string Id;  ///< the inventory's key
    std::string Title;
    std::string TextSpriteName;  ///< the item's sprite in the text labels' inline sprite sheet
    engine::Sprite Sprite;

    /// The labels' inline sprite tag of the item: <sprite name="TextSpriteName">.
    std::string GetIconString() const;

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("Title", Title);
        v("TextSpriteName", TextSpriteName);
        v("Sprite", Sprite);
    }
};

struct ItemData {
    engine::AssetRef<ItemConfig> Config;
    double Count = 0.0;

    /// The item's inline icon, the separator, then the count in its short form ("12.3K").
    std::string ToStringWithIcon(const std::string& separator) const;
    /// The configuration, or null after one error line for this element (content must not hold
    /// an amount of no item; whoever meets one skips it).
    const ItemConfig* ConfigOrReport() const;

    template <class V>
    void Visit(V& v) {
        v("Config", Config);
        v("Count", Count);
    }

private:
    mutable bool _reportedMissingConfig = false;
};

}  // namespace game
