#include "engine/prefs/SqlitePrefsBackend.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsAside.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// "SBPF" in the header's application id tells our store apart from any other SQLite file.
constexpr int kApplicationId = 0x53425046;
constexpr int kSchemaVersion = 1;
// How long a save waits for another process holding the store before it gives up.
constexpr int kBusyTimeoutMs = 200;

enum class Outcome { Ok, BadFile, Failed };

struct Status {
    Outcome Result = Outcome::Ok;
    std::string Reason;
    bool Ok() const { return Result == Outcome::Ok; }
};

// Only a file that SQLite itself calls damaged or foreign is set aside; locks, permissions and I/O
// errors say nothing about the file and leave it where it is.
Status Fail(sqlite3* db, int rc) {
    int primary = rc & 0xff;
    Outcome result =
        primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Outcome::BadFile : Outcome::Failed;
    return {result, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

class Statement {
public:
    Statement() = default;
    ~Statement() { Reset(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* db, const char* sql) {
        Reset();
        return sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
    }
    void Reset() {
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
    }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
};

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs a query and gathers one column of every row as text.
int QueryColumn(sqlite3* db, const char* sql, int column, std::vector<std::string>& out) {
    Statement stmt;
    int rc = stmt.Prepare(db, sql);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt.Get())) == SQLITE_ROW) {
        out.push_back(ColumnText(stmt.Get(), column));
        rc = SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string QueryOne(sqlite3* db, const char* sql, int& rc) {
    std::vector<std::string> rows;
    rc = QueryColumn(db, sql, 0, rows);
    return rows.empty() ? std::string() : rows[0];
}

// Decides whether the file is a sound store of ours; `fresh` when it is an empty database to set up.
Status Inspect(sqlite3* db, bool& fresh) {
    std::vector<std::string> check, tables, columns;
    int rc = QueryColumn(db, "PRAGMA quick_check", 0, check);
    if (rc != SQLITE_OK) return Fail(db, rc);
    if (check.size() != 1 || check[0] != "ok")
        return {Outcome::BadFile, "integrity check failed: " + (check.empty() ? "no result" : check[0])};
    const std::string appId = QueryOne(db, "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) return Fail(db, rc);
    const std::string version = QueryOne(db, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) return Fail(db, rc);
    rc = QueryColumn(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", 0,
                     tables);
    if (rc != SQLITE_OK) return Fail(db, rc);

    fresh = tables.empty() && appId == "0" && version == "0";
    if (fresh) return {};
    if (appId != std::to_string(kApplicationId)) return {Outcome::BadFile, "not a preferences store"};
    if (version != std::to_string(kSchemaVersion))
        return {Outcome::BadFile, "unknown store version " + version};
    rc = QueryColumn(db, "PRAGMA table_info(prefs)", 1, columns);
    if (rc != SQLITE_OK) return Fail(db, rc);
    if (tables != std::vector<std::string>{"prefs"} ||
        columns != std::vector<std::string>{"key", "type", "value"})
        return {Outcome::BadFile, "unexpected tables or columns"};
    return {};
}

const char* TypeName(PrefsType type) {
    switch (type) {
        case PrefsType::String:
            return "string";
        case PrefsType::Int:
            return "int";
        case PrefsType::Float:
            return "float";
    }
    return "string";
}

// One row as the store holds it; false for a row no save of ours could have written, which is then
// given as the text of what it holds (a blob's bytes, a number's digits): hiding it would let the
// next save of that key replace it unseen, while as text the game can still read it or keep it.
bool ReadRow(sqlite3_stmt* stmt, PrefsValue& value) {
    const std::string type = ColumnText(stmt, 1);
    const int storage = sqlite3_column_type(stmt, 2);
    if (type == "string" && storage == SQLITE_TEXT) {
        value = ColumnText(stmt, 2);
        return true;
    }
    if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            value = static_cast<int32_t>(v);
            return true;
        }
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        value = static_cast<float>(sqlite3_column_double(stmt, 2));
        return true;
    } else if (type == "float" && storage == SQLITE_NULL) {
        value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores a NaN as NULL
        return true;
    }
    value = ColumnText(stmt, 2);
    return false;
}

int BindValue(sqlite3_stmt* stmt, const PrefsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(stmt, 3, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* number = std::get_if<int32_t>(&value)) return sqlite3_bind_int(stmt, 3, *number);
    return sqlite3_bind_double(stmt, 3, static_cast<double>(std::get<float>(value)));
}

}  // namespace

