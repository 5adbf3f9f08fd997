#pragma once
/// Settings of one scale tween (screens' pop-in and pulse effects), custom or from the named
/// table of the game settings.
#include "engine/content/AnimationCurve.h"
#include "game/frame/conditions/EnumValue.h"

#include <glm/vec3.hpp>

#include <string>

namespace game {

struct ScaleUpData {
    glm::vec3 To{0.0f};  ///< target local scale
    engine::AnimationCurve Curve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    float Time = 0.0f;  ///< seconds
    bool OnAwake = false;
    bool IsLoop = false;
    bool IsIgnoreTimeScale = false;

    template <class V>
    void Visit(V& v) {
        v("To", To);
        v("Curve", Curve);
        v("Time", Time);
        v("OnAwake", OnAwake);
        v("IsLoop", IsLoop);
        v("IsIgnoreTimeScale", IsIgnoreTimeScale);
    }
};

/// A named row of the settings' scale-up table.
struct ScaleUpObjectInfo {
    std::string Id;
    ScaleUpData Data;

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("Data", Data);
    }
};

}  // namespace game
