/*
 * SetUp writes the settings, configs, templates and screens as JSON and registers two scene
 * builders; neither scene is built at that point. BootRound boots the mode scene and leaves the
 * role screen up, StartRound presses a role and waits for the countdown, and RunCountdown plays it
 * out, so a test calls them in that order. The fields at the end of the class shape the room and
 * are read when its scene is built, so a test changes them before it starts the round. The query
 * helpers go through Game, the UIMain instance or the scene, and need a boot that succeeded.
 */
#pragma once
// A hide-and-seek round on a small fixture: one chapter with one room whose scene is built in
// code (a Room with a monster spawn, survivor spawn points, interaction objects and an exit), two
// computer survivor templates and a monster template that are units, the two player
// configurations, a monster weapon, and the mode scene with the three screens. Shuffles are
// seeded; frames are exact 1/64 s.
#include "tests/game/services/AdsTestSupport.h"
#include "../ModeTestSupport.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/characters/player/Player.h"
#include "game/frame/utils/Helper.h"
#include "game/services/ads/ProxyAds.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/world/hideandseek/HideAndSeekConfig.h"
#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/hideandseek/HideAndSeekRoomExit.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/hideandseek/Room.h"
#include "game/world/hideandseek/RoomExitEvents.h"
#include "game/world/hideandseek/SurvivorComponent.h"
#include "game/world/hideandseek/UI_HS_EndGame.h"
#include "game/world/hideandseek/UI_HS_Ingame.h"
#include "game/world/hideandseek/UI_HS_SelectGame.h"
#include "game/world/interaction/InteractionObject.h"

#include <glm/glm.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

// The chapter JSON in SetUp spells this name out as its SceneName, because a raw string cannot use
// the constant. Change both together, or the round asks for a scene that was not registered.
inline constexpr const char* kRoomScene = "TestRoom";

// Survivor templates are units, so that battle mode reaches them; the physics part has no body.
inline std::string UnitTemplate(const std::string& name, const std::string& extraComponents) {
    // The JSON is joined as plain text, so the name must need no escaping. The extra components
    // follow the UnitObject inside the same array and must therefore begin with a comma; an empty
    // string leaves the array valid. The inactive child carries the id that _unitPhysics refers
    // to.
    return R"({"name": ")" + name + R"(", "components": [
        {"$type": "UnitObject", "_unitPhysics": {"$obj": "physics", "$comp": "UnitPhysics"},
         "_unitData": {"StatsData": {"Stats": [{"Type": "AttackRadius", "Value": 2}, {"Type": "AgroRadius", "Value": 10}]}}})" +
           extraComponents + R"(],
      "children": [{"id": "physics", "name": "Physics", "active": false,
                    "components": [{"$type": "UnitPhysics"}]}]})";
}

