// The catalogue as a whole: the first-start announcement of every entry, the look-ups by id, the
// ad lock of an entry, and the catalogue the sandbox screen reads.
#include "game/world/placing/PlacingTestSupport.h"

#include "engine/core/Log.h"
#include "game/frame/entry/AGame.h"
#include "game/services/ads/ProxyAds.h"
#include "game/world/catalogue/ContentCatalogue.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/hideandseek/HideAndSeekData.h"

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class Catalogue : public PlacingMapTest {
protected:
    ContentComponent* EntryOf(const std::string& id) const {
        const auto& entries = Facade::AllContentComponentsDictionary();
        const auto it = entries.find(id);
        return it == entries.end() ? nullptr : it->second.Get();
    }
};

// A new save's first sandbox scene marks every entry announced, even one whose condition is not
// done, and notes that it did; a second start changes nothing; an entry the catalogue gains later
// reads as new.
TEST_F(Catalogue, TheFirstSandboxSceneOfANewSaveAnnouncesEveryEntryOnce) {
    Write("Contents.json", R"({"$type": "ContentsConfig",
        "AllObjects": [{"$template": "Catalogue/Box", "$comp": "ContentComponent"},
                       {"$template": "Catalogue/Hidden", "$comp": "ContentComponent"}]})");
    Write("Catalogue/Hidden.json", R"({"name": "Hidden", "components": [{"$type": "ContentComponent",
        "_contentData": {"$type": "ObjectPlaceContentData", "Id": "hidden", "RarityType": "Common"},
        "condition": {"$type": "Condition_IsScene", "sceneName": "Elsewhere"}}]})");
    ContentsState& contents = Facade::State().ContentsState;
    ASSERT_FALSE(contents.WasFirstCheckContentNotification);
    Boot();
    EXPECT_TRUE(contents.WasFirstCheckContentNotification);
    EXPECT_EQ(contents.ContentStates.Keys(), (std::vector<std::string>{"box", "hidden"}));
    EXPECT_FALSE(contents.IsNewNotification("box"));
    EXPECT_FALSE(contents.IsNewNotification("hidden"));

    const ContentsState before = contents;
    SceneManager::LoadScene(kPlacingMap);
    Frame(2);
    EXPECT_EQ(contents, before);

    // The content gains an entry: a later start reads the new settings (outside any map, as a new
    // process would) and keeps the save.
    Write("Scenes/Empty.json", R"({"objects": []})");
    Write("SceneList.json", R"({"scenes": ["PlacingMap", "Empty"]})");
    Content::InstallScenes();
    SceneManager::LoadScene("Empty");
    Frame();
    Write("Contents.json", R"({"$type": "ContentsConfig",
        "AllObjects": [{"$template": "Catalogue/Box", "$comp": "ContentComponent"},
                       {"$template": "Catalogue/Hidden", "$comp": "ContentComponent"},
                       {"$template": "Catalogue/AdBall", "$comp": "ContentComponent"}]})");
    AssetsManager::Reset();
    Content::ClearCache();
    SceneManager::LoadScene(kPlacingMap);
    Frame(2);
    EXPECT_TRUE(contents.IsNewNotification("adball"));
    EXPECT_FALSE(contents.IsNewNotification("box"));
}

// Entries by id, built once in list order: of two entries with one id the first stays, with one
// error line; the list itself keeps both in authored order.
TEST_F(Catalogue, ARepeatedIdKeepsTheFirstEntry) {
    Write("Catalogue/Box2.json", R"({"name": "Second box", "components": [{"$type": "ContentComponent",
        "_contentData": {"$type": "ObjectPlaceContentData", "Id": "box", "RarityType": "Common"}}]})");
    Write("Contents.json", R"({"$type": "ContentsConfig",
        "AllObjects": [{"$template": "Catalogue/Box", "$comp": "ContentComponent"},
                       {"$template": "Catalogue/Box2", "$comp": "ContentComponent"},
                       {"$template": "Catalogue/AdBall", "$comp": "ContentComponent"}]})");
    LogCapture capture;
    const auto& all = Facade::AllContentComponents();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->GetGameObject()->Name(), "Second box");
    const auto& byId = Facade::AllContentComponentsDictionary();
    EXPECT_EQ(byId.size(), 2u);
    EXPECT_EQ(byId.at("box").Get(), all[0].Get());
    EXPECT_EQ(byId.at("adball").Get(), all[2].Get());
    EXPECT_EQ(&Facade::AllContentComponentsDictionary(), &byId) << "built once";
    const auto errors = capture.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Same content id = box"), std::string::npos) << errors[0];
}

