/*
 * Holds the game's tuning values and its references to the other configuration assets, and passes
 * each field with its key to a visitor. A default-constructed object is usable:
 * AssetsManager::Settings falls back to one when the asset cannot be loaded, so the initialisers
 * here are then the values in force and the references are empty. Code that follows a reference
 * therefore has to allow for none. The lookups work on this data alone or go on through
 * MapsConfig.
 */
#pragma once
/// The root configuration asset, loaded once by name; every other configuration is reached
/// through it.
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/LayerMask.h"
#include "engine/reflect/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/player/PlayerConfig.h"
#include "game/characters/ragdoll/RagdollConfig.h"
#include "game/characters/stats/StatsConfig.h"
#include "game/characters/units/PetSpawnConfig.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/frame/settings/CheatsSettings.h"
#include "game/frame/settings/MapsConfig.h"
#include "game/frame/ui/FlyText.h"
#include "game/meta/inventory/ItemConfig.h"
#include "game/meta/lootbox/RarityInfo.h"
#include "game/meta/shop/ShopTabConfig.h"
#include "game/meta/viewactions/ScaleUpData.h"
#include "game/services/ads/AdsSettings.h"
#include "game/services/analytics/AnalyticsSettings.h"
#include "game/services/audio/AudioConfig.h"
#include "game/world/catalogue/ContentsConfig.h"
#include "game/world/hideandseek/HideAndSeekConfig.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// AssetsManager::Settings hands out one shared, non-const object, so a change made at run time is
// seen by later readers, except where a map has already been built from the old values.
class GameSettings : public engine::Asset {
public:
    // These members carry the names of their own types, so inside the class the plain name means
    // the member; the leading ::game:: is what still reaches the type.
    engine::AssetRef<::game::ContentsConfig> ContentsConfig;
    engine::AssetRef<::game::PlayerConfig> PlayerConfig;
    engine::AssetRef<::game::StatsConfig> StatsConfig;
    engine::AssetRef<::game::WeaponsConfig> WeaponsConfig;
    // May be empty: the two map lookups below and LoadingScript::Proceed test Get() before they
    // use it.
    engine::AssetRef<::game::MapsConfig> MapsConfig;
    engine::AssetRef<::game::RagdollConfig> RagdollConfig;
    engine::AssetRef<::game::HideAndSeekConfig> HideAndSeekConfig;
    engine::AssetRef<::game::Audio::AudioConfig> AudioConfig;
    engine::AssetRef<::game::AdsSettings> AdsSettings;
    engine::AssetRef<::game::AnalyticsSettings> AnalyticsSettings;
    engine::AssetRef<::game::PetSpawnConfig> PetSpawnConfig;
    engine::AssetRef<::game::CheatsSettings> CheatsSettings;
    float AgroUnitStopDistanceFromAttackRadiusMultiplier = 0.8f;
    /// The floating damage number's template.
    engine::ObjRef<engine::GameObject> flyTextPrefab;
    float flyTextTime = 0.5f;  ///< seconds
    float flyTextStartY = 1.0f;
    float flyTextOffsetY = 1.0f;
    float flyTextDistScaleMod = 0.05f;
    /// The in-game screen's floating hints.
    engine::ObjRef<FlyText> SelectAnotherObjectFlyTextPrefab;
    engine::ObjRef<FlyText> FirstUseRewardFlyTextPrefab;
    float physicsDamageMod = 1.0f;
    float physicsDamageBarrier = 0.0f;
    float physicsKinematicMass = 10000.0f;
    // The value is a bit mask, not a layer number: 64 = 1 << 6. To add layer 7, combine the bits:
    // 64 | 128 = 192.
    engine::LayerMask floorLayerForIgnoreDamage{64};  // layer 6
    float ProjectileMaxVelocityPercentToDestroy = 0.2f;
    float WaterFriction = 10.0f;
    float BalloonMaxHeight = 500.0f;
    engine::Color selectColor{1.0f, 0.0f, 0.0f, 1.0f};
    std::string InfinitySpriteName;
    // LoadingManager::Awake hands this to the engine as read, with no range check.
    int32_t TargetFrameRate = 60;
    /// Share of the screen size the game renders at (below 1 lowers the resolution at start).
    float ScreenResolutionPercent = 1.0f;
    // GetScaleUpData returns a reference to this or to a row's Data, so the result must not
    // outlive this object, nor be held across a change to ScaleUpDataTypes.
    ScaleUpData DefaultData;
    // Searched from the front, so of two rows with one Id the later one is not reached by
    // GetScaleUpData.
    std::vector<ScaleUpObjectInfo> ScaleUpDataTypes;
    engine::AssetRef<ItemConfig> HardItemConfig;
    std::vector<ItemData> StartItems;
    engine::AssetRef<ShopTabConfig> HardShopTabConfig;
    // AssetsManager::Rarities copies the rows, so an entry of its map and the row here are
    // separate objects.
    std::vector<RarityInfo> Rarities;