struct SqlitePrefsBackend::Impl {
    sqlite3* Db = nullptr;
    Statement Upsert;
    Statement Delete;
    // Set when the folder is left where making a new store would be unsafe; every call fails then.
    std::string Broken;

    ~Impl() { Close(); }

    void Close() {
        Upsert.Reset();
        Delete.Reset();
        sqlite3_close(Db);
        Db = nullptr;
    }

    Status TryOpen(const std::string& path) {
        int rc = sqlite3_open_v2(path.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Status status = rc == SQLITE_OK ? Configure() : Fail(Db, rc);
        if (!status.Ok()) Close();
        return status;
    }

    Status Configure() {
        sqlite3_extended_result_codes(Db, 1);
        sqlite3_busy_timeout(Db, kBusyTimeoutMs);
        // Until the file is known to be ours, closing must not checkpoint a -wal into it nor delete
        // the side files: a bad store is set aside exactly as it was found.
        sqlite3_db_config(Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        bool fresh = false;
        Status status = Inspect(Db, fresh);
        if (!status.Ok()) return status;
        // WAL keeps readers off the writer's way and commits with one append. FULL syncs the WAL on
        // every commit, so a save that returned true survives a power cut, not only a crash (NORMAL
        // in WAL mode keeps the store whole but may lose the last saves). Where WAL cannot work (no
        // shared memory) SQLite keeps its rollback journal, which is just as atomic.
        int rc = SQLITE_OK;
        QueryOne(Db, "PRAGMA journal_mode=WAL", rc);
        if (rc == SQLITE_OK) rc = Exec(Db, "PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK && fresh) {
            rc = Exec(Db,
                      "BEGIN IMMEDIATE;"
                      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
                      " type TEXT NOT NULL CHECK (type IN ('string', 'int', 'float')), value);"
                      "PRAGMA application_id=1396854854; PRAGMA user_version=1; COMMIT;");
            static_assert(kApplicationId == 1396854854 && kSchemaVersion == 1, "keep the SQL above in step");
            if (rc != SQLITE_OK && !sqlite3_get_autocommit(Db)) {
                Status failed = Fail(Db, rc);
                Exec(Db, "ROLLBACK");
                return failed;
            }
        }
        if (rc == SQLITE_OK)
            rc = Upsert.Prepare(
                Db,
                "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        if (rc == SQLITE_OK) rc = Delete.Prepare(Db, "DELETE FROM prefs WHERE key = ?1");
        if (rc != SQLITE_OK) return Fail(Db, rc);
        sqlite3_db_config(Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {};
    }

    // Opens the store if needed, setting a bad file aside for a new one; false with `reason` if not.
    bool EnsureOpen(const std::string& path, std::string& reason) {
        if (Db) return true;
        if (!Broken.empty()) {
            reason = Broken;
            return false;
        }
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec) {
                reason = "cannot make the folder " + folder.string() + ": " + ec.message();
                return false;
            }
        }
        Status status = TryOpen(path);
        if (status.Result == Outcome::BadFile) status = SetAsideAndReopen(path, status.Reason);
        reason = status.Reason;
        return status.Ok();
    }

    // The file is closed and bad: move it (and its side files) aside, then start a new store.
    Status SetAsideAndReopen(const std::string& path, const std::string& why) {
        std::string error;
        const std::string aside = MoveStoreAside(path, error);
        if (aside.empty()) {
            Broken = why + ", and it could not be set aside: " + error;
            return {Outcome::Failed, Broken};
        }
        Log::Error("Preferences store {} is not usable ({}); kept it as {} and started an empty store", path,
                   why, aside);
        return TryOpen(path);
    }

    Status ReadAll(PrefsMap& out, int& mistyped) {
        Statement select;
        int rc = select.Prepare(Db, "SELECT key, type, value FROM prefs");
        while (rc == SQLITE_OK && (rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
            rc = SQLITE_OK;
            PrefsValue value;
            if (!ReadRow(select.Get(), value)) ++mistyped;
            out.insert_or_assign(ColumnText(select.Get(), 0), std::move(value));
        }
        return rc == SQLITE_DONE ? Status{} : Fail(Db, rc);
    }

    Status Write(const PrefsChanges& changes) {
        int rc = Exec(Db, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return Fail(Db, rc);
        if (changes.ClearAll) rc = Exec(Db, "DELETE FROM prefs");
        for (size_t i = 0; rc == SQLITE_OK && i < changes.Entries.size(); ++i) {
            const PrefsChange& change = changes.Entries[i];
            sqlite3_stmt* stmt = change.Value ? Upsert.Get() : Delete.Get();
            rc = sqlite3_bind_text64(stmt, 1, change.Key->data(), change.Key->size(), SQLITE_STATIC,
                                     SQLITE_UTF8);
            if (rc == SQLITE_OK && change.Value)
                rc = sqlite3_bind_text(stmt, 2, TypeName(TypeOf(*change.Value)), -1, SQLITE_STATIC);
            if (rc == SQLITE_OK && change.Value) rc = BindValue(stmt, *change.Value);
            if (rc == SQLITE_OK) rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(Db);
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
        if (rc == SQLITE_OK) rc = Exec(Db, "COMMIT");
        if (rc == SQLITE_OK) return {};
        Status failed = Fail(Db, rc);
        // A failed COMMIT may already have rolled back; otherwise undo what this save wrote.
        if (!sqlite3_get_autocommit(Db)) Exec(Db, "ROLLBACK");
        return failed;
    }
};

SqlitePrefsBackend::SqlitePrefsBackend(std::string path)
    : _path(std::move(path)), _impl(std::make_unique<Impl>()) {}

SqlitePrefsBackend::~SqlitePrefsBackend() = default;

bool SqlitePrefsBackend::IsOpen() const {
    return _impl->Db != nullptr;
}

bool SqlitePrefsBackend::TryLoad(PrefsMap& out, std::string& problem) {
    out.clear();
    std::string reason;
    if (!_impl->EnsureOpen(_path, reason)) {
        problem = "Preferences store " + _path + " could not be opened: " + reason;
        return false;
    }
    int mistyped = 0;
    Status status = _impl->ReadAll(out, mistyped);
    if (status.Result == Outcome::BadFile) {
        // Damage the quick check did not reach: same treatment as a bad file found on opening.
        _impl->Close();
        out.clear();
        mistyped = 0;
        status = _impl->SetAsideAndReopen(_path, status.Reason);
        if (status.Ok()) status = _impl->ReadAll(out, mistyped);
    }
    if (!status.Ok()) {
        // Locked or unreadable: the file stays as it is, and the caller learns that its entries
        // are unknown rather than taking the empty map for an empty store.
        out.clear();
        problem = "Preferences store " + _path + " could not be read: " + status.Reason;
        return false;
    }
    if (mistyped > 0)
        Log::Warning("Preferences store {}: {} entries do not hold the type they name; they read as text",
                     _path, mistyped);
    return true;
}

bool SqlitePrefsBackend::Save(const PrefsChanges& changes) {
    std::string reason;
    if (!_impl->EnsureOpen(_path, reason)) {
        Log::Error("Preferences could not be saved to {}: {}", _path, reason);
        return false;
    }
    Status status = _impl->Write(changes);
    if (status.Ok()) return true;
    if (status.Result == Outcome::BadFile) _impl->Close();
    Log::Error("Preferences could not be saved to {}: {}", _path, status.Reason);
    return false;
}

}  // namespace engine