// A derived fixture can replace a file by writing it again after this SetUp, since the screens and
// the room are built later, from whatever content is there at boot.
class HideAndSeekRound : public ModeTest {
protected:
    // Ads requests and analytics are held outside the fixture object, so they are cleared here and
    // again in TearDown; otherwise one test's records would show up in the next.
    void SetUp() override {
        ModeTest::SetUp();
        // A fixed seed makes the shuffled choices repeat from run to run, so a failure can be
        // reproduced.
        Helper::SeedShuffle(7);
        game::test::ClearPendingAdsRequests();
        LocalAnalytics::Clear();
        // Content is linked by file name without the extension: the settings name
        // HideAndSeekConfig, which names the chapter and both player configs, and the chapter
        // names the weapon and the templates. Renaming a file means changing its references too.
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
            "PlayerConfig": {"$asset": "PlayerConfig"}, "HideAndSeekConfig": {"$asset": "HideAndSeekConfig"}})");
        Write("HideAndSeekConfig.json", R"({"$type": "HideAndSeekConfig",
            "ChapterConfigs": [{"$asset": "Chapter1"}],
            "SurvivorPlayerConfig": {"$asset": "SurvivorPlayerConfig"},
            "MonsterPlayerConfig": {"$asset": "MonsterPlayerConfig"}})");
        // Times are short to keep tests quick. At 1/64 s a frame, a prepare time of 1 s is about
        // 64 frames and a round of 2 s about 128.
        Write("Chapter1.json", R"({"$type": "HideAndSeekChapterConfig", "Id": "c1", "Name": "First",
            "RoomDatas": [{"Id": "r1", "Name": "Hall", "SceneName": "TestRoom",
                           "MonsterWeaponConfig": {"$asset": "Claws"}, "MonsterPrefab": {"$template": "Monster"},
                           "RoundPrepareTime": 1, "RoundTime": 2}],
            "SurvivorPrefabs": [{"$template": "SurvivorA"}, {"$template": "SurvivorB"}]})");
        Write("Claws.json", R"({"$type": "WeaponConfig", "Id": "claws", "HasAmmo": false})");
        Write("SurvivorPlayerConfig.json",
              R"({"$type": "PlayerConfig", "PlayerPrefab": {"$template": "SurvivorPlayer"},
            "StatsData": {"Stats": [{"Type": "Hp", "Value": 100}]}})");
        Write("MonsterPlayerConfig.json",
              R"({"$type": "PlayerConfig", "PlayerPrefab": {"$template": "MonsterPlayer"},
            "StatsData": {"Stats": [{"Type": "Hp", "Value": 100}]}})");
        // The survivor player carries a SurvivorComponent of its own and the monster player does
        // not, so SurvivorEntities can include the player when the role is Hide.
        Write("SurvivorPlayer.json", R"({"name": "SurvivorPlayer", "components": [{"$type": "Player"},
            {"$type": "Health"}, {"$type": "SurvivorComponent", "color": {"r": 0, "g": 1, "b": 0, "a": 1}}]})");
        Write("MonsterPlayer.json",
              R"({"name": "MonsterPlayer", "components": [{"$type": "Player"}, {"$type": "Health"}]})");
        // SurvivorA sets a colour and SurvivorB leaves it out, so that both a given colour and the
        // component's default occur in a round.
        Write("SurvivorA.json", UnitTemplate("SurvivorA", R"(, {"$type": "SurvivorComponent",
            "color": {"r": 0, "g": 0, "b": 1, "a": 1}})"));
        Write("SurvivorB.json", UnitTemplate("SurvivorB", R"(, {"$type": "SurvivorComponent"})"));
        Write("Monster.json", UnitTemplate("Monster", ""));
        WriteScreens();

        // The builder runs when the scene is loaded, not here, so it sees files that a derived
        // SetUp rewrites after this one.
        Source->Add(kHideAndSeekScene, [](engine::Scene& s) {
            AddModeEntry<HideAndSeekGame, HideAndSeekSceneData>(s);
            engine::GameObject* canvas = engine::GameObject::Create("Canvas", &s);
            // The canvas stays inactive until the holders and the screen list are filled in, so
            // UIMain does not become active with them empty.
            canvas->SetActive(false);
            canvas->AddComponent<engine::Canvas>();
            UIMain* ui = canvas->AddComponent<UIMain>();
            ui->uiHolder = canvas->GetTransform();
            ui->uiHolderPopup = canvas->GetTransform();
            ui->animatePopup = false;
            // The list holds the components of the loaded templates. A template without its screen
            // component would put a null in here, so the JSON in WriteScreens must keep these
            // types.
            ui->all = {engine::Content::LoadTemplate("SelectGame")->GetComponent<UI_HS_SelectGame>(),
                       engine::Content::LoadTemplate("Ingame")->GetComponent<UI_HS_Ingame>(),
                       engine::Content::LoadTemplate("EndGame")->GetComponent<UI_HS_EndGame>()};
            canvas->SetActive(true);
        });
        // Capturing this rather than copies of the fields lets a test change the room after SetUp
        // and still get what it asked for.
        Source->Add(kRoomScene, [this](engine::Scene& s) { BuildRoom(s); });
    }
    void TearDown() override {
        game::test::ClearPendingAdsRequests();
        LocalAnalytics::Clear();
        ModeTest::TearDown();
    }

    void WriteScreens();

    // The room as the fixture's fields say.
    void BuildRoom(engine::Scene& s) {
        // The root stays at the origin, so the children's positions below are both local and world
        // positions.
        engine::GameObject* root = engine::GameObject::Create("Room", &s);
        auto child = [root, &s](const std::string& name, glm::vec3 position) {
            engine::GameObject* o = engine::GameObject::Create(name, &s);
            o->GetTransform()->SetParent(root->GetTransform(), false);
            o->GetTransform()->SetPosition(position);
            return o;
        };
        // Without the room the scene still loads and holds a bare root object, with no Room
        // component, consoles or exit. That differs from RoomIsEnabled being false, where the
        // component is there but switched off.
        if (!RoomIsThere) return;
        Room* room = root->AddComponent<Room>();
        room->SetEnabled(RoomIsEnabled);
        if (HasMonsterSpawn) {
            room->MonsterSpawnDummy = child("MonsterSpawn", MonsterSpawnPosition)->GetTransform();
            room->MonsterSpawnDummy->SetEulerAngles({0, MonsterSpawnYaw, 0});
        }
        for (int i = 0; i < SpawnPoints; ++i) {
            // Points stand 2 m apart along x. The yaws of the default five are -100, -30, 40, 110
            // and 180, so a survivor placed with the wrong point's rotation can be told from a
            // right one; the yaws first repeat at the 37th point.
            engine::Transform* point = child("Spawn" + std::to_string(i), {2.0f * i, 0, 0})->GetTransform();
            point->SetEulerAngles({0, 70.0f * i - 100.0f, 0});  // every point looks elsewhere
            room->SurvivorSpawnDummies.emplace_back(point);
        }
        // Consoles run back along z at 0, -3 and -6, and the number in the goal text tells them
        // apart. The first one shares the origin with the first spawn point.
        for (int i = 0; i < InteractionObjects; ++i) {
            InteractionObject* object =
                child("Console" + std::to_string(i), {0, 0, -3.0f * i})->AddComponent<InteractionObject>();
            object->GoalDescription = "Fix console " + std::to_string(i);
        }
        child("Exit", {0, 0, 20})->AddComponent<HideAndSeekRoomExit>();
    }

    // This is a reference into the loaded config, so a change made through it is seen by code that
    // reads the config afterwards. It needs a chapter with at least one room.
    RoomData& Room1() { return AssetsManager::Settings().HideAndSeekConfig->ChapterConfigs[0]->RoomDatas[0]; }
    HideAndSeekChapterConfig& Chapter1() {
        return *AssetsManager::Settings().HideAndSeekConfig->ChapterConfigs[0];
    }

    // Boots the mode and runs its first frame.
    HideAndSeekGame* BootRound() {
        // A failed boot gives null and skips the frame, so tests assert on the result before they
        // use the other helpers.
        Game = Boot<HideAndSeekGame>(kHideAndSeekScene);
        if (Game) Frame();
        return Game;
    }
    // The cast is dereferenced directly, so Game must be a booted hide-and-seek round. The
    // reference points into the game's own data and is no snapshot.
    HideAndSeekSharedData& Shared() {
        return *dynamic_cast<HideAndSeekSharedData*>(Game->SharedData().get());
    }
    engine::EcsWorld& World() { return Game->UpdateSystems()->GetWorld(); }
    GameStage Stage() { return Shared().gameStage; }
    UI_HS_SelectGame* SelectScreen() { return UIMain::Instance()->Get<UI_HS_SelectGame>(); }

    // Presses the role button and runs frames until the countdown runs (at most a few).
    void StartRound(GameType type) {
        // The loop gives up after 8 frames. A room that cannot start therefore leaves the stage as
        // it was instead of hanging the test, and the caller has to check Stage.
        PressRole(type);
        for (int i = 0; i < 8 && Stage() != GameStage::GameStartCD; ++i) Frame();
    }
    // The screen's handler is called directly, without a pointer event. Any type other than SEEK
    // counts as Hide.
    void PressRole(GameType type) {
        if (type == GameType::SEEK)
            SelectScreen()->OnButton_Seek();
        else
            SelectScreen()->OnButton_Hide();
    }
    // Runs frames through the countdown into the round's first frame.
    void RunCountdown() {
        // The limit of 1000 frames, over 15 s, lies far above the 1 s countdown and is there to
        // end a loop that would otherwise not stop. If the stage is not GameStartCD on entry, no
        // frame runs.
        for (int i = 0; i < 1000 && Stage() == GameStage::GameStartCD; ++i) Frame();
    }

    // Entities with every one of the components, in filter order.
    template <class First, class... Rest>
    std::vector<int> Entities() {
        // The fold adds the remaining components to the same builder, and does nothing when First
        // stands alone. The ids are copied out, so a test may add or remove components while it
        // walks the result.
        engine::FilterBuilder builder = World().Filter<First>();
        (builder.Inc<Rest>(), ...);
        std::vector<int> out;
        for (int e : builder.End()) out.push_back(e);
        return out;
    }
    std::vector<int> SurvivorEntities() {
        std::vector<int> out;
        for (int e : World().Filter<RefComponent<SurvivorComponent>>().End()) out.push_back(e);
        return out;
    }
    // Gives the first match, or -1 when no entity is controlled by the player; -1 must not be
    // passed on to a pool.
    int PlayerEntity() {
        for (int e : World().Filter<ControlledByPlayer>().End()) return e;
        return -1;
    }
    Player* ThePlayer() { return engine::Object::FindObjectOfType<Player>(); }

    // Degrees of the transform's forward about the vertical axis, and the heading towards a point.
    static float Heading(const engine::Transform& t) {
        // With x as the first argument, 0 degrees is along +z and 90 along +x, which matches a
        // yaw: the monster spawn's 45 comes back as 45. Results lie between -180 and 180, so
        // compare headings near that seam with care, since 180 and -180 are the same direction.
        const glm::vec3 f = t.Rotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }
    static float HeadingTo(glm::vec3 from, glm::vec3 to) {
        // Height is ignored. From the monster spawn at (3, 0, 10) to the exit at (0, 0, 20) this
        // is atan2(-3, 10), about -16.7 degrees.
        return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
    }

    int SpawnPoints = 5;
    int InteractionObjects = 3;
    bool RoomIsThere = true;
    bool RoomIsEnabled = true;
    bool HasMonsterSpawn = true;
    glm::vec3 MonsterSpawnPosition{3, 0, 10};
    float MonsterSpawnYaw = 45.0f;
    HideAndSeekGame* Game = nullptr;
};

