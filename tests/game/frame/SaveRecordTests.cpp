// The save records' own behaviour: the dictionary form, the contents state, the scene saves'
// list and the hide-and-seek results.
#include "game/frame/SaveTestSupport.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/frame/ui/UIMain.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// A record with one dictionary, so that ReadJson, WriteJson and CopyFields can be run on
// AdvDictionary through Visit, the way a save record's member is handled.
struct Counts {
    AdvDictionary<std::string, int32_t> Values;
    template <class V>
    void Visit(V& v) {
        v("Values", Values);
    }
};

// Copies the pairs in iteration order, so comparing the result checks the order of the keys as
// well as their values.
std::vector<std::pair<std::string, int32_t>> Pairs(const AdvDictionary<std::string, int32_t>& d) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (auto [key, value] : d) out.emplace_back(key, value);
    return out;
}

using PairList = std::vector<std::pair<std::string, int32_t>>;

}  // namespace

TEST(AdvDictionary, ReadingPairsTheArraysUpToTheShorterAndWritingHoldsOnlyThePairs) {
    // Stored is the dictionary's text going in, Written the text that must come out. With keys a,
    // b, c and values 1, 2 the key c has no partner and is dropped. With keys a, b, a and values
    // 1, 2, 3 the key a keeps its first place but takes the last value, giving a=3, b=2 and one
    // warning.
    struct Case {
        const char* Stored;
        PairList Pairs;
        const char* Written;
        int Warnings;
    };
    const Case cases[] = {
        {R"({"_keys": ["a", "b", "c"], "_values": [1, 2]})",
         {{"a", 1}, {"b", 2}},
         R"({"_keys":["a","b"],"_values":[1,2]})",
         0},
        {R"({"_keys": ["a"], "_values": [1, 2, 3]})", {{"a", 1}}, R"({"_keys":["a"],"_values":[1]})", 0},
        {R"({"_keys": [], "_values": [1]})", {}, R"({"_keys":[],"_values":[]})", 0},
        {R"({"_values": [1]})", {}, R"({"_keys":[],"_values":[]})", 0},
        {R"({"_keys": ["a", "b", "a"], "_values": [1, 2, 3]})",
         {{"a", 3}, {"b", 2}},
         R"({"_keys":["a","b"],"_values":[3,2]})",
         1},
        {R"({"_keys": ["b", "a"], "_values": [2, 1], "Count": 9})",
         {{"b", 2}, {"a", 1}},
         R"({"_keys":["b","a"],"_values":[2,1]})",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        Counts counts;
        LogCapture capture;
        // Arrays of unequal length, a missing array and a repeated key all count as a successful
        // read; of these cases only the repeated key logs a warning.
        ASSERT_TRUE(ReadJson(std::string(R"({"Values": )") + c.Stored + "}", counts));
        EXPECT_EQ(Pairs(counts.Values), c.Pairs);
        EXPECT_EQ(counts.Values.Count(), c.Pairs.size());
        EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), static_cast<size_t>(c.Warnings));
        // Lookup by key is checked apart from iteration, since after a repeated key both must
        // agree on the last value.
        for (const auto& [key, value] : c.Pairs) EXPECT_EQ(counts.Values.Get(key), value) << key;
        EXPECT_EQ(WriteJson(counts), std::string(R"({"Values":)") + c.Written + "}");
    }
}

TEST(AdvDictionary, TheIndexerReadsDefaultsWithoutAddingAndWritesInPlace) {
    AdvDictionary<std::string, double> d;
    EXPECT_EQ(d.Get("coins"), 0.0);
    EXPECT_FALSE(d.ContainsKey("coins"));
    double out = 7;
    EXPECT_FALSE(d.TryGetValue("coins", out));
    // A failed TryGetValue leaves the caller's variable as it was, here 7, where Get returns a
    // zero value for the same missing key.
    EXPECT_EQ(out, 7);
    d.Set("coins", 5);
    d.Set("gems", 1);
    d.Set("coins", 6);  // replaces, keeping its place
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"coins", "gems"}));
    EXPECT_EQ(d.Values(), (std::vector<double>{6, 1}));
    EXPECT_TRUE(d.TryGetValue("gems", out));
    EXPECT_EQ(out, 1);
    // Find gives a pointer to the stored value itself, so adding 2 through it turns the 1 under
    // gems into 3 without a Set.
    ASSERT_NE(d.Find("gems"), nullptr);
    *d.Find("gems") += 2;
    EXPECT_EQ(d.Get("gems"), 3);
    d.Clear();
    EXPECT_EQ(d.Count(), 0u);
    EXPECT_FALSE(d.ContainsKey("coins"));
}

