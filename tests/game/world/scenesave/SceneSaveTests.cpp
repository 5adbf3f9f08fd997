// Snapshots of the placing map and their restore when the map is continued: what is saved, where
// it goes in the game state, and what the freshly loaded scene looks like afterwards.
#include "game/world/placing/PlacingTestSupport.h"
#include "game/TimeZoneScope.h"

#include "engine/app/Application.h"
#include "engine/content/Instantiate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/save/SaveManager.h"
#include "game/frame/utils/Culture.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/TimeManager.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/catalogue/ObjectSaveText.h"
#include "game/world/scenesave/SceneSaveManager.h"

#include <cstdlib>
#include <ctime>
#include <optional>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// World position and normalised Euler angles held by value, so a pose taken before the map is
// continued can still be compared after the old scene's objects are gone.
struct Pose {
    glm::vec3 Position;
    glm::vec3 Euler;
};

// The tests follow one path: SetUp writes the maps, Boot starts the placing map, TrySaveScene puts
// a snapshot into the game state, and Continue loads the scene again and restores from it. Tests
// that need entries no normal save would hold build them with Entry and add them to the state by
// hand.
class SceneSnapshots : public PlacingMapTest {
protected:
    void SetUp() override {
        PlacingMapTest::SetUp();
        // Beside the placing map: one whose saves are off and one that no map lists; an inactive
        // authored post on every one of them.
        Write("Maps.json", R"({"$type": "MapsConfig", "Maps": [
            {"$type": "MapConfig", "SceneName": "PlacingMap", "Title": "Placing", "IsSandbox": true},
            {"$type": "MapConfig", "SceneName": "NoSaveMap", "Title": "No saves", "IsSandbox": true,
             "AllowSceneSave": false}]})");
        std::string scene = kPlacingScene;
        // The text goes in before the last closing bracket of the scene, so the post becomes the
        // final element of that array. It starts with a comma, which is only valid JSON while the
        // array already holds an element.
        scene.insert(scene.rfind(']'), R"(, {"$template": "Catalogue/Post", "name": "Hidden Post",
            "position": [0, 0, -6], "active": false})");
        for (const char* name : {"PlacingMap", "NoSaveMap", "Unlisted"})
            Write(std::string("Scenes/") + name + ".json", scene);
        Write("SceneList.json", R"({"scenes": ["PlacingMap", "NoSaveMap", "Unlisted"]})");
        // The caches and scene sources are dropped after the files are written, so nothing loaded
        // by the base SetUp stands in for the new content. InstallScenes comes last because it has
        // to fill the sources just cleared.
        engine::Content::ClearCache();
        AssetsManager::Reset();
        engine::SceneManager::ClearSources();
        engine::Content::InstallScenes();
    }

    // A box from the menu with tool 1, dropped where the trace ends at this yaw.
    GameObject* PlaceBox(float yaw) {
        // The new copy is found as the pointer missing from this earlier list, so the result does
        // not depend on the order in which Copies returns them.
        const auto before = Copies();
        Aim(yaw);
        Hold(1, true);
        Frame(10);
        Hold(1, false);
        // The release needs a frame of its own to be noticed before the copies are looked at.
        Frame();
        for (GameObject* copy : Copies())
            if (std::find(before.begin(), before.end(), copy) == before.end()) return copy;
        // ADD_FAILURE marks the test as failed but does not end it, so a caller that uses the
        // result has to check for null first.
        ADD_FAILURE() << "nothing was placed";
        return nullptr;
    }
    static Pose PoseOf(const GameObject* object) {
        return {object->GetTransform()->Position(),
                ObjectSaveText::NormalisedEuler(object->GetTransform()->Rotation())};
    }
    // Continues the map as map selection does; the restore runs at the end of this frame.
    void Continue(const char* scene = kPlacingMap) {
        // Object pointers taken before this call belong to the scene being replaced, so tests look
        // their objects up again afterwards.
        SceneSaveManager::LoadScene(scene);
        Frame();
    }
    // Null when the map has no snapshot. The pointer leads into the game state, so ask again after
    // another save instead of keeping it.
    static const SceneSaveData* Snapshot(const char* scene = kPlacingMap) {
        return Facade::State().SceneSaves.GetSave(scene);
    }
    static std::vector<std::string> EntryNames(const SceneSaveData& save) {
        std::vector<std::string> names;
        for (const ObjectSaveData& entry : save.objectDatas) names.push_back(entry.name);
        return names;
    }
    static ObjectSaveData Entry(const std::string& name, const std::string& id, const std::string& position) {
        ObjectSaveData entry;
        entry.name = name;
        // An empty id leaves the key out altogether instead of storing an empty value; this is how
        // the "/Nameless" entry is made. The position is taken as given, so a test can also pass
        // text that is no vector, such as "a/b/c".
        if (!id.empty()) entry.data.Set("ID", id);
        entry.data.Set("position", position);
        entry.data.Set("scale", "1/1/1");
        entry.data.Set("rotation", "0/90/0");
        return entry;
    }
};

