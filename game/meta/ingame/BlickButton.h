#pragma once
/// A shine swept across a button: the raw image's texture rectangle slides from startPosX to
/// endPosX on scaled time, then waits delayBlick seconds before the next sweep.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"

namespace game {

class BlickButton : public engine::Component {
public:
    engine::ObjRef<engine::RawImage> animatedBlick;
    float speedBlick = 3.0f;  ///< texture widths per second
    float delayBlick = 1.0f;  ///< seconds of scaled time between sweeps
    float startPosX = 1.0f;
    float endPosX = -1.0f;
    bool IsCanShowBlick = true;

    template <class V>
    void Visit(V& v) {
        v("animatedBlick", animatedBlick);
        v("speedBlick", speedBlick);
        v("delayBlick", delayBlick);
        v("startPosX", startPosX);
        v("endPosX", endPosX);
        v("IsCanShowBlick", IsCanShowBlick);
    }

    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Pause();
    void StartPause();

    engine::RoutineHandle _pause;
    /// A pause began and has not ended: hiding the object stops its routine, so showing it again
    /// must start the pause anew or the shine would never come back.
    bool _isPausing = false;
};

}  // namespace game
