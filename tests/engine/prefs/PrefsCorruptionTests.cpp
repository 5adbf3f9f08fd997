/*
 * Checks how SqlitePrefsBackend treats a file at its path that it cannot use: Load renames it to
 * an aside name, logs one error and goes on with an empty store in its place. The bad files are
 * raw bytes, databases made with plain SQLite calls, or real stores damaged afterwards. The tests
 * read the bytes before Load and compare them with the aside copy, so that nothing of the user's
 * data is lost. They also follow the -wal and -shm side files, and an empty file, which counts as
 * a new store.
 */
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <functional>

using namespace engine;
using engine::test::TempDir;

namespace {

// Writes a real store of `count` string entries of `size` bytes each, then closes it.
void MakeStore(const std::string& path, int count, size_t size) {
    PrefsMap values;
    for (int i = 0; i < count; ++i) values.emplace("key" + std::to_string(i), test::NoiseBytes(size, i));
    // The entries are pointers into `values`, so the loop binds references and the map has to live
    // until Save returns. The backend is declared last and is therefore destroyed first.
    PrefsChanges changes;
    for (const auto& [key, value] : values) changes.Entries.push_back({&key, &value});
    SqlitePrefsBackend store(path);
    store.Load();
    ASSERT_TRUE(store.Save(changes));
}

// Goes past the backend with a plain SQLite connection, to produce states the backend would not
// write itself. sqlite3_open creates a missing file, which is how a foreign database comes about.
void RawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Keeps the file length: the range must lie inside the file, since replace would otherwise make it
// longer. Offset 4096 with 64 bytes changes bytes 4096 to 4159.
void Overwrite(const std::string& path, size_t offset, const std::string& bytes) {
    std::string content = test::ReadFile(path);
    ASSERT_LE(offset + bytes.size(), content.size());
    content.replace(offset, bytes.size(), bytes);
    test::WriteFile(path, content);
}

struct BadFileCase {
    const char* Name;
    std::function<void(const std::string& path)> Make;
    // Null where the test does not check the cause, as for the truncated and damaged stores.
    const char* Reason;  // what the log line gives as the cause
};

// The rows go from files that are no database, through valid databases with the wrong identity,
// columns or version, to real stores that were damaged.
const BadFileCase kBadFiles[] = {
    {"garbage bytes", [](const std::string& p) { test::WriteFile(p, test::NoiseBytes(8192, 1)); },
     "file is not a database"},
    {"text file", [](const std::string& p) { test::WriteFile(p, "not a database at all\n"); },
     "file is not a database"},
    {"another program's database",
     [](const std::string& p) { RawExec(p, "CREATE TABLE scores (n INTEGER)"); }, "not a preferences store"},
    {"wrong columns",
     [](const std::string& p) {
         // With the id and version set, the columns are what gets reported. The row above sets
         // neither and is called "not a preferences store".
         RawExec(p,
                 "PRAGMA application_id=1396854854; PRAGMA user_version=1;"
                 "CREATE TABLE prefs (k TEXT, v TEXT)");
     },
     "unexpected tables or columns"},
    {"newer store version",
     [](const std::string& p) {
         // The store is undamaged and only its version number is changed, so a version the backend
         // does not know is set aside rather than read.
         MakeStore(p, 1, 10);
         RawExec(p, "PRAGMA user_version=2");
     },
     "unknown store version 2"},
    {"truncated store",
     [](const std::string& p) {
         // 200 values of 1000 bytes make the file larger than 200,000 bytes, so cutting it in half
         // removes many whole pages.
         MakeStore(p, 200, 1000);
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
     },
     nullptr},
    {"truncated mid-page",
     [](const std::string& p) {
         // The file is a whole number of 4096-byte pages, so half of it is a multiple of 2048.
         // Adding 1000 leaves 1000 or 3048 bytes in the last page, never a full one.
         MakeStore(p, 200, 1000);
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2 + 1000);
     },
     nullptr},
    {"damaged table page",
     [](const std::string& p) {
         MakeStore(p, 200, 1000);
         // Page 1, with the file header, ends at byte 4095 and stays whole, so the file still
         // looks like a SQLite database.
         Overwrite(p, 4096, test::NoiseBytes(64, 3));  // page 2: the table's root
     },
     nullptr},
};