// The tolerance leaves room for transforms that have been through the text form of a snapshot.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(SceneSnapshots, ASnapshotHoldsEveryActiveSaveableObjectByPathAndTheAppVersion) {
    Boot();
    GameObject* box = PlaceBox(180);
    ASSERT_NE(box, nullptr);
    GameObject::Find("Walker")->SetActive(false);
    // Under another object the path names every ancestor.
    GameObject* shelf = GameObject::Create("Shelf");
    // With the new parent the expected path becomes "/Shelf/Box(Clone)"; the shelf itself gets no
    // entry.
    box->GetTransform()->SetParent(shelf->GetTransform());
    ASSERT_TRUE(SceneSaveManager::TrySaveScene());
    const SceneSaveData* save = Snapshot();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->gameVersion, Application::Version());
    EXPECT_EQ(save->sceneName, kPlacingMap);
    EXPECT_EQ(EntryNames(*save), (std::vector<std::string>{"/Post", "/Other Post", "/Shelf/Box(Clone)"}))
        << "the inactive Walker and Hidden Post are left out";
    // The list compared above ends with the box, so the last entry is the box's. The key check
    // below compares vectors and therefore fixes the order of the keys too.
    const ObjectSaveData& entry = save->objectDatas.back();
    EXPECT_EQ(entry.data.Keys(), (std::vector<std::string>{"ID", "position", "scale", "rotation"}));
    EXPECT_EQ(*entry.data.Find("ID"), "box");
}

TEST_F(SceneSnapshots, SavingTwiceInAMapLeavesOneSnapshotTheNewerAtTheEnd) {
    Boot();
    TimeZoneScope utc("UTC");
    CultureScope culture("en-US");
    // With the zone set to UTC this instant reads 2:05 PM on 3/15/2024. The second clock is 3600 s
    // later, which gives the 3:05 PM expected below and tells the two snapshots apart by name.
    TimeManager::SetNow([] { return TimeManager::EpochStart + std::chrono::seconds(1710511500); });
    SceneSaveManager::TrySaveScene();
    // A snapshot of another map between the two saves makes the order visible: the replaced one
    // stood first, the newer one must come after "Elsewhere".
    Facade::State().SceneSaves.AddSave({"older", "Elsewhere", Application::Version(), {}});
    TimeManager::SetNow([] { return TimeManager::EpochStart + std::chrono::seconds(1710511500 + 3600); });
    PlaceBox(180);
    SceneSaveManager::TrySaveScene();
    // The clock override is static and would reach into later tests. It is taken back before the
    // first ASSERT, since a failing ASSERT returns at once.
    TimeManager::SetNow(nullptr);
    const auto& saves = Facade::State().SceneSaves.saves;
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].sceneName, "Elsewhere");
    EXPECT_EQ(saves[1].sceneName, kPlacingMap);
    EXPECT_EQ(saves[1].saveName, "3/15/2024 3:05 PM");
    // Post, Other Post, Walker and the box make four; the inactive Hidden Post does not count.
    EXPECT_EQ(saves[1].objectDatas.size(), 4u) << "the newer one holds the box";
}

TEST_F(SceneSnapshots, TheSaveNameIsTheLocalShortDateAndTimeOfTheCurrentCulture) {
    TimeZoneScope utc("UTC");
    TimeManager::SetNow([] { return TimeManager::EpochStart + std::chrono::seconds(1710511500); });
    Boot();
    const std::pair<const char*, const char*> cases[] = {{"en-US", "3/15/2024 2:05 PM"},
                                                         {"de-DE", "15.03.2024 14:05"}};
    for (const auto& [name, text] : cases) {
        CultureScope culture(name);
        // SaveScene hands back the snapshot it builds, so the name is read directly. The instant
        // is the same for both cultures and only the format may differ.
        EXPECT_EQ(SceneSaveManager::SaveScene().saveName, text) << name;
    }
    TimeManager::SetNow(nullptr);
}

