/*
 * Exercises PlayerPrefs against an in-memory backend whose saved map, load and save counts and
 * failure switches the tests can reach. Values set through PlayerPrefs stay in its own memory
 * until Save hands them to the backend, so the tests compare two views: what the getters give and
 * what the backend's Saved() holds. PlayerPrefs is used through static calls and so shares one
 * state, which the fixture replaces before each test and resets afterwards. The last two tests
 * start with a store that cannot be read and check how memory and store are merged once it can.
 */
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

// Console output is off during a test, but LogCapture still receives the lines, so the tests can
// check the logged errors.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        auto backend = std::make_unique<MemoryPrefsBackend>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. PlayerPrefs
        // owns the backend from then on, so _memory must not be used after a Reset.
        _memory = backend.get();
        PlayerPrefs::UseBackend(std::move(backend));
    }
    void TearDown() override {
        PlayerPrefs::Reset();
        Log::SetConsoleEnabled(true);
    }
    MemoryPrefsBackend* _memory = nullptr;
};

// One key of each type: what it was set to, and what each getter gives for it.
struct TypedCase {
    // Labels the failure trace and becomes part of the key, as in "key int max".
    const char* Name;
    PrefsValue Value;
};

// Picks the setter by the alternative the variant holds, since get_if gives null for the others.
// The test is on the pointer and not on the value, so an empty string or a zero is still set.
void SetValue(const std::string& key, const PrefsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
    if (const auto* i = std::get_if<int32_t>(&value)) PlayerPrefs::SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
}

}  // namespace

TEST_F(PlayerPrefsTest, EachTypeReadsBackOnlyThroughItsOwnGetter) {
    // The edge values matter here: a stored empty string must differ from a missing key, and the
    // largest int and an infinity must come back unchanged. 0.375 has an exact binary form, so
    // comparing floats with == is sound.
    const TypedCase cases[] = {
        {"string", std::string("{\"level\": 3}")},
        {"empty string", std::string()},
        {"int", int32_t{-17}},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"float", 0.375f},
        {"float infinity", -std::numeric_limits<float>::infinity()},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string key = std::string("key ") + c.Name;
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        SetValue(key, c.Value);
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        const PrefsType type = TypeOf(c.Value);
        // The getter of the stored type returns the value; the other two return their defaults.
        if (type == PrefsType::String)
            EXPECT_EQ(PlayerPrefs::GetString(key, "d"), std::get<std::string>(c.Value));
        else
            EXPECT_EQ(PlayerPrefs::GetString(key, "d"), "d");
        // The defaults differ from the stored values, so a mix-up shows. For the int case -17,
        // GetString gives "d", GetInt gives -17 and not 99, and GetFloat gives 9.5.
        if (type == PrefsType::Int)
            EXPECT_EQ(PlayerPrefs::GetInt(key, 99), std::get<int32_t>(c.Value));
        else
            EXPECT_EQ(PlayerPrefs::GetInt(key, 99), 99);
        if (type == PrefsType::Float)
            EXPECT_EQ(PlayerPrefs::GetFloat(key, 9.5f), std::get<float>(c.Value));
        else
            EXPECT_EQ(PlayerPrefs::GetFloat(key, 9.5f), 9.5f);
        PlayerPrefs::DeleteKey(key);
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(PlayerPrefs::GetInt(key, 4), 4);
    }
}

// With no default passed, the getters fall back to "", 0 and 0.0f. An empty key is simply absent
// and raises no error.
TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaults) {
    EXPECT_EQ(PlayerPrefs::GetString("none"), "");
    EXPECT_EQ(PlayerPrefs::GetString("none", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("none"), 0.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
}

// A key holds one value whatever its type, so the string displaces the int 5 and GetInt falls back
// to -1 instead of finding the old number.
TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetString("coins", "five");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "five");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(_memory->Saved().at("coins"), PrefsValue(std::string("five")));
}

TEST_F(PlayerPrefsTest, NothingReachesTheBackendBeforeSave) {
    PlayerPrefs::SetString("game_state_save", "{}");
    PlayerPrefs::SetInt("music", 1);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_TRUE(_memory->Saved().empty());
    EXPECT_EQ(_memory->SaveCount(), 0);

    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    // Comparing the whole map also catches entries that should not have been written.
    EXPECT_EQ(_memory->Saved(), (PrefsMap{{"game_state_save", std::string("{}")}, {"music", int32_t{1}}}));

    // A delete waits for Save just as a set does, so the backend still holds "music" until the
    // second write.
    PlayerPrefs::DeleteKey("music");
    EXPECT_EQ(_memory->Saved().count("music"), 1u);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(_memory->Saved().count("music"), 0u);
    EXPECT_EQ(_memory->SaveCount(), 2);
}

// Three Save calls lead to one write: the first has a change, the second has none, and the third
// follows a SetInt that changed nothing.
TEST_F(PlayerPrefsTest, SaveWithoutChangesDoesNotTouchTheBackend) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Having nothing to write counts as success, so callers need not check for changes first.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("a", 1);  // the value it already holds
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(_memory->SaveCount(), 1);
}