// "prefs.db.corrupt-YYYYMMDD-HHMMSS", optionally followed by "-n".
bool IsAsideName(const std::string& name) {
    const std::string prefix = "prefs.db.corrupt-";
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    // True when `count` characters from `from` exist and are digits. The length check comes first
    // so that the loop cannot read past the end.
    auto digits = [&](size_t from, size_t count) {
        if (from + count > rest.size()) return false;
        // The cast is needed because isdigit is undefined for negative char values.
        for (size_t i = from; i < from + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        return true;
    };
    // Eight digits at 0 to 7, a dash at 8 and six digits at 9 to 14 make 15 characters.
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    // A suffix "-2" gives size 17 and one digit to check. A bare "-" gives size 16 and is refused;
    // without the size test, digits(16, 0) would accept it.
    return rest.size() == 15 || (rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16));
}

class PrefsCorruptionTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }
    // Every file set aside, side files included.
    std::vector<std::string> AsideFiles() const { return _dir.Entries("prefs.db.corrupt-"); }
    // The aside main files only.
    std::vector<std::string> AsideStores() const {
        // SQLite names its side files after the main file plus -wal or -shm, so a name containing
        // either is skipped.
        std::vector<std::string> stores;
        for (const std::string& name : AsideFiles())
            if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
                stores.push_back(name);
        return stores;
    }

    TempDir _dir;
    // Built from _dir, so it has to be declared after it: members are initialised in declaration
    // order.
    std::string _path = _dir.File("prefs.db");
};

}  // namespace