TEST(AdvDictionary, CopiesMadeThroughReflectionLookUpTheirOwnPairs) {
    Counts from, to;
    from.Values.Set("x", 1);
    from.Values.Set("y", 2);
    to.Values.Set("z", 3);
    // Looks up z before the copy, so that anything the dictionary remembers from a lookup already
    // exists when CopyFields replaces the pairs. The checks after it fail if the old answer
    // survives.
    EXPECT_TRUE(to.Values.ContainsKey("z"));
    CopyFields(from, to);
    EXPECT_FALSE(to.Values.ContainsKey("z"));
    EXPECT_EQ(to.Values.Get("y"), 2);
    EXPECT_EQ(Pairs(to.Values), Pairs(from.Values));
}

// The pairs stand as _keys and _values directly beside the record's own flag, not inside a
// ContentStates member, and entries keep the order in which they were made.
TEST(ContentsState, PairsAreStoredAsTheRecordsOwnArrays) {
    ContentsState contents;
    contents.WasFirstCheckContentNotification = true;
    contents.GetOrCreate("Chair").Points = 4;
    contents.GetOrCreate("Barrel").WasFirstUse = true;
    EXPECT_EQ(WriteJson(contents),
              R"({"WasFirstCheckContentNotification":true,"_keys":["Chair","Barrel"],"_values":[)"
              R"({"WasNewNotification":false,"WasFirstUse":false,"Points":4,"IsUnlockedByPoints":false},)"
              R"({"WasNewNotification":false,"WasFirstUse":true,"Points":0,"IsUnlockedByPoints":false}]})");
    ContentsState read;
    ASSERT_TRUE(ReadJson(
        R"({"_keys":["Chair","Barrel","Crate"],"_values":[{"Points":4},{"WasFirstUse":true}]})", read));
    // Crate has no value and is dropped, leaving two. The count has to be checked before the
    // GetOrCreate calls below, which would add a missing entry and hide the loss.
    EXPECT_EQ(read.ContentStates.Count(), 2u);
    EXPECT_EQ(read.GetOrCreate("Chair").Points, 4);
    EXPECT_TRUE(read.GetOrCreate("Barrel").WasFirstUse);
    EXPECT_FALSE(read.WasFirstCheckContentNotification);
}

TEST(ContentsState, NewNotificationsAreCountedOverTheGivenContents) {
    ContentsState contents;
    // Answers true while the entry's WasNewNotification is still false, and an unknown id gets
    // such an entry just by being asked about.
    EXPECT_TRUE(contents.IsNewNotification("Chair"));
    EXPECT_TRUE(contents.ContentStates.ContainsKey("Chair"));  // made on first access
    contents.GetOrCreate("Chair").WasNewNotification = true;
    contents.GetOrCreate("Crate").WasNewNotification = true;
    EXPECT_FALSE(contents.IsNewNotification("Chair"));
    const std::string done[] = {"Chair", "Barrel", "Crate", "Chair"};
    // Each listed id is counted as often as it appears: Chair, Crate and Chair again make 3.
    // Barrel adds nothing, but gets an entry from being asked about.
    EXPECT_EQ(contents.GetWasNewNotificationCount(done), 3);
    EXPECT_TRUE(contents.ContentStates.ContainsKey("Barrel"));
    EXPECT_EQ(contents.GetWasNewNotificationCount({}), 0);
}

TEST(ContentsState, FirstUseIsMarkedOncePerId) {
    ContentsState contents;
    struct Case {
        const char* Id;
        bool First;
    };
    // SetWasFirstUse returns true only on the call that turns the flag on. Mixing the two ids
    // shows that marking one does not use up the other's first time.
    for (Case c : {Case{"Pistol", true}, Case{"Pistol", false}, Case{"Chair", true}, Case{"Pistol", false},
                   Case{"Chair", false}}) {
        EXPECT_EQ(contents.SetWasFirstUse(c.Id), c.First) << c.Id;
        EXPECT_TRUE(contents.GetOrCreate(c.Id).WasFirstUse);
    }
    EXPECT_EQ(contents.ContentStates.Count(), 2u);
}

class FirstUseInScene : public game::test::SaveTest {};

TEST_F(FirstUseInScene, ASceneWithoutAScreenManagerMarksFirstUse) {
    BootEmpty("Forest");
    // Makes sure the scene really has no screen manager; otherwise the checks below would pass
    // without testing that case.
    ASSERT_FALSE(UIMain::IsInit());
    EXPECT_TRUE(Facade::State().ContentsState.SetWasFirstUse("Pistol"));
    EXPECT_FALSE(Facade::State().ContentsState.SetWasFirstUse("Pistol"));
    EXPECT_TRUE(Facade::State().ContentsState.GetOrCreate("Pistol").WasFirstUse);
}

