#pragma once
/// The game's key-value preferences (its whole save lives here). Reads and writes work on memory at
/// once; nothing reaches the backend before Save(). Main loop only: not thread-safe.
#include "engine/prefs/IPrefsBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    /// True when the key holds a value of any type.
    static bool HasKey(std::string_view key);
    /// The key's value whatever its type, or null; valid until the preferences next change.
    static const PrefsValue* Find(std::string_view key);

    /// Typed getters give the default when the key is missing or holds another type (an int is not
    /// read as a float, nor a number as a string): a wrong-typed read is treated like a missing key.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    /// Setters replace any earlier value of the key, whatever its type.
    static void SetString(std::string_view key, std::string value);
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    /// As SetString, taking the text from `value`, which receives in exchange the key's previous
    /// string (or an empty one): a caller that stores a large text again and again reuses the memory
    /// of the one it replaces. When the key already holds this text, nothing changes, `value` included.
    static void ExchangeString(std::string_view key, std::string& value);
    /// Sets a value of any type, e.g. one copied from another key with Find.
    static void SetValue(std::string_view key, PrefsValue value);

    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes every change since the last successful save as one atomic step. On failure (one error
    /// line) returns false; the values stay in memory and the next Save retries them. While the
    /// store has not been read it first retries reading it, and writes nothing if that fails.
    static bool Save();
    /// True while some set or delete has not reached the backend.
    static bool HasUnsavedChanges();

    /// Switches to this backend and loads its entries, dropping values not saved to the old one.
    /// Until a backend is given, a fresh in-memory one is used (nothing outlives the process).
    /// A store that cannot be read (locked, an I/O error) gives one error line and an empty,
    /// unread state: see IsStoreRead.
    static void UseBackend(std::unique_ptr<IPrefsBackend> backend);
    /// False after a load that failed, until a retry reads the store: the values in memory then say
    /// nothing about what the store holds.
    static bool IsStoreRead();
    /// Reads the store if it has not been read yet (one attempt, no log line when it fails). The
    /// stored entries replace values set meanwhile under the same keys. True once it has been read.
    static bool RetryStoreRead();
    /// Back to a new process's state: empty, in-memory backend, nothing unsaved (for tests).
    static void Reset();

private:
    static void Set(std::string_view key, PrefsValue value);
};

}  // namespace engine