TEST_F(PrefsCorruptionTest, ABadFileIsKeptAsideAndAnEmptyStoreReplacesIt) {
    for (const BadFileCase& c : kBadFiles) {
        SCOPED_TRACE(c.Name);
        // The cases share one folder, so leftovers of the previous case go first. An old aside
        // file would break the count of one below.
        for (const std::string& name : _dir.Entries()) std::filesystem::remove(_dir.Path() / name);
        c.Make(_path);
        const std::string badBytes = test::ReadFile(_path);

        // Starts after Make, so whatever building the bad file may log is not counted.
        LogCapture capture;
        SqlitePrefsBackend store(_path);
        EXPECT_TRUE(store.Load().empty());
        ASSERT_EQ(capture.Lines().size(), 1u);
        const std::string line = capture.Lines()[0].Text;
        EXPECT_EQ(capture.Lines()[0].Level, LogLevel::Error);
        EXPECT_EQ(line.rfind("Preferences store " + _path + " is not usable (", 0), 0u) << line;
        if (c.Reason) {
            EXPECT_NE(line.find(std::string("(") + c.Reason + ")"), std::string::npos) << line;
        }

        const std::vector<std::string> aside = AsideStores();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(line.find("kept it as " + _dir.File(aside[0]) + " and started an empty store"),
                  std::string::npos);
        // EXPECT_TRUE on == keeps the binary content out of the failure message, where EXPECT_EQ
        // would print both strings.
        EXPECT_TRUE(test::ReadFile(_dir.File(aside[0])) == badBytes);

        // The new store works at once.
        const std::string key = "k", text = "fresh";
        const PrefsValue value = text;
        PrefsChanges changes;
        changes.Entries.push_back({&key, &value});
        EXPECT_TRUE(store.Save(changes));
        // A second backend reads the path while the first is still open, so the value must come
        // from the file and not from memory.
        EXPECT_EQ(SqlitePrefsBackend(_path).Load(), (PrefsMap{{"k", text}}));
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
}

TEST_F(PrefsCorruptionTest, TwoCorruptionsInARowKeepBothAsideFiles) {
    const std::string first = test::NoiseBytes(5000, 11), second = test::NoiseBytes(7000, 12);
    test::WriteFile(_path, first);
    // The temporary backend is destroyed at the end of the statement, so the store is closed
    // before the next line overwrites it.
    SqlitePrefsBackend(_path).Load();
    test::WriteFile(_path, second);
    SqlitePrefsBackend(_path).Load();

    const std::vector<std::string> aside = AsideStores();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(IsAsideName(aside[0])) << aside[0];
    EXPECT_TRUE(IsAsideName(aside[1])) << aside[1];
    std::vector<std::string> contents{test::ReadFile(_dir.File(aside[0])),
                                      test::ReadFile(_dir.File(aside[1]))};
    // Which aside name holds which content does not matter, so both lists are sorted before they
    // are compared.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected{first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(contents == expected);
}

TEST_F(PrefsCorruptionTest, SideFilesMoveWithTheBadStore) {
    test::WriteFile(_path, test::NoiseBytes(4096, 21));
    const std::string wal = test::NoiseBytes(3000, 22), shm = test::NoiseBytes(32768, 23);
    test::WriteFile(_path + "-wal", wal);
    test::WriteFile(_path + "-shm", shm);
    {
        SqlitePrefsBackend store(_path);
        EXPECT_TRUE(store.Load().empty());
        const std::vector<std::string> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 3u);
        // The names are expected in sorted order: the main file first, as the shortest, then -shm,
        // then -wal.
        const std::string base = _dir.File(aside[0]);
        EXPECT_EQ(aside[1], aside[0] + "-shm");
        EXPECT_EQ(aside[2], aside[0] + "-wal");
        EXPECT_TRUE(test::ReadFile(base + "-wal") == wal);
        // SQLite may rebuild the -shm (only an index over the -wal) while it looks at the files.
        EXPECT_EQ(std::filesystem::file_size(base + "-shm"), shm.size());
        const std::string key = "k";
        const PrefsValue value = int32_t{3};
        PrefsChanges changes;
        changes.Entries.push_back({&key, &value});
        EXPECT_TRUE(store.Save(changes));
    }
    EXPECT_EQ(SqlitePrefsBackend(_path).Load(), (PrefsMap{{"k", int32_t{3}}}));
}

TEST_F(PrefsCorruptionTest, ABadStoreKeepsItsUncheckpointedWalUntouched) {
    MakeStore(_path, 50, 500);
    {
        // A run that ended before its last saves were copied into the main file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
        // SQLite normally copies the -wal into the main file and deletes it when the last
        // connection closes. This setting leaves it behind, with the 'late' value still in it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        EXPECT_EQ(
            sqlite3_exec(db, "UPDATE prefs SET value = 'late' WHERE key = 'key1'", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_GT(std::filesystem::file_size(_path + "-wal"), 0u);
    // Only the first 17 bytes change, which covers SQLite's 16-byte header string. The main file
    // is no longer a database, while its -wal stays intact.
    Overwrite(_path, 0, "Not SQLite at all");
    const std::string mainBytes = test::ReadFile(_path), walBytes = test::ReadFile(_path + "-wal");

    EXPECT_TRUE(SqlitePrefsBackend(_path).Load().empty());
    const std::vector<std::string> aside = AsideStores();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(test::ReadFile(_dir.File(aside[0])) == mainBytes);
    EXPECT_TRUE(test::ReadFile(_dir.File(aside[0] + "-wal")) == walBytes);
    // Opening once more finds the replacement still empty, so the old -wal was not left where
    // SQLite would apply it to the new store.
    EXPECT_TRUE(SqlitePrefsBackend(_path).Load().empty());
}

// SQLite takes a zero-length file for a new database, so nothing is logged and nothing is set
// aside.
TEST_F(PrefsCorruptionTest, AnEmptyFileIsANewStoreNotACorruptOne) {
    test::WriteFile(_path, "");
    LogCapture capture;
    SqlitePrefsBackend store(_path);
    EXPECT_TRUE(store.Load().empty());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(AsideFiles().empty());
}
