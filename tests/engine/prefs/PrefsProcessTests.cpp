// The store against other processes, permissions and a failing disk.
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

using namespace engine;
using engine::test::LockHolder;
using engine::test::TempDir;

namespace {

// Runs PlayerPrefs and the SQLite backend on a real file in a folder of its own, so that locks,
// permissions and write errors come from the system and are not simulated.
class PrefsProcessTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override {
        // Lets go of the backend while the folder still exists, since _dir is destroyed only after
        // TearDown.
        PlayerPrefs::Reset();
        Log::SetConsoleEnabled(true);
    }
    void UseStore() { PlayerPrefs::UseBackend(std::make_unique<SqlitePrefsBackend>(_path)); }
    // Reads through a new backend, so the result is what the file holds and not what PlayerPrefs
    // has in memory.
    PrefsMap Reopened() { return SqlitePrefsBackend(_path).Load(); }
    // Leaves one saved value on disk and no open connection, because SQLite does not allow a
    // connection to be carried across a fork.
    void SaveLevel(int32_t level) {
        UseStore();
        PlayerPrefs::SetInt("level", level);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Reset();  // closes the store before any fork
    }

    TempDir _dir;
    std::string _path = _dir.File("prefs.db");
};

// While alive, writing a file past `bytes` fails with EFBIG, as on a full disk.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so the object should live only around the write that
    // has to fail.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_old);
        // The default action of SIGXFSZ ends the process. It must be ignored before the limit is
        // set, so that the write returns an error instead.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        // Only the soft limit goes down. The hard limit keeps its old value, so the destructor can
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the limit goes before the signal gets its old handler back, so
    // the two are never in force together.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

// Runs the checks as a user who does not own the test's files (root reads any folder).
// Gives 77 when the privileges cannot be dropped.
int RunUnprivileged(const std::function<int()>& body) {
    // Dropping root cannot be undone, so it happens in a child and the parent keeps its rights.
    // The body's result comes back as the exit code.
    return test::RunInChild([&] {
        // The group goes first, because a process that has given up root may no longer change its
        // group. A run that is not root skips this and goes straight to the body.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 77;
        return body();
    });
}

}  // namespace

