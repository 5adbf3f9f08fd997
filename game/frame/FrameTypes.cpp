/*
 * Puts the frame's types into the engine's type registry under the names that content and dumps
 * use. RegisterFrameTypes is the single entry: it starts with the engine's own types and the
 * message types, goes on to scene components and entity components through two local helpers, adds
 * the settings assets itself, and ends with the utility and condition types. Nothing is kept here;
 * the shared state is the registry behind TypeRegistry::Instance, so this has to run before
 * content naming these types is read.
 */
#include "game/frame/FrameTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/ContentTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/conditions/Condition.h"
#include "game/frame/ecs/AnimatorComponent.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/messages/UIEventListener.h"
#include "game/frame/save/AutoSaveController.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/startup/Startup.h"
#include "game/frame/ui/ActivateView.h"
#include "game/frame/ui/AnimBackground.h"
#include "game/frame/ui/Billboard.h"
#include "game/frame/ui/ButtonHold.h"
#include "game/frame/ui/FPSCounter.h"
#include "game/frame/ui/FlyText.h"
#include "game/frame/ui/SwitchToggle.h"
#include "game/frame/ui/UIMain.h"
#include "game/frame/utils/UtilsTypes.h"
#include "game/meta/pickups/PickUpCollector.h"
#include "game/meta/pickups/PickUpItem.h"
#include "game/services/ads/Ads.h"
#include "game/services/ads/CooldownComponents.h"
#include "game/services/ads/FakeAdsUI.h"
#include "game/services/analytics/Analytics.h"
#include "game/services/audio/AudioComponents.h"
#include "game/services/audio/Sound.h"

