// A catalogue entry on its own: what it answers without data, tags or condition, its content
// checks in both modes, and the lock utility.
#include "game/GameTestSupport.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/catalogue/LockData.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;
using namespace game;

namespace {

class ContentEntry : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty("Here");
    }
    // The entry on a template written as `components` of an object named `name`.
    ContentComponent* Entry(const std::string& name, const std::string& component) {
        Write("Entries/" + name + ".json", R"({"name": ")" + name +
                                               R"(", "components": [{"$type": "ContentComponent")" +
                                               (component.empty() ? "" : ", " + component) + "}]}");
        const ObjRef<GameObject> root = Content::LoadTemplate("Entries/" + name);
        return root ? root->GetComponent<ContentComponent>() : nullptr;
    }
};

const char* kData = R"("_contentData": {"$type": "ObjectPlaceContentData", "Id": "crate", "Title": "Crate",
    "RarityType": "Common", "IconSprite": "Icons/crate.png"})";

// An entry without authored tags reads "???" for both; without a condition it is available; a
// condition decides otherwise.
TEST_F(ContentEntry, TagsAndConditionHaveTheirDefaults) {
    ContentComponent* plain = Entry("Plain", kData);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Tag1(), "???");
    EXPECT_EQ(plain->Tag2(), "???");
    EXPECT_TRUE(plain->IsConditionDone());
    EXPECT_EQ(plain->ContentId(), "crate");
    EXPECT_EQ(plain->Title(), "Crate");
    EXPECT_EQ(plain->Icon().path, "Icons/crate.png");
    EXPECT_EQ(plain->GetLockData(), nullptr);

    const struct {
        const char* Scene;
        bool Done;
    } conditions[] = {{"Here", true}, {"Elsewhere", false}};
    for (const auto& c : conditions) {
        ContentComponent* entry =
            Entry(std::string("In") + c.Scene, std::string(kData) + R"(, "_tag1": "Props", "_tag2": "Boxes",
            "condition": {"$type": "Condition_IsScene", "sceneName": ")" +
                                                   c.Scene + "\"}");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->IsConditionDone(), c.Done) << c.Scene;
        EXPECT_EQ(entry->Tag1(), "Props");
        EXPECT_EQ(entry->Tag2(), "Boxes");
    }
}

// Without content data every look-up logs "Content Data is null. name = " and the object's name
// and answers empty.
TEST_F(ContentEntry, AnEntryWithoutContentDataLogsAndAnswersEmpty) {
    ContentComponent* entry = Entry("NoData", "");
    ASSERT_NE(entry, nullptr);
    LogCapture capture;
    EXPECT_EQ(entry->GetContentData(), nullptr);
    EXPECT_EQ(entry->ContentId(), "");
    EXPECT_EQ(entry->Title(), "");
    EXPECT_TRUE(entry->Icon().IsEmpty());
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>(4, "Content Data is null. name = NoData"));
}

// The content checks: in template mode the data, its id, the condition and the rarity are
// required, in that order, the first failure logging the prefix and its text (a failing condition
// logs its own line only); in scene mode only the data; any other mode passes.
TEST_F(ContentEntry, ValidationNamesTheFirstMissingPart) {
    using Mode = IValidate::Mode;
    const char* badCondition = R"("condition": {"$type": "Condition_Not"})";
    struct Case {
        const char* Name;
        std::string Component;
        Mode InMode;
        bool Valid;
        std::vector<std::string> Lines;
    };
    const std::string noId = R"("_contentData": {"$type": "ObjectPlaceContentData", "RarityType": "Common"})";
    const std::string noRarity = R"("_contentData": {"$type": "ObjectPlaceContentData", "Id": "crate"})";
    const Case cases[] = {
        {"complete", kData, Mode::Prefab, true, {}},
        {"no data", "", Mode::Prefab, false, {"Crate: missing contentData"}},
        {"no id", noId, Mode::Prefab, false, {"Crate: Id is null"}},
        {"no id, no rarity", noId + ", " + badCondition, Mode::Prefab, false, {"Crate: Id is null"}},
        {"failing condition",
         std::string(kData) + ", " + badCondition,
         Mode::Prefab,
         false,
         {"Crate:; _condition is null"}},
        {"failing condition before rarity",
         noRarity + ", " + badCondition,
         Mode::Prefab,
         false,
         {"Crate:; _condition is null"}},
        {"no rarity", noRarity, Mode::Prefab, false, {"Crate: RarityType is null"}},
        {"scene: no data", "", Mode::Scene, false, {"Crate: missing contentData"}},
        {"scene: no id", noId, Mode::Scene, true, {}},
        {"other mode: no data", "", static_cast<Mode>(2), true, {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ContentComponent* entry = Entry("Entry" + std::to_string(index++), c.Component);
        ASSERT_NE(entry, nullptr);
        LogCapture capture;
        EXPECT_EQ(entry->Validate("Crate:", c.InMode), c.Valid);
        EXPECT_EQ(capture.Texts(LogLevel::Error), c.Lines);
    }
}

// The lock utility gives the inventory offer of an inventory lock and nothing for no lock or an
// ad lock; a lock kind it does not know is a programming error naming "lockData".
TEST_F(ContentEntry, TheLockUtilityFindsOnlyTheInventoryOffer) {
    Write("Offer.json", R"({"$type": "BuyByInventoryConfig", "Description": "A crate"})");
    ContentComponent* inventory =
        Entry("Inventory", std::string(kData) + R"(, "_lockData": {"$type": "LockOnBuyByInventoryData",
            "Config": {"$asset": "Offer"}})");
    ContentComponent* ads = Entry(
        "Ads", std::string(kData) + R"(, "_lockData": {"$type": "LockOnAdsData", "MaxFreeUseCount": 2})");
    ASSERT_TRUE(inventory && ads);
    const BuyByInventoryConfig* offer = LockDataUtils::GetBuyByInventoryConfig(inventory->GetLockData());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Description, "A crate");
    EXPECT_EQ(LockDataUtils::GetBuyByInventoryConfig(ads->GetLockData()), nullptr);
    EXPECT_EQ(dynamic_cast<const LockOnAdsData&>(*ads->GetLockData()).MaxFreeUseCount, 2);
    EXPECT_EQ(LockDataUtils::GetBuyByInventoryConfig(nullptr), nullptr);

    class OtherLock : public LockData {};
    const OtherLock other;
    try {
        LockDataUtils::GetBuyByInventoryConfig(&other);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("lockData"), std::string::npos) << e.what();
    }
}

}  // namespace
