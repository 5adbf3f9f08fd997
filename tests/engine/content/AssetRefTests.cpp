/*
 * Checks the references one JSON asset holds to another: {"$asset": path} for a file of its own,
 * an object with "$type" for an asset embedded in place, or null. A path resolves to the object in
 * Content's cache without keeping it alive, while an embedded asset lives with its field. The
 * tests load an owner through Content::Load and compare pointers, since identity tells a shared
 * object from a second one. Bad references are logged and left empty, and the owner still loads.
 */
#include "ContentTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace content_test;

namespace {

class AssetRefTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterContentTestTypes(); }
    TempContent content;
};

TEST_F(AssetRefTest, ReferencesResolveThroughTheCache) {
    content.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig", "Damage": 30})");
    // The null keeps its place in the list, so the loot has three entries, and the spelling with
    // the extension leads to the same rifle.
    content.Write("Maps/Forest.json", R"({"$type": "MapConfig", "Title": "Forest",
        "Loot": [{"$asset": "Weapons/Rifle"}, null, {"$asset": "Weapons/Rifle.json"}]})");
    content.Write("ArenaSettings.json", R"({"$type": "ArenaSettings",
        "StartWeapon": {"$asset": "Weapons/Rifle"}, "FirstMap": {"$asset": "Maps/Forest"}})");
    LogCapture capture;
    auto settings = Content::Load<ArenaSettings>("ArenaSettings");
    ASSERT_NE(settings, nullptr);
    // Loaded after the settings, yet it is the object their references hold: both ways go through
    // one cache.
    auto rifle = Content::Load<WeaponConfig>("Weapons/Rifle");
    EXPECT_EQ(settings->StartWeapon.Get(), rifle.get());
    EXPECT_EQ(settings->StartWeapon.Path(), "Weapons/Rifle");
    EXPECT_EQ(settings->StartWeapon->Damage, 30);
    ASSERT_TRUE(settings->FirstMap);
    EXPECT_EQ(settings->FirstMap->Title, "Forest");
    const auto& loot = settings->FirstMap->Loot;
    ASSERT_EQ(loot.size(), 3u);
    EXPECT_EQ(loot[0].Get(), rifle.get());
    EXPECT_FALSE(loot[1]);
    EXPECT_EQ(loot[2].Get(), rifle.get());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(AssetRefTest, CyclesResolveToTheSameObjects) {
    // A refers to B and B back to A, so resolving has to come back to the A that exists instead of
    // reading it anew without end.
    content.Write("A.json", R"({"$type": "WeaponConfig", "DisplayName": "A", "Upgrade": {"$asset": "B"}})");
    content.Write("B.json", R"({"$type": "WeaponConfig", "DisplayName": "B", "Upgrade": {"$asset": "A"}})");
    content.Write("Self.json", R"({"$type": "WeaponConfig", "Upgrade": {"$asset": "Self"}})");
    auto a = Content::Load<WeaponConfig>("A");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->Upgrade);
    EXPECT_EQ(a->Upgrade->DisplayName, "B");
    EXPECT_EQ(a->Upgrade->Upgrade.Get(), a.get());
    // B was reached only through A, yet loading it by path gives the same object.
    EXPECT_EQ(Content::Load<WeaponConfig>("B").get(), a->Upgrade.Get());
    auto self = Content::Load<WeaponConfig>("Self");
    EXPECT_EQ(self->Upgrade.Get(), self.get());
}

TEST_F(AssetRefTest, ClearedAssetsReadAsEmptyButKeepTheirPath) {
    content.Write("A.json", R"({"$type": "WeaponConfig", "Upgrade": {"$asset": "B"}})");
    content.Write("B.json", R"({"$type": "WeaponConfig"})");
    auto a = Content::Load<WeaponConfig>("A");
    ASSERT_TRUE(a->Upgrade);
    // The test holds A itself, so A survives; B was held by the cache alone.
    Content::ClearCache();
    EXPECT_FALSE(a->Upgrade);
    EXPECT_EQ(a->Upgrade.Get(), nullptr);
    // The path outlives the object, so writing an owner after a clear loses no reference.
    EXPECT_EQ(WriteJson(a->Upgrade), R"({"$asset":"B"})");
}

TEST_F(AssetRefTest, EmbeddedAssetsBelongToTheirField) {
    content.Write("ArenaSettings.json", R"({"$type": "ArenaSettings",
        "StartWeapon": {"$type": "RifleConfig", "DisplayName": "Inline", "Zoom": 4,
                        "Upgrade": {"$asset": "Weapons/Rifle"}}})");
    // Written after the file that refers to it, which works because references are resolved on
    // loading.
    content.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig"})");
    auto settings = Content::Load<ArenaSettings>("ArenaSettings");
    ASSERT_TRUE(settings->StartWeapon);
    EXPECT_TRUE(settings->StartWeapon.IsEmbedded());
    EXPECT_TRUE(settings->StartWeapon->IsEmbedded());
    EXPECT_EQ(settings->StartWeapon->DisplayName, "Inline");
    // The field is declared for WeaponConfig, but "$type" made a RifleConfig; the unchecked cast
    // relies on that.
    EXPECT_EQ(static_cast<RifleConfig*>(settings->StartWeapon.Get())->Zoom, 4.0f);
    EXPECT_EQ(settings->StartWeapon->Upgrade.Get(), Content::Load<WeaponConfig>("Weapons/Rifle").get());
    Content::ClearCache();
    EXPECT_TRUE(settings->StartWeapon);  // owned by the field, not the cache
}

