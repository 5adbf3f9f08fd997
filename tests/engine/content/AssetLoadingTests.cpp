/*
 * Checks how Content turns JSON files under a temporary root into typed assets, and what it logs
 * when it cannot. The tests write files, load them by path and compare fields, object identity and
 * captured log lines. Loads share one static cache, so a path gives the same object until
 * ClearCache. A file that cannot become the requested asset gives null, while a bad field inside a
 * readable one costs a warning and keeps its default.
 */
#include "ContentTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace content_test;

namespace {

class AssetLoadingTest : public ::testing::Test {
protected:
    // The types must be registered before a load, because a file names its type by the "$type"
    // string.
    void SetUp() override { RegisterContentTestTypes(); }
    TempContent content;
};

TEST_F(AssetLoadingTest, LoadsByPathWithDefaultsForMissingFields) {
    content.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig", "Damage": 25})");
    std::shared_ptr<RifleConfig> rifle = Content::Load<RifleConfig>("Weapons/Rifle");
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->Damage, 25);
    EXPECT_EQ(rifle->DisplayName, "Unnamed");
    EXPECT_EQ(rifle->Zoom, 2.0f);
    EXPECT_EQ(rifle->Name(), "Rifle");
    EXPECT_EQ(rifle->Path(), "Weapons/Rifle");
    EXPECT_FALSE(rifle->IsEmbedded());
}

TEST_F(AssetLoadingTest, CachesOneObjectPerPathWhateverTheSpelling) {
    content.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig"})");
    auto first = Content::Load<RifleConfig>("Weapons/Rifle");
    ASSERT_NE(first, nullptr);
    first->Damage = 99;  // the same object comes back, not a re-read of the file
    EXPECT_EQ(Content::Load<RifleConfig>("Weapons/Rifle"), first);
    EXPECT_EQ(Content::Load<RifleConfig>("Weapons\\Rifle.json"), first);
    // Asking by a base type also returns the cached object, so the cache goes by the normalized
    // path and not by the requested type.
    EXPECT_EQ(Content::Load<WeaponConfig>("/Weapons/Rifle"), first);
    EXPECT_EQ(Content::Load<Asset>("./Weapons/Rifle"), first);
    EXPECT_EQ(Content::Load<RifleConfig>("Weapons/Rifle")->Damage, 99);
}

TEST_F(AssetLoadingTest, ClearingTheCacheReadsTheFileAgain) {
    content.Write("ArenaSettings.json", R"({"$type": "ArenaSettings", "MaxPlayers": 8})");
    auto first = Content::Load<ArenaSettings>("ArenaSettings");
    ASSERT_NE(first, nullptr);
    // The file changes while its asset is cached; ClearCache is what makes the next load see the
    // new text.
    content.Write("ArenaSettings.json", R"({"$type": "ArenaSettings", "MaxPlayers": 2})");
    Content::ClearCache();
    auto second = Content::Load<ArenaSettings>("ArenaSettings");
    ASSERT_NE(second, nullptr);
    // The first object is still held here, so the two cannot share an address by reuse of freed
    // memory.
    EXPECT_NE(first, second);
    EXPECT_EQ(second->MaxPlayers, 2);
    EXPECT_EQ(first->MaxPlayers, 8);
}

TEST_F(AssetLoadingTest, BadFilesGiveOneErrorAndNull) {
    content.Write("Broken.json", R"({"$type": "WeaponConfig", "Damage": )");
    content.Write("Template.json", R"({"name": "Crate", "components": []})");
    content.Write("List.json", R"([1, 2])");
    content.Write("Unknown.json", R"({"$type": "Flamethrower"})");
    content.Write("NotAnAsset.json", R"({"$type": "Scoreboard"})");
    content.Write("TypeNumber.json", R"({"$type": 7})");
    content.Write("Map.json", R"({"$type": "MapConfig"})");
    struct Case {
        const char* path;
        const char* error;
    };
    // Each failure has its own file, since a broken one is reported only on its first load. Column
    // 37 is one past the 36 characters of Broken.json, where the input ends. Messages give the
    // file with its extension although it is asked for without; the empty path has no file and is
    // reported under "Content".
    const Case cases[] = {
        {"Missing", "Missing.json: no such file under the content root"},
        {"Broken",
         "Broken.json: malformed JSON at line 1, column 37: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"Template", "Template.json: is not a configuration asset (no \"$type\")"},
        {"List", "List.json: is not a configuration asset (no \"$type\")"},
        {"Unknown", "Unknown.json: names unknown type \"Flamethrower\""},
        {"NotAnAsset", "NotAnAsset.json: names type \"Scoreboard\", which is not an asset"},
        {"TypeNumber", "TypeNumber.json: has a \"$type\" that is not a string"},
        {"Map", "Map.json: is a MapConfig, not a WeaponConfig"},
        {"", "Content: an asset was asked for by an empty path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture capture;
        EXPECT_EQ(Content::Load<WeaponConfig>(c.path), nullptr);
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.error))
            << (capture.Lines().empty() ? "" : capture.Lines()[0].Text);
    }
}

