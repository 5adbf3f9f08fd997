// The layer table read from content: layer names for masks and the collision matrix behind
// Helper::CalculateLayerMask.
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"
#include "game/GameTestSupport.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// Loads a layer table from a content file and follows it to the places that use it: name lookups,
// masks read from JSON, the masks of Helper::CalculateLayerMask and the collision matrix of the
// physics world. The table in use is shared static state, so the fixture resets it before and
// after each test. Tests write the file first, load it, and then query or change the current
// table. The last test needs no table and checks single mask bits.
constexpr int kAll = -1;

// Starts with all 32 bits set and clears one for each layer given. The work is done unsigned so
// that layer 31 can be shifted too; Without({2}) is 0xFFFFFFFB, which is -5 as an int.
int Without(std::initializer_list<int> layers) {
    std::uint32_t mask = 0xFFFFFFFFu;
    for (int layer : layers) mask &= ~(1u << layer);
    return static_cast<int>(mask);
}

class LayerTable : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        PhysicsLayers::Reset();
    }
    // The table goes back to the standard one before the base class tears down, so no later test
    // sees this test's layers.
    void TearDown() override {
        PhysicsLayers::Reset();
        GameTest::TearDown();
    }
    // The position of a name is its layer number, so the empty name at 3 is needed to keep Water
    // at 4. Player is 8 and Ghost is 9.
    void WriteLayers() {
        Write("Layers.json", R"({
            "$type": "PhysicsLayers",
            "Names": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Ground",
                      "ObjectForPlace", "Player", "Ghost"],
            "IgnoredCollisions": [{"A": "Player", "B": "Water"}, {"A": "Ghost", "B": "Ghost"},
                                  {"A": "ObjectForPlace", "B": "Player"}]
        })");
    }
};

// The smallest object with a mask field, used to read a LayerMask from JSON through the reflection
// visitor.
struct MaskHolder {
    LayerMask Mask;
    template <class V>
    void Visit(V& v) {
        v("Mask", Mask);
    }
};

}  // namespace

// A set bit means that the layers collide. Player (8) loses bits 4 and 7 through the two pairs
// that name it, and also bit 2 when the raycast layer is to be ignored. Water and ObjectForPlace
// each lose bit 8 in return.
TEST_F(LayerTable, CollisionMasksComeFromTheLoadedMatrix) {
    WriteLayers();
    ASSERT_TRUE(PhysicsLayers::LoadFromContent());
    struct Case {
        int Layer;
        bool IgnoreRaycast;
        int Mask;
    };
    const std::vector<Case> cases{
        {0, false, kAll},
        {0, true, Without({2})},
        {8, false, Without({4, 7})},  // Player: not with Water nor ObjectForPlace
        {8, true, Without({2, 4, 7})},
        {4, false, Without({8})},  // the matrix is symmetric
        {7, false, Without({8})},
        {9, false, Without({9})},  // Ghost passes through its own kind
        {31, true, Without({2})},  // unnamed layers collide with everything
    };
    for (const Case& c : cases)
        EXPECT_EQ(Helper::CalculateLayerMask(c.Layer, c.IgnoreRaycast), c.Mask)
            << c.Layer << " " << c.IgnoreRaycast;
    // Layers outside 0 to 31 have no row in the matrix and throw, unlike HasMask, which answers
    // false for them.
    EXPECT_THROW(Helper::CalculateLayerMask(32, false), std::out_of_range);
    EXPECT_THROW(Helper::CalculateLayerMask(-1, false), std::out_of_range);
}

TEST_F(LayerTable, LoadedNamesServeLayerMasksInContent) {
    WriteLayers();
    ASSERT_TRUE(PhysicsLayers::LoadFromContent());
    // LayerMask belongs to the engine but answers from the table the game has just loaded.
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), 9);
    EXPECT_EQ(LayerMask::LayerToName(6), "Ground");
    MaskHolder holder;
    ASSERT_TRUE(ReadJson(R"({"Mask": ["Default", "Ground"]})", holder, "Test.json"));
    // Default is layer 0 and Ground layer 6, so the mask is 1 + 64 = 65.
    EXPECT_EQ(holder.Mask.value, (1u << 0) | (1u << 6));
    EXPECT_TRUE(Helper::HasMask(6, holder.Mask));
    EXPECT_FALSE(Helper::HasMask(8, holder.Mask));
}

// No file is written here, so loading fails with a logged error, but a usable table remains: its
// masks and names still answer.
TEST_F(LayerTable, WithoutTheAssetTheStandardLayersAllCollide) {
    LogCapture capture;
    EXPECT_FALSE(PhysicsLayers::LoadFromContent());
    EXPECT_FALSE(capture.Texts(LogLevel::Error).empty());
    EXPECT_EQ(Helper::CalculateLayerMask(5, false), kAll);
    EXPECT_EQ(Helper::CalculateLayerMask(5, true), Without({2}));
    EXPECT_EQ(PhysicsLayers::Current().NameToLayer("Water"), 4);

    // A table without an "Ignore Raycast" layer clears nothing.
    auto table = std::make_shared<PhysicsLayers>();
    table->Names = {"Default", "Walls"};
    PhysicsLayers::Use(table);
    EXPECT_EQ(Helper::CalculateLayerMask(1, true), kAll);
    // Use replaces the whole table, so a name from the standard layers is unknown now and gives
    // -1.
    EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
}

