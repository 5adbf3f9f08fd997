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

    /// Typed getters give the default when the key is missing or holds another type (an int is not
    /// read as a float, nor a number as a string): a wrong-typed read is treated like a missing key.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    /// Setters replace any earlier value of the key, whatever its type.
    static void SetString(std::string_view key, std::string value);
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);

    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes every change since the last successful save as one atomic step. On failure (one error
    /// line from the backend) returns false; the values stay in memory and the next Save retries them.
    static bool Save();
    /// True while some set or delete has not reached the backend.
    static bool HasUnsavedChanges();

    /// Switches to this backend and loads its entries, dropping values not saved to the old one.
    /// Until a backend is given, a fresh in-memory one is used (nothing outlives the process).
    static void UseBackend(std::unique_ptr<IPrefsBackend> backend);
    /// Back to a new process's state: empty, in-memory backend, nothing unsaved (for tests).
    static void Reset();

private:
    static void Set(std::string_view key, PrefsValue value);
};

}  // namespace engine