TEST_F(PrefsProcessTest, AWriteLockHeldByAnotherProcessFailsTheSaveUntilItIsReleased) {
    SaveLevel(1);
    LockHolder other(_path, "BEGIN IMMEDIATE; UPDATE prefs SET value = 2 WHERE key = 'level'");
    ASSERT_TRUE(other.Holding());
    UseStore();  // readers still get in beside a writer
    // 1 is the last committed value; the other process's 2 is still inside its open transaction
    // and cannot be seen.
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
    PlayerPrefs::SetInt("level", 5);
    {
        LogCapture capture;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(
            capture.Texts(LogLevel::Error),
            std::vector<std::string>{"Preferences could not be saved to " + _path + ": database is locked"});
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
    other.Release();
    // The failed save left the 5 pending, so saving again is enough and the value need not be set
    // anew.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Reopened(), (PrefsMap{{"level", int32_t{5}}}));
}

TEST_F(PrefsProcessTest, AStoreLockedAgainstReadersIsNotMistakenForACorruptOne) {
    SaveLevel(3);
    const std::string bytes = test::ReadFile(_path);
    // Exclusive locking mode shuts out readers too, unlike the plain write lock of the test above,
    // so even Load fails.
    LockHolder other(_path, "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; UPDATE prefs SET value = 4");
    ASSERT_TRUE(other.Holding());
    SqlitePrefsBackend store(_path);
    {
        LogCapture capture;
        EXPECT_TRUE(store.Load().empty());
        EXPECT_EQ(capture.Texts(LogLevel::Error),
                  std::vector<std::string>{"Preferences store " + _path +
                                           " could not be opened: database is locked"});
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
    // A locked store stays closed. Replacing it with an empty one, as is done for a corrupt file,
    // would lose the player's values.
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(_dir.Entries("prefs.db.corrupt").size(), 0u);
    other.Release();
    // The same object can load again after a failure. It finds 3 and not 4, because the other
    // process never committed its update.
    EXPECT_EQ(store.Load(), (PrefsMap{{"level", int32_t{3}}}));
    EXPECT_TRUE(test::ReadFile(_path) == bytes);
}

TEST_F(PrefsProcessTest, AStoreLockedAtStartUpIsNeverWrittenOverAndItsValuesWinOnceItCanBeRead) {
    SaveLevel(3);
    LockHolder other(_path, "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; UPDATE prefs SET value = 4");
    ASSERT_TRUE(other.Holding());
    const std::string bytes = test::ReadFile(_path);
    {
        LogCapture capture;
        // The one logged line joins the backend's reason with what PlayerPrefs does about it, so
        // the player's log has a single error for the start.
        UseStore();
        EXPECT_EQ(
            capture.Texts(LogLevel::Error),
            std::vector<std::string>{"Preferences store " + _path +
                                     " could not be opened: database is locked; the game goes on in memory "
                                     "and writes nothing to the store until it can be read"});
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
    EXPECT_FALSE(PlayerPrefs::IsStoreRead());
    PlayerPrefs::SetInt("level", 0);  // what a game started blank would write
    PlayerPrefs::SetInt("other", 9);
    // Saving twice shows that a repeated attempt does not write over the unread store either; the
    // bytes are compared after both.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(test::ReadFile(_path) == bytes);
    EXPECT_TRUE(_dir.Entries("prefs.db.corrupt").empty());  // locked is not corrupt

    other.Release();
    // This save reads the store before it writes. "level" is on both sides, so the stored 3 beats
    // the 0 set meanwhile, while "other" exists only in memory and is added as 9.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(Reopened(), (PrefsMap{{"level", int32_t{3}}, {"other", int32_t{9}}}));
}

TEST_F(PrefsProcessTest, AnUnreadableFolderGivesOneErrorPerCallAndNoStore) {
    // Others may pass through the outer folder but not list it, so the unprivileged user reaches
    // "locked" and fails there and not earlier.
    std::filesystem::permissions(_dir.Path(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    std::filesystem::create_directory(_dir.File("locked"));
    std::filesystem::permissions(_dir.File("locked"), std::filesystem::perms::none);
    const std::string path = _dir.File("locked/prefs.db");
    // The checks run in a child process, so they return a number instead of using test macros: 1
    // to 4 name the check that failed and 0 means success.
    const int code = RunUnprivileged([&] {
        LogCapture capture;
        SqlitePrefsBackend store(path);
        if (!store.Load().empty()) return 1;
        if (capture.Lines().size() != 1 ||
            !capture.HasContaining(LogLevel::Error, "Preferences store " + path + " could not be opened: "))
            return 2;
        const std::string key = "k";
        const PrefsValue value = int32_t{1};
        PrefsChanges changes;
        changes.Entries.push_back({&key, &value});
        if (store.Save(changes)) return 3;
        // Load has logged one line and Save adds the second, which is the one error per call.
        if (capture.Lines().size() != 2 ||
            !capture.HasContaining(LogLevel::Error, "Preferences could not be saved to " + path + ": "))
            return 4;
        return 0;
    });
    if (code == 77) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(code, 0);
    // The rights come back first, since an owner who is not root could not look inside the folder
    // otherwise.
    std::filesystem::permissions(_dir.File("locked"), std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PrefsProcessTest, ABadFileThatCannotBeMovedAsideIsLeftAlone) {
    std::filesystem::permissions(_dir.Path(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    std::filesystem::create_directory(_dir.File("readonly"));
    const std::string path = _dir.File("readonly/prefs.db");
    const std::string garbage = test::NoiseBytes(6000, 31);
    test::WriteFile(path, garbage);
    // Others may read and enter this folder but not write to it. Renaming needs write permission
    // on the folder, so the file can be examined but not moved.
    std::filesystem::permissions(_dir.File("readonly"), std::filesystem::perms::owner_all |
                                                            std::filesystem::perms::others_read |
                                                            std::filesystem::perms::others_exec);
    const int code = RunUnprivileged([&] {
        LogCapture capture;
        SqlitePrefsBackend store(path);
        if (!store.Load().empty()) return 1;
        // The message gives both causes, what is wrong with the file and why it stayed in place,
        // so neither hides the other.
        if (capture.Texts(LogLevel::Error) !=
            std::vector<std::string>{"Preferences store " + path +
                                     " could not be opened: file is not a database, and it could not be set "
                                     "aside: could not rename it: Permission denied"})
            return 2;
        // Even an empty set of changes must fail, because no store is open; the failure logs the
        // second line counted below.
        if (store.Save(PrefsChanges{})) return 3;
        return capture.Lines().size() == 2 ? 0 : 4;
    });
    if (code == 77) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(test::ReadFile(path) == garbage);
    // The bad file must be the only entry: no aside copy, no replacement and no side files.
    std::vector<std::string> expected{"prefs.db"};
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_dir.File("readonly")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, expected);
}

TEST_F(PrefsProcessTest, AnIoErrorDuringSaveKeepsThePreviousSaveAndTheNextSaveWritesTheValues) {
    UseStore();
    PlayerPrefs::SetString("small", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    // 1 << 20 is 1,048,576 bytes, four times the limit of 262,144 set below, so this value cannot
    // be written under it.
    const std::string big = test::NoiseBytes(1 << 20, 41);
    PlayerPrefs::SetString("game_state_save", big);
    // A small change goes into the same save as the big one, to show that the two succeed or fail
    // together.
    PlayerPrefs::SetString("small", "y");
    {
        FileSizeLimit limit(256 * 1024);
        LogCapture capture;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(
            capture.HasContaining(LogLevel::Error, "Preferences could not be saved to " + _path + ": "));
    }
    EXPECT_TRUE(PlayerPrefs::GetString("game_state_save") == big);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    // "small" is still "x": its new value would have fitted, but it was undone with the failed
    // save.
    EXPECT_EQ(Reopened(), (PrefsMap{{"small", std::string("x")}}));

    EXPECT_TRUE(PlayerPrefs::Save());
    PrefsMap after = Reopened();
    // The size is checked before the lookups below, because operator[] would add a missing key to
    // the map.
    EXPECT_EQ(after.size(), 2u);
    EXPECT_TRUE(after["game_state_save"] == PrefsValue(big));
    EXPECT_EQ(after["small"], PrefsValue(std::string("y")));
}