TEST_F(SceneSnapshots, AMapThatIsNotListedOrHasSavesOffGetsNoneAndItsOlderSnapshotStays) {
    for (const char* scene : {"NoSaveMap", "Unlisted"}) {
        SCOPED_TRACE(scene);
        // Both rounds share one game state, so the list is emptied to keep the count of one below
        // meaningful.
        Facade::State().SceneSaves.saves.clear();
        Facade::State().SceneSaves.AddSave({"older", scene, Application::Version(), {}});
        Loop->Boot(scene);
        Frame();
        // True does not mean that a snapshot was stored: it is returned here although the list
        // stays as it was.
        EXPECT_TRUE(SceneSaveManager::TrySaveScene()) << "the step ran";
        ASSERT_EQ(Facade::State().SceneSaves.saves.size(), 1u);
        EXPECT_EQ(Facade::State().SceneSaves.saves[0].saveName, "older");
    }
}

TEST_F(SceneSnapshots, AStateWithSnapshotsOfTwoVersionsLoadedKeepsOnlyTheRunningVersionsOne) {
    GameState written;
    // The list is assigned directly, so both versions reach the prefs without going through
    // AddSave. The test depends on the running version being something other than "1.0".
    written.SceneSaves.saves = {{"a", "Old", "1.0", {}}, {"b", kPlacingMap, Application::Version(), {}}};
    ASSERT_TRUE(SaveManager::SaveToPlayerPrefs(written, SaveManager::GameStateKey));
    // After the reset the next call to State has to load from the prefs written above, which is
    // where the snapshot of the other version is dropped.
    GameStateManager::Reset();
    const auto& saves = Facade::State().SceneSaves.saves;
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].saveName, "b");
}

TEST_F(SceneSnapshots, ContinuingRestoresTwoPlacedCopiesOfOneTemplateAtTheirSavedTransforms) {
    Boot();
    GameObject* first = PlaceBox(180);
    // Another yaw puts the second box elsewhere. Its own rotation and uneven scale, set below,
    // would show if the two copies swapped their data.
    GameObject* second = PlaceBox(150);
    ASSERT_TRUE(first && second);
    second->GetTransform()->SetEulerAngles({0.0f, 70.0f, 0.0f});
    second->GetTransform()->SetLocalScale({2.0f, 1.0f, 0.5f});
    const Pose poses[] = {PoseOf(first), PoseOf(second)};
    SceneSaveManager::TrySaveScene();

    Continue();
    EXPECT_FALSE(SceneSaveManager::IsRestorePending());
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    // Both copies have the same name, so they are told apart by index alone: the restored ones
    // must come in the order in which they were placed.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copies[i]->Name(), "Box(Clone)");
        ExpectNear(copies[i]->GetTransform()->Position(), poses[i].Position);
        ExpectNear(PoseOf(copies[i]).Euler, poses[i].Euler);
    }
    ExpectNear(copies[1]->GetTransform()->LocalScale(), {2.0f, 1.0f, 0.5f});
    Frame();  // the mode entry registers them with the scene's objects
    for (GameObject* copy : copies) {
        const auto* helper = copy->GetComponent<ObjectPlaceHelper>();
        ASSERT_TRUE(helper->IsEcsInited);
        EXPECT_FALSE(Has<ObjectPlayerTouched>(*helper)) << "clear-all leaves restored objects";
    }
}

TEST_F(SceneSnapshots, AnAuthoredObjectRemovedBeforeTheSnapshotIsDestroyedAndAMovedOneGoesBack) {
    Boot();
    // An immediate destroy takes effect without a frame in between, so the snapshot already lacks
    // the post.
    Object::DestroyImmediate(GameObject::Find("Other Post"));
    GameObject::Find("Post")->GetTransform()->SetPosition({1.0f, 0.0f, 8.0f});
    SceneSaveManager::TrySaveScene();

    Continue();
    EXPECT_EQ(GameObject::Find("Other Post"), nullptr);
    // The fresh scene has this post at 0, 0, 3, so the position can only come from the snapshot.
    ExpectNear(GameObject::Find("Post")->GetTransform()->Position(), {1.0f, 0.0f, 8.0f});
    ExpectNear(GameObject::Find("Walker")->GetTransform()->Position(), {-3.0f, 0.0f, 0.0f});
    // Authored objects are matched with the ones the scene already has; none is created a second
    // time as a copy.
    EXPECT_TRUE(Copies().empty());
}