    /// The Data of the first ScaleUpDataTypes row whose Id is the type's value; DefaultData when
    /// none is.
    const ScaleUpData& GetScaleUpData(const ScaleUpDataType& type) const;
    /// The map of the active scene through MapsConfig. With no MapsConfig this is a miss like any
    /// other: the same error line and none.
    MapConfig* GetCurrentMapConfig() const;
    /// The current map's title, or "unknown" (also with no MapsConfig), without a log line.
    std::string GetCurrentSceneTitle() const;

    // The strings are the keys a visitor sees. A member can be renamed while its string stays, but
    // a changed string no longer matches a value stored under the old one. Members are passed as
    // they are, not as copies, so a visitor may read or overwrite them. A new field has to be
    // added here too, or visitors pass it by and it keeps its initialiser.
    template <class V>
    void Visit(V& v) {
        // The calls follow the order of declaration, so a forgotten member shows up when the two
        // lists are compared.
        v("ContentsConfig", ContentsConfig);
        v("PlayerConfig", PlayerConfig);
        v("StatsConfig", StatsConfig);
        v("WeaponsConfig", WeaponsConfig);
        v("MapsConfig", MapsConfig);
        v("RagdollConfig", RagdollConfig);
        v("HideAndSeekConfig", HideAndSeekConfig);
        v("AudioConfig", AudioConfig);
        v("AdsSettings", AdsSettings);
        v("AnalyticsSettings", AnalyticsSettings);
        v("PetSpawnConfig", PetSpawnConfig);
        v("CheatsSettings", CheatsSettings);
        v("AgroUnitStopDistanceFromAttackRadiusMultiplier", AgroUnitStopDistanceFromAttackRadiusMultiplier);
        v("flyTextPrefab", flyTextPrefab);
        v("flyTextTime", flyTextTime);
        v("flyTextStartY", flyTextStartY);
        v("flyTextOffsetY", flyTextOffsetY);
        v("flyTextDistScaleMod", flyTextDistScaleMod);
        v("SelectAnotherObjectFlyTextPrefab", SelectAnotherObjectFlyTextPrefab);
        v("FirstUseRewardFlyTextPrefab", FirstUseRewardFlyTextPrefab);
        v("physicsDamageMod", physicsDamageMod);
        v("physicsDamageBarrier", physicsDamageBarrier);
        v("physicsKinematicMass", physicsKinematicMass);
        v("floorLayerForIgnoreDamage", floorLayerForIgnoreDamage);
        v("ProjectileMaxVelocityPercentToDestroy", ProjectileMaxVelocityPercentToDestroy);
        v("WaterFriction", WaterFriction);
        v("BalloonMaxHeight", BalloonMaxHeight);
        v("selectColor", selectColor);
        v("InfinitySpriteName", InfinitySpriteName);
        v("TargetFrameRate", TargetFrameRate);
        v("ScreenResolutionPercent", ScreenResolutionPercent);
        v("DefaultData", DefaultData);
        v("ScaleUpDataTypes", ScaleUpDataTypes);
        v("HardItemConfig", HardItemConfig);
        v("StartItems", StartItems);
        v("HardShopTabConfig", HardShopTabConfig);
        v("Rarities", Rarities);
    }
};

}  // namespace game
