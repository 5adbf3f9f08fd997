#pragma once
/// The preferences store on disk: one SQLite file with one key/value table, written one transaction
/// per save. A file that is not a sound store is kept aside under a new name, never deleted.
#include "engine/prefs/IPrefsBackend.h"

#include <memory>
#include <string>

namespace engine {

class SqlitePrefsBackend final : public IPrefsBackend {
public:
    /// Nothing is opened until the first Load or Save; the folder is made then if missing.
    explicit SqlitePrefsBackend(std::string path);
    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    /// Opens (or creates) the store and reads it. A bad file is renamed to
    /// "<path>.corrupt-YYYYMMDD-HHMMSS[-n]" (with its -wal/-shm/-journal files) and an empty store
    /// replaces it; an unusable folder, a locked store or an I/O error fails and leaves the file
    /// alone (a locked store is never taken for a bad one). A row whose value is not of the type it
    /// names reads as the text of its value, with one warning for all such rows.
    bool TryLoad(PrefsMap& out, std::string& problem) override;
    /// One transaction writing only the given changes; durable once it returns true. A locked store
    /// or an I/O error: one error line, false, and the file holds the previous save.
    bool Save(const PrefsChanges& changes) override;

    const std::string& Path() const { return _path; }
    /// True while a connection to a sound store is open.
    bool IsOpen() const;

private:
    struct Impl;
    std::string _path;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
