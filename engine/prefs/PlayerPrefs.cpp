#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPrefsBackend.h"

#include <set>
#include <stdexcept>

namespace engine {
namespace {

struct PrefsState {
    std::unique_ptr<IPrefsBackend> Backend = std::make_unique<MemoryPrefsBackend>();
    PrefsMap Values;
    // Keys set or deleted since the last successful save; DeleteAll clears the store first.
    std::set<std::string, std::less<>> Dirty;
    bool ClearAll = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

template <class T>
const T* Find(std::string_view key) {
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

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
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

void PlayerPrefs::UseBackend(std::unique_ptr<IPrefsBackend> backend) {
    if (!backend) throw std::invalid_argument("PlayerPrefs::UseBackend: backend is null");
    PrefsState& s = State();
    s.Backend = std::move(backend);
    s.Values = s.Backend->Load();
    s.Dirty.clear();
    s.ClearAll = false;
}

void PlayerPrefs::Reset() {
    State() = PrefsState{};
}

}  // namespace engine