TEST_F(PlayerPrefsTest, DeleteAllClearsTheStoreOnTheNextSave) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Order matters here: the pending clear must take effect before the later set, or "c" would be
    // lost along with "a" and "b".
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("c", "after");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // The backend still holds "a" and "b", because DeleteAll has only changed memory so far.
    EXPECT_EQ(_memory->Saved().size(), 2u);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(_memory->Saved(), (PrefsMap{{"c", std::string("after")}}));
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheValuesAndTheNextSaveWritesThem) {
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // One set and one delete are pending when the save fails, so both kinds of change have to
    // survive it.
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::DeleteKey("kept");
    _memory->SetFailSaves(true);
    {
        LogCapture capture;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(capture.Texts(LogLevel::Error),
                  std::vector<std::string>{"Preferences could not be saved to memory: simulated disk error"});
    }
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(_memory->Saved(), (PrefsMap{{"kept", int32_t{1}}}));

    _memory->SetFailSaves(false);
    // A change made after the failure joins those still pending. The final map therefore has
    // "level" from the failed attempt and "volume" from now, and lacks "kept" because its delete
    // was not forgotten.
    PlayerPrefs::SetFloat("volume", 0.5f);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(_memory->Saved(), (PrefsMap{{"level", int32_t{7}}, {"volume", 0.5f}}));
}

TEST_F(PlayerPrefsTest, UseBackendLoadsItsEntriesAndDropsUnsavedOnes) {
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::UseBackend(std::make_unique<MemoryPrefsBackend>(PrefsMap{{"name", std::string("Ada")}}));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    // A null backend is refused before the current state is touched, so "name" can still be read
    // afterwards.
    EXPECT_THROW(PlayerPrefs::UseBackend(nullptr), std::invalid_argument);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
}

TEST_F(PlayerPrefsTest, ResetForgetsEverything) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    _memory = nullptr;  // destroyed with the old state
    // No UseBackend call follows the Reset, yet setting, saving and reading must still work.
    PlayerPrefs::SetInt("b", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeReadIsNotWrittenAndItsValuesWinOnceARetryReadsIt) {
    auto backend = std::make_unique<MemoryPrefsBackend>(
        PrefsMap{{"game_state_save", std::string("the real save")}, {"volume", 0.5f}});
    MemoryPrefsBackend* store = backend.get();
    // Loads must be made to fail before UseBackend, because that call already reads the store.
    store->SetFailLoads(true);
    {
        LogCapture capture;
        PlayerPrefs::UseBackend(std::move(backend));
        EXPECT_EQ(
            capture.Texts(LogLevel::Error),
            std::vector<std::string>{"Preferences store in memory could not be opened: simulated lock; the "
                                     "game goes on in memory and writes nothing to the store until it can be "
                                     "read"});
        // Lines() counts every level, so this also rules out extra warnings beside the one error.
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
    EXPECT_FALSE(PlayerPrefs::IsStoreRead());
    EXPECT_FALSE(PlayerPrefs::HasKey("game_state_save"));

    // Values set meanwhile stay in memory; nothing reaches the store while it cannot be read.
    PlayerPrefs::SetString("game_state_save", "a blank save");
    PlayerPrefs::SetInt("new", 1);
    // PlayerPrefs has never seen the stored "volume", so this delete names a key it does not hold.
    // The stored 0.5 must survive it.
    PlayerPrefs::DeleteKey("volume");
    {
        LogCapture capture;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(
            capture.Texts(LogLevel::Error),
            std::vector<std::string>{"Preferences not saved: the store has not been read yet (Preferences "
                                     "store in memory could not be opened: simulated lock); the changes "
                                     "stay in memory"});
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_FALSE(PlayerPrefs::RetryStoreRead());
        EXPECT_EQ(capture.Lines().size(), 1u);  // a retry that fails is silent
    }
    EXPECT_EQ(store->SaveCount(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("game_state_save"), "a blank save");
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());

    // The lock goes: the next save reads the store first, and what the store held stays.
    store->SetFailLoads(false);
    // The merge goes key by key: "game_state_save" is on both sides and the stored text wins,
    // "new" exists only in memory and is written, and "volume" comes back from the store despite
    // the earlier DeleteKey.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::IsStoreRead());
    EXPECT_EQ(
        store->Saved(),
        (PrefsMap{{"game_state_save", std::string("the real save")}, {"new", int32_t{1}}, {"volume", 0.5f}}));
    EXPECT_EQ(PlayerPrefs::GetString("game_state_save"), "the real save");
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());

    // From then on the store is written as usual, without reading it again.
    const int loads = store->LoadCount();
    PlayerPrefs::SetString("game_state_save", "a later save");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(store->Saved().at("game_state_save"), PrefsValue(std::string("a later save")));
    EXPECT_EQ(store->LoadCount(), loads);
}

// DeleteAll is the exception to the rule that stored values win: it is remembered while the store
// is unreadable and applied to what is read later.
TEST_F(PlayerPrefsTest, ADeleteAllMadeWhileTheStoreCouldNotBeReadStillEmptiesIt) {
    auto backend = std::make_unique<MemoryPrefsBackend>(PrefsMap{{"old", int32_t{1}}});
    MemoryPrefsBackend* store = backend.get();
    store->SetFailLoads(true);
    PlayerPrefs::UseBackend(std::move(backend));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("fresh", 2);
    store->SetFailLoads(false);
    // The retry merges without saving, so "old" is already gone from memory here, while the store
    // itself changes only at the Save below.
    ASSERT_TRUE(PlayerPrefs::RetryStoreRead());
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(store->Saved(), (PrefsMap{{"fresh", int32_t{2}}}));
}