namespace game {

namespace {

// Scene components that content places or code creates by name; registered so that scenes can
// name them and dumps show their names.
void RegisterFrameComponents() {
    using engine::Component;
    using engine::RegisterComponent;
    // Each registration gives the type, its base and the name as a literal. The literal is what
    // scenes refer to, so renaming a C++ class leaves content readable, while changing the string
    // breaks scenes that use it. Within this function a base stands ahead of the types deriving
    // from it, as AEcsComponent does for AnimatorComponent, PickUpItem and PickUpCollector.
    RegisterComponent<AEcsComponent, Component>("AEcsComponent");
    RegisterComponent<AnimatorComponent, AEcsComponent>("AnimatorComponent");
    RegisterComponent<ASceneData, Component>("ASceneData");
    RegisterComponent<LobbySceneData, ASceneData>("LobbySceneData");
    RegisterComponent<AGame, Component>("AGame");
    RegisterComponent<Lobby, Component>("Lobby");
    RegisterComponent<LoadingManager, Component>("LoadingManager");
    RegisterComponent<LoadingScript, Component>("LoadingScript");
    RegisterComponent<ForceLoadingFromScene, Component>("ForceLoadingFromScene");
    RegisterComponent<Global, Component>("Global");
    RegisterComponent<GameStopper, Component>("GameStopper");
    RegisterComponent<UIComponent, Component>("UIComponent");
    RegisterComponent<UIMain, Component>("UIMain");
    // Methods are registered by name on the class given here; FakeInterstitialUI and
    // FakeRewardedVideoUI name UIComponent as their base and get no method lines of their own.
    ENGINE_METHOD(UIComponent, Show);
    ENGINE_METHOD(UIComponent, Hide);
    RegisterComponent<FlyText, Component>("FlyText");
    RegisterComponent<ActivateView, Component>("ActivateView");
    RegisterComponent<UIPanel, ActivateView>("UIPanel");
    ENGINE_METHOD(ActivateView, Show);
    ENGINE_METHOD(ActivateView, Hide);
    RegisterComponent<SwitchToggle, Component>("SwitchToggle");
    RegisterComponent<ButtonHold, Component>("ButtonHold");
    RegisterComponent<AnimBackground, Component>("AnimBackground");
    RegisterComponent<Billboard, Component>("Billboard");
    RegisterComponent<FPSCounter, Component>("FPSCounter");
    RegisterComponent<AutoSaveController, Component>("AutoSaveController");
    // The registered name drops the C++ qualifier: Ads::Ads is known as "Ads" and Audio::Sound
    // below as "Sound", so content writes the short form.
    RegisterComponent<Ads::Ads, Component>("Ads");
    RegisterComponent<FakeInterstitialUI, UIComponent>("FakeInterstitialUI");
    RegisterComponent<FakeRewardedVideoUI, UIComponent>("FakeRewardedVideoUI");
    RegisterComponent<PickUpItem, AEcsComponent>("PickUpItem");
    RegisterComponent<PickUpCollector, AEcsComponent>("PickUpCollector");
    RegisterComponent<Analytics, Component>("Analytics");
    RegisterComponent<Audio::Sound, Component>("Sound");
}

// Entity components with data, so that dumps show their values (tags need nothing). Each
// RefComponent<T> registers itself when first added.
void RegisterFrameEntityComponents() {
    // Of the plain records in EcsComponents.h, these three and RefComponent are the ones with a
    // value to visit; the request and marker structs are empty and stay out.
    ENGINE_REGISTER_ROOT(GameObjectComponent);
    ENGINE_REGISTER_ROOT(Parent);
    ENGINE_REGISTER_ROOT(Timer);
    engine::TypeRegistry::Instance().Register<Ads::Cooldown>("Cooldown");
    engine::TypeRegistry::Instance().Register<Ads::ForceRestartCooldown>("ForceRestartCooldown");
    engine::TypeRegistry::Instance().Register<Audio::SpawnSound>("SpawnSound");
}

}  // namespace

void RegisterFrameTypes() {
    engine::RegisterContentTypes();
    RegisterMessageTypes();
    RegisterFrameComponents();
    RegisterFrameEntityComponents();
    auto& registry = engine::TypeRegistry::Instance();
    // The settings types name engine::Asset as their base, which sets them apart from the
    // component registrations above.
    registry.Register<MapConfig, engine::Asset>("MapConfig");
    registry.Register<MapsConfig, engine::Asset>("MapsConfig");
    registry.Register<GameSettings, engine::Asset>("GameSettings");
    registry.Register<CheatsSettings, engine::Asset>("CheatsSettings");
    registry.Register<WeaponConfig, engine::Asset>("WeaponConfig");
    registry.Register<WeaponsConfig, engine::Asset>("WeaponsConfig");
    registry.Register<ItemConfig, engine::Asset>("ItemConfig");
    // Configurations whose fields arrive with their features; registered now so that content can
    // already name them.
    registry.Register<ContentsConfig, engine::Asset>("ContentsConfig");
    registry.Register<PlayerConfig, engine::Asset>("PlayerConfig");
    registry.Register<Stats::StatsConfig, engine::Asset>("StatsConfig");
    registry.Register<RagdollConfig, engine::Asset>("RagdollConfig");
    registry.Register<HideAndSeekConfig, engine::Asset>("HideAndSeekConfig");
    registry.Register<HideAndSeekChapterConfig, engine::Asset>("HideAndSeekChapterConfig");
    registry.Register<Audio::AudioConfig, engine::Asset>("AudioConfig");
    registry.Register<AdsSettings, engine::Asset>("AdsSettings");
    registry.Register<AnalyticsSettings, engine::Asset>("AnalyticsSettings");
    registry.Register<PetSpawnConfig, engine::Asset>("PetSpawnConfig");
    registry.Register<ShopTabConfig, engine::Asset>("ShopTabConfig");
    RegisterUtilsTypes();
    // Adds Condition as a root with its four kinds, and the text codec for EnumValue, which reads
    // a string, a record such as {"value": "Epic"} or null, and writes plain text.
    RegisterConditionTypes();
}

}  // namespace game
