#pragma once
// Mode scene fixture: settings with a map entry for each mode scene, the game's systems
// registered, code-built scenes with each mode entry and its scene data, and stand-in systems
// that a test puts under a row's name.
#include "engine/scene/GameObject.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/world/modes/HideAndSeekGame.h"
#include "game/world/modes/KeltoGame.h"
#include "game/world/modes/SandboxGame.h"

#include <functional>
#include <memory>
#include <string>

namespace game::test {

inline constexpr const char* kSandboxScene = "SandboxMap";
inline constexpr const char* kHideAndSeekScene = "HideAndSeek";
inline constexpr const char* kKeltoScene = "Kelto";

// A run step that calls a function.
class StandInSystem final : public engine::IEcsRunSystem {
public:
    explicit StandInSystem(std::function<void(engine::EcsSystems&)> run) : _run(std::move(run)) {}
    void Run(engine::EcsSystems& systems) override { _run(systems); }

private:
    std::function<void(engine::EcsSystems&)> _run;
};

// Puts a stand-in under a row's name while alive, then puts back what was there (also a system
// that lands later).
class ScopedStandIn {
public:
    ScopedStandIn(std::string name, std::function<void(engine::EcsSystems&)> run) : _name(std::move(name)) {
        _previous = SystemRegistry::Replace(_name, [run = std::move(run)](engine::EcsSystems&) {
            return std::unique_ptr<engine::IEcsSystem>(std::make_unique<StandInSystem>(run));
        });
    }
    ~ScopedStandIn() { SystemRegistry::Replace(_name, std::move(_previous)); }
    ScopedStandIn(const ScopedStandIn&) = delete;
    ScopedStandIn& operator=(const ScopedStandIn&) = delete;

private:
    std::string _name;
    SystemRegistry::Factory _previous;
};

// Adds the entry with its scene data to a scene being built; the entry wakes with its data set.
template <class Game, class SceneData>
Game* AddModeEntry(engine::Scene& scene) {
    engine::GameObject* dataObject = engine::GameObject::Create("sceneData", &scene);
    SceneData* sceneData = dataObject->AddComponent<SceneData>();
    engine::GameObject* entry = engine::GameObject::Create("game", &scene);
    entry->SetActive(false);
    Game* game = entry->AddComponent<Game>();
    game->_sceneData = sceneData;
    entry->SetActive(true);
    return game;
}

class ModeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameSystems();
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"}})");
        Write("Maps.json", R"({"$type": "MapsConfig", "LobbySceneName": "Lobby", "Maps": [
            {"$type": "MapConfig", "SceneName": "SandboxMap", "Title": "Sandbox", "IsSandbox": true},
            {"$type": "MapConfig", "SceneName": "HideAndSeek", "Title": "Hide and seek"},
            {"$type": "MapConfig", "SceneName": "Kelto", "Title": "Kelto"}]})");
        Source->Add(kSandboxScene, [](engine::Scene& s) {
            SandboxGame* game = AddModeEntry<SandboxGame, SandboxSceneData>(s);
            engine::GameObject* spawn = engine::GameObject::Create("spawnPoint", &s);
            game->_sceneData->SpawnPlayerPoint = spawn->GetTransform();
        });
        Source->Add(kHideAndSeekScene,
                    [](engine::Scene& s) { AddModeEntry<HideAndSeekGame, HideAndSeekSceneData>(s); });
        Source->Add(kKeltoScene, [](engine::Scene& s) { AddModeEntry<Kelto_Game, Kelto_SceneData>(s); });
    }

    template <class Game>
    Game* Boot(const char* scene) {
        Loop->Boot(scene);
        return engine::Object::FindObjectOfType<Game>();
    }
};

}  // namespace game::test