struct LockCase {
    const char* Name;
    const char* Id;
    int Placed;
    bool UnlockedByAd = false;
    bool UnlockedByPoints = false;
    bool RewardedAdsDisabled = false;
    bool Locked;
};

// The ad lock of an entry with two free placings: free after none and one placing of this scene,
// locked after two and more, unless an ad unlocked it in this scene, its points unlocked it or
// rewarded ads are off. An entry without an ad lock is never locked.
TEST_F(Catalogue, AnAdLockedEntryIsLockedOnceItsFreePlacingsAreUsed) {
    Boot();
    const LockCase cases[] = {
        {"none placed", "adball", 0, false, false, false, false},
        {"one placed", "adball", 1, false, false, false, false},
        {"two placed", "adball", 2, false, false, false, true},
        {"five placed", "adball", 5, false, false, false, true},
        {"unlocked by an ad", "adball", 2, true, false, false, false},
        {"unlocked by points", "adball", 2, false, true, false, false},
        {"rewarded ads off", "adball", 2, false, false, true, false},
        {"no ad lock", "box", 9, false, false, false, false},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Sandbox().PlaceItemUseCountDictionary.Set(c.Id, c.Placed);
        Sandbox().UnlockAdsItems.clear();
        if (c.UnlockedByAd) Sandbox().UnlockAdsItems.insert(c.Id);
        Facade::State().ContentsState.GetOrCreate(c.Id).IsUnlockedByPoints = c.UnlockedByPoints;
        Facade::State().GeneralState.IsRewardedAdsDisabled = c.RewardedAdsDisabled;
        ContentComponent* entry = EntryOf(c.Id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(ProxyAds::IsLockOnAds(*entry), c.Locked);
    }
    // Only a sandbox scene's placings count: elsewhere nothing is locked.
    Sandbox().PlaceItemUseCountDictionary.Set("adball", 2);
    Facade::State().ContentsState.GetOrCreate("adball").IsUnlockedByPoints = false;
    Facade::State().GeneralState.IsRewardedAdsDisabled = false;
    ASSERT_TRUE(ProxyAds::IsLockOnAds(*EntryOf("adball")));
    const auto sandbox = Facade::SharedData;
    GameObject* lobby = GameObject::Create("Lobby");
    lobby->AddComponent<Lobby>();
    EXPECT_FALSE(ProxyAds::IsLockOnAds(*EntryOf("adball"))) << "in the lobby";
    Object::DestroyImmediate(lobby);  // a lobby going away forgets the shared data as well
    Facade::SharedData = std::make_shared<HideAndSeekSharedData>();
    EXPECT_FALSE(ProxyAds::IsLockOnAds(*EntryOf("adball"))) << "in another mode";
    Facade::SharedData = sandbox;
}

// The sandbox screen reads this catalogue: an object's entry (id, icon, ad lock) and the ids of
// the entries whose condition is done, in catalogue order.
TEST_F(Catalogue, TheSandboxScreenReadsTheSettingsCatalogue) {
    EXPECT_EQ(SelectObjectCatalogue::Current, &ContentCatalogue::Instance());
    Write("Contents.json", R"({"$type": "ContentsConfig",
        "AllObjects": [{"$template": "Catalogue/AdBall", "$comp": "ContentComponent"},
                       {"$template": "Catalogue/Hidden", "$comp": "ContentComponent"},
                       {"$template": "Catalogue/Box", "$comp": "ContentComponent"}]})");
    Write("Catalogue/Hidden.json", R"({"name": "Hidden", "components": [{"$type": "ContentComponent",
        "_contentData": {"$type": "ObjectPlaceContentData", "Id": "hidden", "RarityType": "Common"},
        "condition": {"$type": "Condition_IsScene", "sceneName": "Elsewhere"}}]})");
    Boot();
    const ContentCatalogue& catalogue = ContentCatalogue::Instance();
    EXPECT_EQ(catalogue.AvailableContentIds(), (std::vector<std::string>{"adball", "box"}));
    Facade::State().ContentsState.GetOrCreate("adball").IsUnlockedByPoints = true;
    const auto ball =
        catalogue.EntryOf(*EntryOf("adball")->GetGameObject()->GetComponent<ObjectPlaceHelper>());
    ASSERT_TRUE(ball.has_value());
    EXPECT_EQ(ball->Id, "adball");
    EXPECT_EQ(ball->MaxFreeUseCount, 2);
    EXPECT_TRUE(ball->IsUnlockedByPoints);
    const auto box = catalogue.EntryOf(*Placeable("Post"));
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->Id, "post");
    EXPECT_FALSE(box->MaxFreeUseCount.has_value());
    // The default selection is the catalogue's default object.
    EXPECT_EQ(Sandbox().SelectedObject(), nullptr) << "this catalogue names no default";
}

}  // namespace
