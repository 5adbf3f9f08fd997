#pragma once
/// The rarity table of the game settings: one row per rarity, named by a RarityType.
#include "engine/content/Media.h"
#include "engine/reflect/Color.h"
#include "game/frame/conditions/EnumValue.h"

#include <cstdint>
#include <string>

namespace game {

struct RarityInfo {
    std::string Id;
    engine::Color Color;
    engine::Color IconColor;
    engine::Sprite Icon;
    std::string ShortTitle;
    float Weight = 0.0f;  ///< chance weight of the rarity in a roll
    int32_t UnlockPoints = 10;
    int32_t MinRewardPoints = 1;
    int32_t MaxRewardPoints = 1;
    int32_t DefaultWeightInRarity = 0;

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("Color", Color);
        v("IconColor", IconColor);
        v("Icon", Icon);
        v("ShortTitle", ShortTitle);
        v("Weight", Weight);
        v("UnlockPoints", UnlockPoints);
        v("MinRewardPoints", MinRewardPoints);
        v("MaxRewardPoints", MaxRewardPoints);
        v("DefaultWeightInRarity", DefaultWeightInRarity);
    }
};

}  // namespace game
