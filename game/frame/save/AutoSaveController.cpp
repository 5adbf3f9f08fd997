#include "game/frame/save/AutoSaveController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/save/SaveManager.h"
#include "game/world/scenesave/SceneSaveManager.h"

namespace game {

AutoSaveController* AutoSaveController::CreateIfMissing() {
    if (AutoSaveController* existing = engine::Object::FindObjectOfType<AutoSaveController>(true))
        return existing;
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(object);
    return object->AddComponent<AutoSaveController>();
}

bool AutoSaveController::TryAutoSave(bool force) {
    if (!force && _currentTimeBetweenSaves < MinTimeBetweenSaves) return false;
    SceneSaveManager::TrySaveScene();
    // A failed write keeps the clock running, so the next occasion tries again.
    if (!SaveManager::SaveGameState()) return false;
    _currentTimeBetweenSaves = 0.0f;
    return true;
}

void AutoSaveController::ResetStatics() {
    _currentTimeBetweenSaves = 0.0f;
    _instance.Reset();
}

void AutoSaveController::Awake() {
    // A second controller would run the shared clock twice and save twice per occasion.
    if (AutoSaveController* other = _instance.Get(); other && other != this) {
        engine::Log::Warning("AutoSaveController: one already runs (on {}); the one on {} stays idle",
                             other->Name(), Name());
        return;
    }
    _instance = engine::ObjRef<AutoSaveController>(this);
    engine::Object::DontDestroyOnLoad(this);
    _sceneLoadedToken =
        engine::SceneManager::SceneLoaded.Add([](engine::Scene*, engine::LoadSceneMode) { TryAutoSave(); });
}

void AutoSaveController::Update() {
    if (IsActing()) _currentTimeBetweenSaves += engine::Time::UnscaledDeltaTime();
}

void AutoSaveController::OnDestroy() {
    if (_sceneLoadedToken != 0) engine::SceneManager::SceneLoaded.Remove(_sceneLoadedToken);
    _sceneLoadedToken = 0;
    if (IsActing()) _instance.Reset();
}

void AutoSaveController::OnApplicationFocus(bool hasFocus) {
    if (IsActing() && !hasFocus) TryAutoSave();
}

void AutoSaveController::OnApplicationPause(bool paused) {
    if (IsActing() && paused) TryAutoSave();
}

void AutoSaveController::OnApplicationQuit() {
    // Whatever changed since the last save would be lost: quitting saves regardless of the clock.
    if (IsActing()) TryAutoSave(true);
}

}  // namespace game