// There is at most one snapshot per scene, the newest last. Adding t3 for Forest removes t1, so
// Desert moves to index 0 and t3 lands at index 1.
TEST(SceneSaves, AddingReplacesTheSnapshotOfTheSameSceneAndAppends) {
    SceneSaveManager saves;
    saves.AddSave({"t1", "Forest", "1.0", {}});
    saves.AddSave({"t2", "Desert", "1.0", {}});
    saves.AddSave({"t3", "Forest", "1.0", {}});
    ASSERT_EQ(saves.Saves().size(), 2u);
    EXPECT_EQ(saves.Saves()[0].sceneName, "Desert");
    EXPECT_EQ(saves.Saves()[1].saveName, "t3");
    EXPECT_TRUE(saves.HasSave("Forest"));
    EXPECT_FALSE(saves.HasSave("Lake"));
    ASSERT_NE(saves.GetSave("Forest"), nullptr);
    EXPECT_EQ(saves.GetSave("Forest")->saveName, "t3");
    EXPECT_EQ(saves.GetSave("Lake"), nullptr);
}

TEST(SceneSaves, OldSnapshotsAreDroppedByVersion) {
    const std::string current = Application::Version();
    struct Case {
        std::vector<std::string> Versions;
        std::vector<std::string> Kept;
    };
    // A snapshot stays only if its version equals the running one exactly: a longer version, an
    // empty one or one with a leading space is dropped. Those kept stay in order, even when
    // several share the version.
    const Case cases[] = {
        {{"1.0", current}, {current}},
        {{current, "1.0", current + ".1", current}, {current, current}},
        {{"", " " + current}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SceneSaveManager saves;
        // Fills the list directly and gives each snapshot its own scene name, so that only the
        // version can decide what is removed.
        for (size_t i = 0; i < c.Versions.size(); ++i)
            saves.saves.push_back({"", "Scene" + std::to_string(i), c.Versions[i], {}});
        saves.RemoveOldSaves();
        std::vector<std::string> kept;
        for (const SceneSaveData& s : saves.saves) kept.push_back(s.gameVersion);
        EXPECT_EQ(kept, c.Kept);
    }
}

TEST(SceneSaves, ObjectDataIsStoredAsParallelArrays) {
    SceneSaveManager saves;
    SceneSaveData scene{"now", "Forest", "1.0", {}};
    ObjectSaveData chair;
    chair.name = "/Chair";
    chair.data.Set("ID", "Chair");
    chair.data.Set("position", "1,2,3");
    // The vector takes a copy, so chair must be complete before this line; later changes to it
    // would not reach the scene.
    scene.objectDatas.push_back(chair);
    saves.AddSave(scene);
    EXPECT_EQ(WriteJson(saves),
              R"({"saves":[{"saveName":"now","sceneName":"Forest","gameVersion":"1.0","objectDatas":[)"
              R"({"name":"/Chair","data":{"_keys":["ID","position"],"_values":["Chair","1,2,3"]}}]}]})");
}

TEST(HideAndSeekState, ChapterAndRoomStatesAreMadeWithTheirIdsOnFirstAccess) {
    HideAndSeekState state;
    HideAndSeekChapterState& chapter = state.GetOrCreateChapterState("C1");
    EXPECT_EQ(chapter.Id, "C1");
    chapter.UnlockNextChapterByAds = true;
    chapter.GetOrCreateRoomState("R1").WasMonsterWin = true;
    // Fetches the chapter and room again from the state instead of using the reference held above,
    // which proves that the changes reached the stored entries and that a second access returns
    // them rather than fresh ones.
    EXPECT_EQ(state.GetOrCreateChapterState("C1").GetOrCreateRoomState("R1").Id, "R1");
    EXPECT_TRUE(state.GetOrCreateChapterState("C1").UnlockNextChapterByAds);
    EXPECT_TRUE(state.GetOrCreateChapterState("C1").GetOrCreateRoomState("R1").WasMonsterWin);
    EXPECT_EQ(state.ChapterStates.Count(), 1u);
    EXPECT_EQ(
        WriteJson(state),
        R"({"ChapterStates":{"_keys":["C1"],"_values":[{"Id":"C1","UnlockNextChapterByAds":true,)"
        R"("RoomStates":{"_keys":["R1"],"_values":[{"Id":"R1","WasMonsterWin":true,"WasSurvivorWin":false}]}}]}})");
}