TEST_F(SceneSnapshots, AnObjectInactiveAtRestoreIsNeitherLoadedNorDestroyed) {
    Facade::State().SceneSaves.AddSave(
        {"now",
         kPlacingMap,
         Application::Version(),
         {Entry("/Post", "post", "0/0/3"), Entry("/Other Post", "post", "3/0/0"),
          Entry("/Walker", "walker", "-3/0/0"), Entry("/Hidden Post", "post", "9/0/9")}});
    Loop->Boot(kPlacingMap);
    Continue();
    GameObject* hidden = nullptr;
    // The argument true includes inactive objects in the search.
    for (ContentComponent* content : Object::FindObjectsOfType<ContentComponent>(true))
        if (content->GetGameObject()->Name() == "Hidden Post") hidden = content->GetGameObject();
    ASSERT_NE(hidden, nullptr) << "not in the snapshot, but inactive: kept";
    // The entry for "/Hidden Post" asks for 9/0/9, so the authored position shows that it was not
    // applied.
    ExpectNear(hidden->GetTransform()->Position(), {0.0f, 0.0f, -6.0f});
}

TEST_F(SceneSnapshots, EntriesOfNoLiveObjectAndNoCatalogueIdAreSkippedSilently) {
    Facade::State().SceneSaves.AddSave(
        {"now",
         kPlacingMap,
         Application::Version(),
         {Entry("/Ghost", "no such id", "1/2/3"), Entry("/Nameless", "", "1/2/3"),
          Entry("/Box(Clone)", "box", "2/0/2"), Entry("/Post", "post", "0/0/5")}});
    Loop->Boot(kPlacingMap);
    // The capture starts after the boot, so only messages of the reload and the restore count.
    LogCapture log;
    Continue();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    ASSERT_EQ(Copies().size(), 1u) << "the box still comes after the skipped ones";
    ExpectNear(Copies()[0]->GetTransform()->Position(), {2.0f, 0.0f, 2.0f});
    ExpectNear(GameObject::Find("Post")->GetTransform()->Position(), {0.0f, 0.0f, 5.0f});
    // Other Post is active and has no entry, so the restore removes it even though other entries
    // were skipped.
    EXPECT_EQ(GameObject::Find("Other Post"), nullptr);
}

TEST_F(SceneSnapshots, AnUnreadableEntryIsSkippedWithOneLineAndTheRestoreGoesOn) {
    Facade::State().SceneSaves.AddSave(
        {"now",
         kPlacingMap,
         Application::Version(),
         {Entry("/Box(Clone)", "box", "a/b/c"), Entry("/Post", "post", "1/x"),
          Entry("/Box(Clone)", "box", "2/0/2"), Entry("/Other Post", "post", "4/0/4")}});
    Loop->Boot(kPlacingMap);
    LogCapture log;
    Continue();
    // The two bad positions are "a/b/c" on a box that has to be created and "1/x" on a post that
    // already exists, so both ways of handling an entry are covered.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u) << "one line per unreadable entry";
    ASSERT_EQ(Copies().size(), 1u) << "the copy made for the unreadable entry is gone again";
    ExpectNear(Copies()[0]->GetTransform()->Position(), {2.0f, 0.0f, 2.0f});
    ASSERT_NE(GameObject::Find("Post"), nullptr) << "matched: it stays, where it was authored";
    ExpectNear(GameObject::Find("Post")->GetTransform()->Position(), {0.0f, 0.0f, 3.0f});
    ExpectNear(GameObject::Find("Other Post")->GetTransform()->Position(), {4.0f, 0.0f, 4.0f});
}

TEST_F(SceneSnapshots, ContinuingLongAfterTheLastSaveStillRestoresTheSnapshot) {
    AutoSaveController::CreateIfMissing();
    Boot();
    PlaceBox(180);
    ASSERT_TRUE(AutoSaveController::TryAutoSave(true));
    Frame(11 * 64);  // past the auto-save's pause: the scene load saves again
    Continue();
    EXPECT_EQ(Copies().size(), 1u);
    ASSERT_NE(Snapshot(), nullptr);
    // A snapshot of the freshly loaded scene would hold only the three active authored objects;
    // the fourth is the box.
    EXPECT_EQ(Snapshot()->objectDatas.size(), 4u) << "the stored snapshot, not one of the fresh scene";
}
