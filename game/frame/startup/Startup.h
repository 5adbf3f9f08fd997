#pragma once
/// Start-up and the objects that live for the whole process: the loading manager, the boot
/// scene's script, the direct-open fallback, the app-wide world and the game stopper.
#include "engine/core/Routine.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <memory>

namespace game {

/// Created by the engine start-up hook; sets the frame rate and brings the save up to date.
class LoadingManager : public engine::Component {
public:
    static constexpr const char* ObjectName = "~LoadingManager";
    static LoadingManager* Instance() { return _instance.Get(); }
    /// True outside the content editor.
    static bool IsDevice();
    /// The start-up hook: makes "~LoadingManager", kept across loads.
    static void Initialization();
    static void StopGame();
    static void ResumeGame();

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    static inline engine::ObjRef<LoadingManager> _instance;
};

/// The boot scene's script: services first, then the app-wide world, then the lobby.
class LoadingScript : public engine::Component {
public:
    static inline bool IsLoadingFinished = false;
    static inline bool InitBeforeGDPRAlreadyComplete = false;
    static inline bool InitAfterGDPRAlreadyComplete = false;

    void Start() override;
    /// The ads service's initialisation callback.
    void Init();

private:
    engine::Routine Boot();
    engine::Routine AfterGDPR();
    void InitBeforeGDPR();
    void InitAfterGDPR();
    void Proceed();
};

/// Placed in every other scene so that a scene opened directly still gets the app-wide objects.
class ForceLoadingFromScene : public engine::Component {
public:
    void Awake() override;
};

/// The app-wide entity world (inventory and rewards) and the screen-resolution step.
class Global : public engine::Component {
public:
    static constexpr const char* ObjectName = "~Global";
    /// The app-wide object, created on first use.
    static Global* Instance();
    static bool Exists() { return _instance.Get() != nullptr; }
    /// Its world, built with its systems on first use.
    engine::EcsWorld& World();
    engine::EcsSystems* UpdateSystems() const { return _updateSystems.get(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::ObjRef<Global> _instance;
    std::shared_ptr<engine::EcsWorld> _world;
    std::unique_ptr<engine::EcsSystems> _updateSystems;
};

/// Stops game time while a popup screen is open.
class GameStopper : public engine::Component {
public:
    /// The scene has a screen manager and a popup is open in it.
    static bool CanStopGame();
    void Start() override;

private:
    static void Apply();
};

/// Resets the process-wide start-up flags (tests that boot more than once).
void ResetStartupState();

}  // namespace game
