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

    template <class V>
    void Visit(V& v) {
        v("Config", Config);
        v("Count", Count);
    }
};

}  // namespace game
