#pragma once
/// What a catalogue entry shows: its id, title, icon and rarity, for a placeable object or a
/// weapon.
#include "engine/content/AssetRef.h"
#include "engine/content/Media.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/frame/conditions/EnumValue.h"

#include <string>

namespace game {

class ContentData {
public:
    virtual ~ContentData() = default;
    virtual std::string GetId() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual engine::Sprite GetIcon() const = 0;
    virtual ::game::RarityType GetRarityType() const = 0;
};

/// A placeable object's entry, described inline.
class ObjectPlaceContentData : public ContentData {
public:
    std::string Id;
    std::string Title;
    ::game::RarityType RarityType;
    engine::Sprite IconSprite;

    std::string GetId() const override { return Id; }
    std::string GetTitle() const override { return Title; }
    engine::Sprite GetIcon() const override { return IconSprite; }
    ::game::RarityType GetRarityType() const override { return RarityType; }

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("Title", Title);
        v("RarityType", RarityType);
        v("IconSprite", IconSprite);
    }
};

/// A weapon's entry: everything comes from its configuration; empty values without one.
class WeaponContentData : public ContentData {
public:
    engine::AssetRef<WeaponConfig> Config;

    std::string GetId() const override { return Config ? Config->Id : std::string(); }
    std::string GetTitle() const override { return Config ? Config->Title : std::string(); }
    engine::Sprite GetIcon() const override { return Config ? Config->Sprite : engine::Sprite(); }
    ::game::RarityType GetRarityType() const override {
        return Config ? Config->RarityType : ::game::RarityType();
    }

    template <class V>
    void Visit(V& v) {
        v("Config", Config);
    }
};

}  // namespace game