TEST_F(AssetLoadingTest, ABrokenFileIsReportedOnceNotOnEveryLoad) {
    content.Write("Broken.json", "{");
    LogCapture capture;
    EXPECT_EQ(Content::Load<WeaponConfig>("Broken"), nullptr);
    EXPECT_EQ(Content::Load<WeaponConfig>("Broken"), nullptr);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(AssetLoadingTest, AMissingFileCanAppearLater) {
    {
        LogCapture capture;
        EXPECT_EQ(Content::Load<WeaponConfig>("Late"), nullptr);
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    }
    // No ClearCache is needed here: unlike a broken file, a missing one is looked for again at the
    // next load.
    content.Write("Late.json", R"({"$type": "WeaponConfig", "Damage": 3})");
    auto late = Content::Load<WeaponConfig>("Late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->Damage, 3);
}

TEST_F(AssetLoadingTest, FieldProblemsNameTheFileAndKeepTheAsset) {
    content.Write("Weapons/Pistol.json",
                  R"({"$type": "WeaponConfig", "Damage": "lots", "DisplayName": "Pistol"})");
    LogCapture capture;
    auto pistol = Content::Load<WeaponConfig>("Weapons/Pistol");
    ASSERT_NE(pistol, nullptr);
    // 10 is the default: the unreadable value is skipped, and DisplayName after it is still read.
    EXPECT_EQ(pistol->Damage, 10);
    EXPECT_EQ(pistol->DisplayName, "Pistol");
    EXPECT_TRUE(capture.Has(LogLevel::Warning, R"(Weapons/Pistol.json: field "Damage" expects a number)"));
}

TEST_F(AssetLoadingTest, LoadAllListsTypedAssetsInByteWisePathOrder) {
    content.Write("Weapons/b.json", R"({"$type": "WeaponConfig", "DisplayName": "b"})");
    // Needs a file system that tells upper from lower case; otherwise this would overwrite b.json.
    content.Write("Weapons/B.json", R"({"$type": "RifleConfig", "DisplayName": "B"})");
    content.Write("Weapons/b-2.json", R"({"$type": "WeaponConfig", "DisplayName": "b-2"})");
    content.Write("Weapons/a/z.json", R"({"$type": "WeaponConfig", "DisplayName": "a/z"})");
    content.Write("Weapons/a.json", R"({"$type": "WeaponConfig", "DisplayName": "a"})");
    content.Write("Weapons/Map.json", R"({"$type": "MapConfig"})");
    content.Write("Weapons/Crate.json", R"({"name": "Crate"})");
    content.Write("Weapons/notes.txt", "not content");
    content.Write("Other/c.json", R"({"$type": "WeaponConfig", "DisplayName": "c"})");
    LogCapture capture;
    std::vector<std::string> names;
    for (const auto& weapon : Content::LoadAll<WeaponConfig>("Weapons")) names.push_back(weapon->DisplayName);
    // Paths are compared byte by byte without their extension. 'B' (0x42) comes before 'a' (0x61),
    // and "b" before "b-2" because it is a prefix. With ".json" attached "b-2.json" would come
    // first, as '-' (0x2D) is below '.' (0x2E). B is a RifleConfig and is listed as a WeaponConfig
    // too.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "a/z", "b", "b-2"}));

    std::vector<std::string> rifles;
    for (const auto& rifle : Content::LoadAll<RifleConfig>("Weapons/")) rifles.push_back(rifle->Path());
    EXPECT_EQ(rifles, (std::vector<std::string>{"Weapons/B"}));
    // Six assets under Weapons and one under Other; Crate.json has no "$type" and notes.txt is not
    // JSON, so neither counts.
    EXPECT_EQ(Content::LoadAll<Asset>("").size(), 7u);
    EXPECT_TRUE(Content::LoadAll<WeaponConfig>("NoSuchFolder").empty());
    EXPECT_TRUE(capture.Lines().empty());
    // LoadAll fills the same cache as Load.
    EXPECT_EQ(Content::Load<WeaponConfig>("Weapons/a"), Content::LoadAll<WeaponConfig>("Weapons")[1]);
}

TEST_F(AssetLoadingTest, LoadAllReportsBrokenAssetFilesAndGoesOn) {
    content.Write("Weapons/a.json", R"({"$type": "WeaponConfig"})");
    content.Write("Weapons/b.json", R"({"$type": "Blaster"})");
    content.Write("Weapons/c.json", R"({"$type": "WeaponConfig", )");
    LogCapture capture;
    EXPECT_EQ(Content::LoadAll<WeaponConfig>("Weapons").size(), 1u);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Weapons/b.json: names unknown type \"Blaster\""));
    // One error for each bad file: the unknown type in b.json and the malformed JSON in c.json. A
    // "$type" that cannot be used is an error for LoadAll, while a file without one is passed
    // over.
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 2u);
}

}  // namespace
