#pragma once
/// The hide-and-seek round as a state machine: role choice, room loading, countdown, round clock,
/// win or loss with the saved result, and the reload for the next round.
#include "engine/core/Routine.h"
#include "engine/ecs/Ecs.h"
#include "game/world/hideandseek/HideAndSeekData.h"

#include <memory>
#include <string>

namespace game {

class UI_HS_Ingame;

class HideAndSeek_ScenarioSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// Stage None; the shared data must be a HideAndSeekSharedData.
    void Init(engine::EcsSystems& systems) override;
    /// The six stage steps, in order; a stage set by one is seen by the later ones.
    void Run(engine::EcsSystems& systems) override;

    /// The selection screen's role buttons: only while waiting for the choice, loads the room.
    void SelectRole(GameType gameType);

private:
    void EnterSelection();
    void FollowSelection();
    void SetUpRound();
    void Countdown();
    void PlayRound();
    void EndRound();

    void SpawnCharacters(std::vector<engine::Transform*> points);
    void Win();
    void Lose();
    void ShowEndScreen();
    void Continue();
    bool WinTest() const;
    int NewTimer(float seconds);

    /// One error line naming chapter, room and the gap; the room scene goes and the selection
    /// opens again.
    void AbandonRoom(const std::string& gap);
    engine::Routine LoadRoom(std::weak_ptr<engine::EcsWorld> world);
    UI_HS_Ingame* Ingame() const;

    std::shared_ptr<engine::EcsWorld> _world;
    HideAndSeekSharedData* _shared = nullptr;
    HideAndSeekSceneData* _sceneData = nullptr;

    engine::EcsFilter* _lockedPlayers = nullptr;
    engine::EcsFilter* _showLoseDone = nullptr;
    engine::EcsFilter* _startTimers = nullptr;
    engine::EcsFilter* _aiUnits = nullptr;
    engine::EcsFilter* _interactionObjects = nullptr;
    engine::EcsFilter* _survivors = nullptr;
    engine::EcsFilter* _gameTimers = nullptr;
    engine::EcsFilter* _players = nullptr;
    engine::EcsFilter* _controlledByPlayer = nullptr;
    engine::EcsFilter* _roomExits = nullptr;
};

}  // namespace game