TEST_F(AssetRefTest, WritesPathsAndEmbeddedAssetsAndReadsThemBack) {
    content.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig"})");
    content.Write("ArenaSettings.json", R"({"$type": "ArenaSettings", "FirstMap": {"$type": "MapConfig",
        "Title": "Inline", "Loot": [{"$asset": "Weapons/Rifle"}]}, "StartWeapon": {"$asset": "Weapons/Rifle"}})");
    auto settings = Content::Load<ArenaSettings>("ArenaSettings");
    EXPECT_EQ(WriteJson(settings->StartWeapon), R"({"$asset":"Weapons/Rifle"})");
    // An embedded asset is written in full with its "$type", as no file of its own holds it; the
    // path references inside it stay paths.
    EXPECT_EQ(WriteJson(settings->FirstMap),
              R"({"$type":"MapConfig","Title":"Inline","Loot":[{"$asset":"Weapons/Rifle"}]})");
    AssetRef<MapConfig> empty;
    EXPECT_EQ(WriteJson(empty), "null");

    ArenaSettings copy;
    // Reading back resolves the path to the cached rifle but builds a second embedded map, so the
    // first pointers are equal and the map pointers differ.
    ASSERT_TRUE(ReadJson(WriteJson(*settings), copy, "copy.json"));
    EXPECT_EQ(copy.StartWeapon.Get(), settings->StartWeapon.Get());
    ASSERT_TRUE(copy.FirstMap);
    EXPECT_NE(copy.FirstMap.Get(), settings->FirstMap.Get());
    EXPECT_EQ(copy.FirstMap->Loot[0].Get(), settings->StartWeapon.Get());
}

TEST_F(AssetRefTest, CopiesShareTheReferencedAsset) {
    content.Write("Weapons/Rifle.json", R"({"$type": "RifleConfig"})");
    content.Write("ArenaSettings.json",
                  R"({"$type": "ArenaSettings", "StartWeapon": {"$asset": "Weapons/Rifle"},
        "FirstMap": {"$type": "MapConfig", "Title": "Inline"}})");
    auto settings = Content::Load<ArenaSettings>("ArenaSettings");
    ArenaSettings copy;
    // Unlike the JSON round trip, a field copy shares the embedded map too, so a change made
    // through one owner shows in the other.
    CopyFields(*settings, copy);
    EXPECT_EQ(copy.StartWeapon.Get(), settings->StartWeapon.Get());
    EXPECT_EQ(copy.FirstMap.Get(), settings->FirstMap.Get());
}

TEST_F(AssetRefTest, BadReferencesNameTheFileAndFieldAndStayEmpty) {
    content.Write("Maps/Forest.json", R"({"$type": "MapConfig"})");
    content.Write("Crate.json", R"({"name": "Crate"})");
    content.Write("Broken.json", R"({"$type": )");
    struct Case {
        const char* json;
        const char* error;
    };
    // Each value is put into StartWeapon, a WeaponConfig field. The errors name the file and field
    // that hold the reference, except the last: Broken.json exists but cannot be parsed, so its
    // own syntax error is reported, at column 11, one past its 10 characters. A bare string is not
    // taken as a path, even when it looks like one.
    const Case cases[] = {
        {R"({"$asset": "Maps/Forest"})",
         R"(ArenaSettings.json: field "StartWeapon" references "Maps/Forest", a MapConfig, not a WeaponConfig)"},
        {R"({"$asset": "Weapons/Gone"})",
         R"(ArenaSettings.json: field "StartWeapon" references missing asset "Weapons/Gone")"},
        {R"({"$asset": "Crate"})",
         R"(ArenaSettings.json: field "StartWeapon" references "Crate", which is not a configuration asset)"},
        {R"({"$asset": 3})",
         R"(ArenaSettings.json: field "StartWeapon" has an "$asset" that is not a string)"},
        {R"("Weapons/Rifle")",
         R"(ArenaSettings.json: field "StartWeapon" expects {"$asset": path}, an object with "$type", or null)"},
        {R"({"$type": "MapConfig"})",
         R"(ArenaSettings.json: field "StartWeapon" embeds a MapConfig, not a WeaponConfig)"},
        {R"({"$type": "Laser"})", R"(ArenaSettings.json: field "StartWeapon" names unknown type "Laser")"},
        {R"({"$type": "Scoreboard"})",
         R"(ArenaSettings.json: field "StartWeapon" names type "Scoreboard", which is not an asset)"},
        {R"({"$asset": "Broken"})",
         "Broken.json: malformed JSON at line 1, column 11: syntax error while parsing "
         "value - unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Without this the second case would get the ArenaSettings cached by the first instead of
        // the rewritten file.
        Content::ClearCache();
        content.Write(
            "ArenaSettings.json",
            std::string(R"({"$type": "ArenaSettings", "MaxPlayers": 6, "StartWeapon": )") + c.json + "}");
        LogCapture capture;
        auto settings = Content::Load<ArenaSettings>("ArenaSettings");
        ASSERT_NE(settings, nullptr);
        // The other field is still read; only the bad reference stays empty.
        EXPECT_EQ(settings->MaxPlayers, 6);
        EXPECT_FALSE(settings->StartWeapon);
        // One line in all: a reference to a broken file logs that file's error and no second one
        // for the field.
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.error))
            << (capture.Lines().empty() ? "" : capture.Lines()[0].Text);
    }
}

}  // namespace