// References resolve by the id of a child in the same file, so an id and the fields that point to
// it change together. The selection screen has no chapter cell here; a fixture that needs one
// writes its own SelectGame.json.
inline void HideAndSeekRound::WriteScreens() {
    Write("SelectGame.json", R"({"name": "SelectGame", "components": [{"$type": "UI_HS_SelectGame",
        "_chapterNameText": {"$obj": "chapter", "$comp": "Text"}, "_roomNameText": {"$obj": "room", "$comp": "Text"},
        "_roleButtonsView": {"$obj": "roles"}, "_hideButton": {"$obj": "hide", "$comp": "Button"},
        "_seekButton": {"$obj": "seek", "$comp": "Button"}}],
      "children": [{"id": "chapter", "name": "Chapter", "components": [{"$type": "Text"}]},
                   {"id": "room", "name": "RoomName", "components": [{"$type": "Text"}]},
                   {"id": "roles", "name": "Roles", "children": [
                      {"id": "hide", "name": "Hide", "components": [{"$type": "Button"}]},
                      {"id": "seek", "name": "Seek", "components": [{"$type": "Button"}]}]}]})");
    Write("Ingame.json", R"({"name": "Ingame", "components": [{"$type": "UI_HS_Ingame",
        "startTimer": {"$obj": "start", "$comp": "Text"}, "gameTimer": {"$obj": "clock", "$comp": "Text"}}],
      "children": [{"id": "start", "name": "StartTimer", "components": [{"$type": "Text"}]},
                   {"id": "clock", "name": "GameTimer", "components": [{"$type": "Text"}]}]})");
    // Each panel has its own reason text, and the two ids differ because both panels live in one
    // file. With a shared id a test could not tell which panel was filled in.
    Write("EndGame.json", R"({"name": "EndGame", "components": [{"$type": "UI_HS_EndGame",
        "_monsterPanel": {"$obj": "monster", "$comp": "UI_HS_MonsterEndGamePanel"},
        "_survivorPanel": {"$obj": "survivor", "$comp": "UI_HS_SurvivorEndGamePanel"},
        "_continueButton": {"$obj": "continue", "$comp": "Button"}}],
      "children": [{"id": "monster", "name": "MonsterPanel", "components": [
                      {"$type": "UI_HS_MonsterEndGamePanel", "_reasonText": {"$obj": "monsterReason", "$comp": "Text"}}],
                    "children": [{"id": "monsterReason", "name": "Reason", "components": [{"$type": "Text"}]}]},
                   {"id": "survivor", "name": "SurvivorPanel", "components": [
                      {"$type": "UI_HS_SurvivorEndGamePanel", "_reasonText": {"$obj": "survivorReason", "$comp": "Text"}}],
                    "children": [{"id": "survivorReason", "name": "Reason", "components": [{"$type": "Text"}]}]},
                   {"id": "continue", "name": "Continue", "components": [{"$type": "Button"}]}]})");
}

}  // namespace game::test