TEST_F(LayerTable, PairsChangeAtRunTimeAndRebuildingDropsTheChanges) {
    WriteLayers();
    ASSERT_TRUE(PhysicsLayers::LoadFromContent());
    PhysicsLayers& layers = PhysicsLayers::Current();
    // One call changes both directions: the pair is set as (0, 6) and read back as (6, 0).
    layers.SetCollides(0, 6, false);
    EXPECT_FALSE(layers.Collides(6, 0));
    EXPECT_EQ(Helper::CalculateLayerMask(0, false), Without({6}));
    layers.SetCollides(8, 4, true);
    EXPECT_TRUE(layers.Collides(4, 8));
    // The matrix is built again from IgnoredCollisions, so both changes vanish: 0 and 6 collide
    // again, while Player and Water do not.
    layers.Rebuild();
    EXPECT_TRUE(layers.Collides(0, 6));
    EXPECT_FALSE(layers.Collides(4, 8));
}

TEST_F(LayerTable, ThePhysicsWorldCollidesByTheTableInUse) {
    const PhysicsWorld& world = PhysicsWorld::Instance();
    WriteLayers();
    ASSERT_TRUE(PhysicsLayers::LoadFromContent());
    EXPECT_FALSE(world.GetLayerCollision(8, 4));
    EXPECT_FALSE(world.GetLayerCollision(4, 8));
    EXPECT_FALSE(world.GetLayerCollision(9, 9));
    // The Ghost pair names Ghost twice, so it affects only the layer's own diagonal entry and not
    // Player against Ghost.
    EXPECT_TRUE(world.GetLayerCollision(8, 9));
    // A change to the table in use reaches the world at once, without a new load, and so does the
    // Rebuild below.
    PhysicsLayers::Current().SetCollides(0, 6, false);
    EXPECT_FALSE(world.GetLayerCollision(6, 0));
    PhysicsLayers::Current().Rebuild();
    EXPECT_TRUE(world.GetLayerCollision(6, 0));
    // A table not in use changes nothing.
    PhysicsLayers other;
    // This table was never passed to Use, so its change must not reach the world.
    other.SetCollides(1, 1, false);
    EXPECT_TRUE(world.GetLayerCollision(1, 1));
    PhysicsLayers::Reset();
    // Player and Water were kept apart by the loaded file alone; after Reset they collide again.
    EXPECT_TRUE(world.GetLayerCollision(8, 4));
}

// Validate returns true exactly when it logs no error. The case with 33 empty names yields just
// the message about the count, so empty names are not taken as duplicates of each other.
TEST_F(LayerTable, ValidationReportsBadTables) {
    struct Case {
        std::vector<std::string> Names;
        std::vector<LayerPair> Pairs;
        std::vector<std::string> Errors;
    };
    const std::vector<Case> cases{
        {{"Default", "Water"}, {{"Water", "Default"}}, {}},
        {{"Default", "Water", "Water"}, {}, {"Layers: layer name \"Water\" is given to layers 1 and 2"}},
        {{"Default"}, {{"Default", "Lava"}}, {"Layers: IgnoredCollisions names unknown layer \"Lava\""}},
        {std::vector<std::string>(33, ""), {}, {"Layers: has 33 layer names, at most 32 are allowed"}},
    };
    for (const Case& c : cases) {
        PhysicsLayers table;
        table.Names = c.Names;
        table.IgnoredCollisions = c.Pairs;
        LogCapture capture;
        EXPECT_EQ(table.Validate("Layers"), c.Errors.empty());
        EXPECT_EQ(capture.Texts(LogLevel::Error), c.Errors);
    }
}

TEST_F(LayerTable, TheShippedTableLoadsAndValidates) {
    // Climbs four folders from the folder of this source to the repository root. It relies on
    // __FILE__ naming a path that can still be reached when the test runs.
    const auto repository = std::filesystem::path(__FILE__).parent_path() / "../../../..";
    Content::SetRoot((repository / "content").lexically_normal().string());
    LogCapture capture;
    ASSERT_TRUE(PhysicsLayers::LoadFromContent());
    EXPECT_TRUE(PhysicsLayers::Current().Validate("Layers.json"));
    // Not even a warning may be logged, since every captured line counts here and not just errors.
    EXPECT_TRUE(capture.Lines().empty());
    for (const char* name : {"Default", "Ignore Raycast", "Water", "Ground", "ObjectForPlace"})
        EXPECT_GE(LayerMask::NameToLayer(name), 0) << name;
}

// Layer 31 is the sign bit: INT32_MIN has only that bit set, and INT32_MAX has all others. Layers
// 32 and -1 give false even for a full mask, as a shift by such an amount would be undefined.
TEST(LayerMasks, HasMaskTestsOneBit) {
    struct Case {
        int Layer;
        int Mask;
        bool Has;
    };
    const std::vector<Case> cases{
        {0, 1, true},  {1, 1, false},   {31, INT32_MIN, true}, {31, INT32_MAX, false},
        {5, -1, true}, {32, -1, false}, {-1, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Helper::HasMask(c.Layer, c.Mask), c.Has) << c.Layer << " " << c.Mask;
}
