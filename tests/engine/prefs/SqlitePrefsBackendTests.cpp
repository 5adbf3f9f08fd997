/*
 * Drives the preferences facade over a real SQLite file and checks what ends up on disk. A test
 * installs a backend with UseStore, changes values through PlayerPrefs and calls Save; it then
 * looks at the file through a second backend from Reopened, so that values cached in memory can't
 * hide a failed write. RawExec plays another program that edits the table directly. PlayerPrefs is
 * static state shared by the tests, so the fixture resets it after each one.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

using namespace engine;
using engine::test::TempDir;

namespace {

class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    // Runs before the fixture's members are destroyed, so the facade is reset while the folder
    // still exists, and the next test starts without this one's values.
    void TearDown() override {
        PlayerPrefs::Reset();
        Log::SetConsoleEnabled(true);
    }
    // Builds the backend from the current _path, so a test that wants another location must assign
    // _path first. Calling it again after Reset stands for a new run of the program.
    void UseStore() { PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(_path)); }
    // What a later run would find in the file, read through a connection of its own.
    PrefsMap Reopened() { return SqlitePrefsBackend(_path).Load(); }

    // Must stay declared above _path, whose initializer calls File on it: members are built in
    // declaration order.
    TempDir _dir;
    std::string _path = _dir.File("prefs.db");
};

// Runs SQL on a connection of its own. Without an explicit transaction SQLite commits each
// statement as it ends, so the change is in the file on return. A failed ASSERT leaves just this
// helper, and the calling test goes on.
void RawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // The message stays null on success, hence the fallback text; sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace

TEST_F(SqlitePrefsTest, SavedValuesOfEveryTypeComeBackExactly) {
    // The explicit length of 23 keeps the bytes after the embedded NUL; built from the bare
    // literal, the string would stop after three characters.
    const std::string awkward("nul\0inside \xff\xfe not utf-8", 23);
    const PrefsMap expected{
        {"game_state_save", std::string("{\"coins\": 12, \"name\": \"\xc3\xa9t\xc3\xa9\"}")},
        {"", std::string("empty key")},
        {"bytes", awkward},
        {"empty", std::string()},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"float tiny", std::numeric_limits<float>::denorm_min()},
        {"float third", 1.0f / 3.0f},
        {"float inf", std::numeric_limits<float>::infinity()},
        {"float minus zero", -0.0f},
    };
    UseStore();
    EXPECT_FALSE(PlayerPrefs::HasKey("int max"));
    for (const auto& [key, value] : expected) {
        // The variant holds one alternative at a time, so one setter runs for each key.
        if (auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
        if (auto* i = std::get_if<int32_t>(&value)) PlayerPrefs::SetInt(key, *i);
        if (auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
    }
    // NaN compares unequal to itself and would make the whole-map comparison fail, so it stays out
    // of the expected map and is checked and erased separately.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(PlayerPrefs::Save());

    PrefsMap loaded = Reopened();
    ASSERT_EQ(loaded.count("nan"), 1u);
    EXPECT_TRUE(std::isnan(std::get<float>(loaded.at("nan"))));
    loaded.erase("nan");
    EXPECT_EQ(loaded, expected);
    // -0.0f == 0.0f is true, so the map comparison can't notice a lost sign.
    EXPECT_TRUE(std::signbit(std::get<float>(loaded.at("float minus zero"))));

    // A new run reads them back through the facade.
    PlayerPrefs::Reset();
    UseStore();
    EXPECT_EQ(PlayerPrefs::GetString("bytes"), awkward);
    EXPECT_EQ(PlayerPrefs::GetInt("int min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("float third"), 1.0f / 3.0f);
}

TEST_F(SqlitePrefsTest, NothingReachesTheFileBeforeSave) {
    UseStore();
    PlayerPrefs::SetString("game_state_save", "{\"level\": 1}");
    PlayerPrefs::SetInt("music", 1);
    EXPECT_TRUE(Reopened().empty());
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Reopened(),
              (PrefsMap{{"game_state_save", std::string("{\"level\": 1}")}, {"music", int32_t{1}}}));

    // The delete and the overwrite are pending in memory, so the file still shows two keys and
    // level 1 until the next Save.
    PlayerPrefs::DeleteKey("music");
    PlayerPrefs::SetString("game_state_save", "{\"level\": 2}");
    EXPECT_EQ(Reopened().size(), 2u);
    EXPECT_EQ(Reopened().at("game_state_save"), PrefsValue(std::string("{\"level\": 1}")));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Reopened(), (PrefsMap{{"game_state_save", std::string("{\"level\": 2}")}}));
}

TEST_F(SqlitePrefsTest, SaveWritesOnlyTheKeysThatChanged) {
    UseStore();
    PlayerPrefs::SetInt("mine", 1);
    PlayerPrefs::SetInt("theirs", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Someone else changes a key behind our back; our stale copy of it must not overwrite theirs.
    RawExec(_path, "UPDATE prefs SET value = 42 WHERE key = 'theirs'");
    // In memory "theirs" is still 1. A Save that wrote every key would put that 1 back over 42.
    PlayerPrefs::SetInt("mine", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Reopened(), (PrefsMap{{"mine", int32_t{2}}, {"theirs", int32_t{42}}}));
}

TEST_F(SqlitePrefsTest, DeleteAllEmptiesTheStore) {
    UseStore();
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "two");
    ASSERT_TRUE(PlayerPrefs::Save());
    // The clearing and the later set go out in one Save, so the clearing must not take "c" with
    // it.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetFloat("c", 3.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Reopened(), (PrefsMap{{"c", 3.0f}}));
}

TEST_F(SqlitePrefsTest, MegabyteValuesSurviveReopening) {
    UseStore();
    // 1 << 20 is 1,048,576 bytes. The two seeds give sequences that differ from the first byte, so
    // one value can't pass for the other.
    std::string first = test::NoiseBytes(1 << 20, 7);
    std::string second = test::NoiseBytes(1 << 20, 8);
    second.back() = '!';
    PlayerPrefs::SetString("game_state_save", first);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(std::get<std::string>(Reopened().at("game_state_save")), first);
    PlayerPrefs::SetString("game_state_save", second);
    PlayerPrefs::SetString("other", first);
    ASSERT_TRUE(PlayerPrefs::Save());
    PrefsMap loaded = Reopened();
    EXPECT_EQ(std::get<std::string>(loaded.at("game_state_save")), second);
    EXPECT_EQ(std::get<std::string>(loaded.at("other")), first);
}

TEST_F(SqlitePrefsTest, RowsNoSaveCouldHaveWrittenReadAsTheTextOfTheirValueWithOneWarning) {
    UseStore();
    PlayerPrefs::SetInt("good", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    // Five rows whose value doesn't fit the type named beside it: 1099511627776 is 2^40, far above
    // the int32 limit of 2147483647, and 1.5 is not an integer.
    RawExec(_path,
            "INSERT INTO prefs VALUES ('text as int', 'int', 'seven'), ('too big', 'int', 1099511627776),"
            " ('number as string', 'string', 5), ('blob', 'string', x'00ff'), ('real as int', 'int', 1.5)");
    // Starts once the rows are in place and is checked before UseStore reads them again, so the
    // single line counted belongs to one Load.
    LogCapture capture;
    // Hidden, they would be replaced unseen by the next save of their key; as text they stay in view.
    EXPECT_EQ(Reopened(), (PrefsMap{{"good", int32_t{1}},
                                    {"text as int", std::string("seven")},
                                    {"too big", std::string("1099511627776")},
                                    {"number as string", std::string("5")},
                                    {"blob", std::string("\0\xff", 2)},
                                    {"real as int", std::string("1.5")}}));
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"Preferences store " + _path +
                                       ": 5 entries do not hold the type they name; they read as text"});
    EXPECT_EQ(capture.Lines().size(), 1u);

    // The typed getters still see no number there, and a save of another key leaves the rows alone.
    UseStore();
    EXPECT_TRUE(PlayerPrefs::HasKey("too big"));
    // The value is held as a string, so GetInt gives the caller's default rather than a truncated
    // number.
    EXPECT_EQ(PlayerPrefs::GetInt("too big", -3), -3);
    EXPECT_EQ(PlayerPrefs::GetInt("real as int", -3), -3);
    PlayerPrefs::SetInt("good", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    sqlite3* db = nullptr;
    // Load turns a blob into a std::string, so it couldn't show whether the row was rewritten as
    // text; typeof asks SQLite for the stored kind.
    ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = 'blob'", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The text belongs to the statement and must be read before sqlite3_finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "blob");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(SqlitePrefsTest, MissingFoldersAreMade) {
    _path = _dir.File("a/b/c/prefs.db");
    UseStore();
    PlayerPrefs::SetInt("x", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(_path));
    EXPECT_EQ(Reopened(), (PrefsMap{{"x", int32_t{5}}}));
}

TEST_F(SqlitePrefsTest, AFolderThatCannotBeMadeGivesOneErrorPerCallAndKeepsTheValues) {
    // A regular file stands where the parent folder should be, so the folder can't be created
    // whatever the permissions.
    test::WriteFile(_dir.File("occupied"), "a file where the folder should be");
    _path = _dir.File("occupied/prefs.db");
    {
        LogCapture capture;
        UseStore();
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(
            capture.HasContaining(LogLevel::Error, "Preferences store " + _path + " could not be opened: "));
    }
    PlayerPrefs::SetString("game_state_save", "{}");
    {
        // The store was never read, so nothing is written: the save retries the read and fails.
        LogCapture capture;
        EXPECT_FALSE(PlayerPrefs::Save());
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.HasContaining(LogLevel::Error,
                                          "Preferences not saved: the store has not been read yet "
                                          "(Preferences store " +
                                              _path + " could not be opened: "));
    }
    EXPECT_EQ(PlayerPrefs::GetString("game_state_save"), "{}");
    // A failed Save leaves the changes marked as unsaved.
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(test::ReadFile(_dir.File("occupied")), "a file where the folder should be");
}
