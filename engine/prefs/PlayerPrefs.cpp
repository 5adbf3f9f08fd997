#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"

#include <set>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

struct PrefsState {
    std::unique_ptr<IPrefsBackend> Backend = std::make_unique<MemoryPrefsBackend>();
    PrefsMap Values;
    // Keys set or deleted since the last successful save; DeleteAll clears the store first.
    std::set<std::string, std::less<>> Dirty;
    bool ClearAll = false;
    // False while the backend's entries are unknown (its load failed): until a retry reads them,
    // nothing may be written, or a value set meanwhile would replace one the store already holds.
    bool StoreRead = true;
    std::string StoreProblem;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

template <class T>
const T* FindAs(std::string_view key) {
    const PrefsMap& values = State().Values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void MarkDirty(std::string_view key) {
    auto& dirty = State().Dirty;
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) {
    return State().Values.find(key) != State().Values.end();
}

const PrefsValue* PlayerPrefs::Find(std::string_view key) {
    const PrefsMap& values = State().Values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = FindAs<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t* value = FindAs<int32_t>(key);
    return value ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = FindAs<float>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}
void PlayerPrefs::ExchangeString(std::string_view key, std::string& value) {
    PrefsMap& values = State().Values;
    auto it = values.find(key);
    std::string* held = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (!held) {
        Set(key, std::exchange(value, std::string()));
        return;
    }
    if (*held == value) return;
    held->swap(value);
    MarkDirty(key);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PlayerPrefs::SetValue(std::string_view key, PrefsValue value) {
    Set(key, std::move(value));
}

void PlayerPrefs::Set(std::string_view key, PrefsValue value) {
    PrefsMap& values = State().Values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        // Writing back the value already held changes nothing that a save would need to write.
        if (it->second == value) return;
        it->second = std::move(value);
    }
    MarkDirty(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsMap& values = State().Values;
    if (auto it = values.find(key); it != values.end()) values.erase(it);
    // Marked even when absent from memory: the store may hold it if its load failed.
    MarkDirty(key);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    s.Values.clear();
    s.Dirty.clear();
    s.ClearAll = true;
}

bool PlayerPrefs::Save() {
    PrefsState& s = State();
    if (!s.ClearAll && s.Dirty.empty()) return true;
    if (!RetryStoreRead()) {
        Log::Error("Preferences not saved: the store has not been read yet ({}); the changes stay in memory",
                   s.StoreProblem);
        return false;
    }
    PrefsChanges changes;
    changes.ClearAll = s.ClearAll;
    changes.Entries.reserve(s.Dirty.size());
    for (const std::string& key : s.Dirty) {
        auto it = s.Values.find(key);
        changes.Entries.push_back({&key, it == s.Values.end() ? nullptr : &it->second});
    }
    if (!s.Backend->Save(changes)) return false;
    s.Dirty.clear();
    s.ClearAll = false;
    return true;
}

bool PlayerPrefs::HasUnsavedChanges() {
    return State().ClearAll || !State().Dirty.empty();
}

bool PlayerPrefs::IsStoreRead() {
    return State().StoreRead;
}

bool PlayerPrefs::RetryStoreRead() {
    PrefsState& s = State();
    if (s.StoreRead) return true;
    PrefsMap stored;
    if (!s.Backend->TryLoad(stored, s.StoreProblem)) return false;
    s.StoreRead = true;
    s.StoreProblem.clear();
    // What the store holds was there first: a value set while it could not be read gives way to
    // the stored one of the same key, and only keys the store lacks keep their pending change. A
    // DeleteAll made meanwhile still empties the store, as asked.
    if (!s.ClearAll) {
        for (auto& [key, value] : stored) {
            if (auto it = s.Dirty.find(key); it != s.Dirty.end()) s.Dirty.erase(it);
            s.Values.insert_or_assign(key, std::move(value));
        }
    }
    Log::Info("Preferences store read at last; it keeps every value it holds over ones set since start-up");
    return true;
}

void PlayerPrefs::UseBackend(std::unique_ptr<IPrefsBackend> backend) {
    if (!backend) throw std::invalid_argument("PlayerPrefs::UseBackend: backend is null");
    PrefsState& s = State();
    s.Backend = std::move(backend);
    s.Values.clear();
    s.Dirty.clear();
    s.ClearAll = false;
    s.StoreProblem.clear();
    s.StoreRead = s.Backend->TryLoad(s.Values, s.StoreProblem);
    if (!s.StoreRead)
        Log::Error("{}; the game goes on in memory and writes nothing to the store until it can be read",
                   s.StoreProblem);
}

void PlayerPrefs::Reset() {
    State() = PrefsState{};
}

}  // namespace engine
