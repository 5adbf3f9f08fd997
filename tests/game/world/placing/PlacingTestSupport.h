#pragma once
// A small sandbox map for the placing tool, written as content: a ground on the "Ground" layer,
// a fixed main camera looking along +Z from the player's eye, a player whose tool starts its
// trace half a metre above the spawn point, and placeable objects made from catalogue templates.
// Stand-ins take the pipeline's input row (the test writes the input), the highlight row and the
// sound row (both record what reached them).
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/GameModule.h"
#include "game/GameSystems.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/frame/messages/Messenger.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/save/GameState.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/services/audio/AudioComponents.h"
#include "game/world/ModeTestSupport.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/world/placing/PlacingComponents.h"
#include "game/world/placing/PlayerObjectPlaceHelper.h"
#include "game/world/sceneobjects/SelectableComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test {

inline constexpr const char* kPlacingMap = "PlacingMap";

// The tool's trace with this camera and player: it starts at (0, 1.5, 0) and meets the ground
// about 4.4 m away. Three 2 m tall placeables stand 3 m away: ahead (+Z), to the right (+X) and
// to the left (-X), so that turning the camera picks which one the trace stops at; behind
// (-Z) the trace meets only the ground.
inline const char* kPlacingScene = R"({"objects": [
  {"id": "spawn", "name": "SpawnPlayerPoint", "position": [0, 1, 0]},
  {"id": "sceneData", "name": "SceneData",
   "components": [{"$type": "SandboxSceneData", "SpawnPlayerPoint": {"$obj": "spawn"}}]},
  {"name": "Game", "components": [{"$type": "SandboxGame", "_sceneData": {"$obj": "sceneData"}}]},
  {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
   "components": [{"$type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [{"$type": "Camera"}]},
  {"$template": "Catalogue/Post", "name": "Post", "position": [0, 0, 3]},
  {"$template": "Catalogue/Post", "name": "Other Post", "position": [3, 0, 0]},
  {"$template": "Catalogue/Walker", "name": "Walker", "position": [-3, 0, 0]}
]})";

class PlacingMapTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameSystems();
        LocalAnalytics::Clear();
        Write("Layers.json", R"({"$type": "PhysicsLayers", "Names": ["Default", "TransparentFX",
            "Ignore Raycast", "", "Water", "UI", "Ground", "ObjectForPlace"]})");
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
            "PlayerConfig": {"$asset": "PlayerConfig"}, "ContentsConfig": {"$asset": "Contents"},
            "AudioConfig": {"$asset": "Audio"}, "AnalyticsSettings": {"$asset": "Analytics"}})");
        // The placing events start the analytics providers, whose mobile one needs its object.
        Write("Analytics.json", R"({"$type": "AnalyticsSettings", "AppMetricaPrefab": {"$template": "AppMetrica"}})");
        Write("AppMetrica.json", R"({"name": "AppMetrica", "components": []})");
        Write("Audio.json", R"({"$type": "AudioConfig", "ObjectPlaceSoundDataType": "Place"})");
        Write("Maps.json", R"({"$type": "MapsConfig", "Maps": [
            {"$type": "MapConfig", "SceneName": "PlacingMap", "Title": "Placing", "IsSandbox": true}]})");
        Write("PlayerConfig.json", R"({"$type": "PlayerConfig", "PlayerPrefab": {"$template": "Player"},
            "StatsData": {"Stats": [{"Type": "Hp", "Value": 100}]}})");
        Write("Player.json", R"({"name": "Player", "components": [{"$type": "Player"}, {"$type": "Health"},
            {"$type": "PlayerObjectPlaceHelper", "startPos": [0, 0.5, 0], "startAngle": 0,
             "meshRenderer": {"$obj": "trace", "$comp": "MeshRenderer"}, "_endDummy": {"$obj": "end"}}],
          "children": [
            {"id": "trace", "name": "Trace", "components": [{"$type": "MeshFilter"},
                                                            {"$type": "MeshRenderer", "enabled": false}]},
            {"id": "end", "name": "End", "active": false}]})");
        Write("Contents.json", R"({"$type": "ContentsConfig",
            "AllObjects": [{"$template": "Catalogue/Box", "$comp": "ContentComponent"},
                           {"$template": "Catalogue/AdBall", "$comp": "ContentComponent"}],
            "DefaultSelectObject": {"$template": "Catalogue/Box", "$comp": "ObjectPlaceHelper"}})");
        // Each placeable stands on its pivot: its collider is lifted by half its height.
        WritePlaceable("Box", "box", "Box", R"("_tag1": "Props", "_tag2": "Boxes")", "[1, 1, 1]", true);
        WritePlaceable("AdBall", "adball", "Ad ball",
                       R"("_lockData": {"$type": "LockOnAdsData", "MaxFreeUseCount": 2})", "[1, 1, 1]", true);
        WritePlaceable("Post", "post", "Post", R"("_tag1": "Props", "_tag2": "Posts")", "[1, 2, 1]", false);
        Write("Catalogue/Walker.json", R"({"name": "Walker", "components": [{"$type": "ObjectPlaceHelper"},
            {"$type": "ContentComponent", "_contentData": {"$type": "ObjectPlaceContentData", "Id": "walker",
             "Title": "Walker", "RarityType": "Common"}},
            {"$type": "ObjectPlacerComponent"}, {"$type": "Rigidbody", "mass": 60, "constraints": 112}],
          "children": [{"name": "Body", "position": [0, 1, 0],
                        "components": [{"$type": "BoxCollider", "size": [1, 2, 1]}]}]})");
        Write("Scenes/PlacingMap.json", kPlacingScene);
        Write("SceneList.json", R"({"scenes": ["PlacingMap"]})");
        LoadContentTables();
        engine::SceneManager::ClearSources();
        engine::Content::InstallScenes();
        _input = std::make_unique<ScopedStandIn>("PlayerInputSystem", [this](engine::EcsSystems& systems) {
            RequireSharedWithBus(systems, "input stand-in").EventsBus->NewEventSingleton<PlayerInputData>() =
                Input;
            Input.isObjectDelete = false;  // one frame, as the screen's button
        });
        _highlight = std::make_unique<ScopedStandIn>("SelectableSystem", [this](engine::EcsSystems& systems) {
            for (int entity : systems.GetWorld().Filter<SelectRequest>().End()) Highlighted.push_back(entity);
        });
        _sound = std::make_unique<ScopedStandIn>("AudioSystem", [this](engine::EcsSystems& systems) {
            auto& pool = systems.GetWorld().GetPool<Audio::SpawnSound>();
            for (int entity : systems.GetWorld().Filter<Audio::SpawnSound>().End())
                Sounds.push_back(pool.Get(entity).DataType.value);
        });
        Messenger::AddListener<UIEvent_ObjectSelect>(MessageHandler::Keyed(this, 1, [this] { ++Selects; }));
        Messenger::AddListener<UIEvent_ObjectDeselect>(
            MessageHandler::Keyed(this, 2, [this] { ++Deselects; }));
    }
    void TearDown() override {
        Messenger::Reset();
        _input.reset();
        _highlight.reset();
        _sound.reset();
        GameTest::TearDown();
        engine::Content::ClearCache();
        PhysicsLayers::Reset();
        LocalAnalytics::Clear();
    }

    void WritePlaceable(const std::string& file, const std::string& id, const std::string& title,
                        const std::string& extra, const std::string& size, bool body) {
        const std::string half = size == "[1, 2, 1]" ? "1" : "0.5";
        Write("Catalogue/" + file + ".json",
              R"({"name": ")" + file + R"(", "components": [{"$type": "ObjectPlaceHelper"},
                {"$type": "ContentComponent", "_contentData": {"$type": "ObjectPlaceContentData", "Id": ")" +
                  id + R"(", "Title": ")" + title + R"(", "RarityType": "Common"}, )" + extra + "}" +
                  (body ? R"(, {"$type": "Rigidbody", "mass": 10})" : "") + R"(],
               "children": [{"name": "Shape", "position": [0, )" +
                  half + R"(, 0],
                             "components": [{"$type": "BoxCollider", "size": )" +
                  size + "}]}]}");
    }

    // Boots the map and lets the pipeline's first frame spawn the player.
    void Boot() {
        Loop->Boot(kPlacingMap);
        Frame();
        ASSERT_NE(Tool(), nullptr);
    }
    PlayerObjectPlaceHelper* Tool() const {
        const auto tools = engine::Object::FindObjectsOfType<PlayerObjectPlaceHelper>();
        return tools.size() == 1 ? tools[0] : nullptr;
    }
    SandboxSharedData& Sandbox() const { return *dynamic_cast<SandboxSharedData*>(Facade::SharedData.get()); }
    engine::EcsWorld& World() const { return *Facade::SharedData->World; }
    ObjectPlaceHelper* Placeable(const std::string& path) const {
        engine::GameObject* object = engine::GameObject::Find(path);
        return object ? object->GetComponent<ObjectPlaceHelper>() : nullptr;
    }
    // Every live object that is a copy placed from the menu (of any template).
    static std::vector<engine::GameObject*> Copies() {
        std::vector<engine::GameObject*> out;
        for (ObjectPlaceHelper* helper : engine::Object::FindObjectsOfType<ObjectPlaceHelper>(true))
            if (helper->GetGameObject()->Name().ends_with("(Clone)") && !helper->IsDestroyPending())
                out.push_back(helper->GetGameObject());
        return out;
    }
    template <class T>
    bool Has(const AEcsComponent& component) const {
        return component.IsEcsInited && World().IsEntityAlive(component.EcsEntity()) &&
               World().GetPool<T>().Has(component.EcsEntity());
    }
    // Turns the camera about the vertical axis: the trace follows its forward direction. 0 aims at
    // the Post, 90 at the Other Post, -90 at the Walker, 180 at bare ground.
    void Aim(float yawDegrees) {
        engine::GameObject::Find("Main Camera")->GetTransform()->SetEulerAngles({0.0f, yawDegrees, 0.0f});
    }
    // Tool 1 or 2 held (or not) from the next frame on.
    void Hold(int tool, bool held) { (tool == 1 ? Input.joystickTool1 : Input.joystickTool2).active = held; }
    std::vector<std::string> ReportIds() const {
        std::vector<std::string> ids;
        for (const auto& report : LocalAnalytics::Events()) ids.push_back(report.Id);
        return ids;
    }
    static std::string Property(const AnalyticsRawEvent& report, const std::string& key) {
        for (const auto& [k, v] : report.Data)
            if (k == key)
                return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "<not text>";
        return "<missing>";
    }

    PlayerInputData Input;
    std::vector<int> Highlighted;
    std::vector<std::string> Sounds;
    int Selects = 0;
    int Deselects = 0;

private:
    std::unique_ptr<ScopedStandIn> _input, _highlight, _sound;
};

}  // namespace game::test
