#pragma once
/// The only writer of the game state: on a scene load, focus loss, pause and quit it saves, at
/// most once per 10 s of unscaled time, except that quitting always saves.
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"

#include <cstdint>

namespace game {

class AutoSaveController : public engine::Component {
public:
    static constexpr const char* ObjectName = "~AutoSaveController";
    static constexpr float MinTimeBetweenSaves = 10.0f;

    /// Unscaled seconds since the last auto-save (0 when the process starts).
    static float CurrentTimeBetweenSaves() { return _currentTimeBetweenSaves; }
    /// The live controller, or none.
    static AutoSaveController* Instance() { return _instance.Get(); }
    /// Makes "~AutoSaveController" (kept across loads) when no controller exists; the one found
    /// or made.
    static AutoSaveController* CreateIfMissing();
    /// The try step: when at least MinTimeBetweenSaves passed since the last save (or `force`), the
    /// running map's scene step, then the game state is written and the clock restarts. True when
    /// the game state was written.
    static bool TryAutoSave(bool force = false);
    /// Back to a new process's state (tests).
    static void ResetStatics();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool IsActing() const { return _instance.Get() == this; }

    static inline float _currentTimeBetweenSaves = 0.0f;
    static inline engine::ObjRef<AutoSaveController> _instance;
    uint64_t _sceneLoadedToken = 0;
};

}  // namespace game
