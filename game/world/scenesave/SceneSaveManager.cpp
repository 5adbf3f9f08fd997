#include "game/world/scenesave/SceneSaveManager.h"

#include "engine/app/Application.h"

#include <algorithm>

namespace game {

void SceneSaveManager::AddSave(SceneSaveData save) {
    auto same = std::find_if(saves.begin(), saves.end(),
                             [&](const SceneSaveData& s) { return s.sceneName == save.sceneName; });
    if (same != saves.end()) saves.erase(same);
    saves.push_back(std::move(save));
}

bool SceneSaveManager::HasSave(std::string_view sceneName) const {
    return GetSave(sceneName) != nullptr;
}

const SceneSaveData* SceneSaveManager::GetSave(std::string_view sceneName) const {
    for (const SceneSaveData& save : saves)
        if (save.sceneName == sceneName) return &save;
    return nullptr;
}

void SceneSaveManager::RemoveOldSaves() {
    const std::string version = engine::Application::Version();
    std::erase_if(saves, [&](const SceneSaveData& s) { return s.gameVersion != version; });
}

bool SceneSaveManager::TrySaveScene() {
    if (_restorePending) return false;
    if (TakeSnapshot) TakeSnapshot();
    return true;
}

void SceneSaveManager::ResetStatics() {
    _restorePending = false;
    TakeSnapshot = nullptr;
}

}  // namespace game
