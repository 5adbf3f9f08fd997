/*
 * Brings the animator's flag and the handrail's texture into line with `forward`, which is read
 * anew each frame, so the direction may change while the escalator runs. The two halves are
 * independent: a missing animator or material stops only its own half, and the offset advances
 * either way.
 */
#include "game/world/props/EscalatorControl.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <string>

namespace game {

namespace {
constexpr const char* kScrolledTextures[] = {"_MainTex", "_BumpMap", "_SpecGlossMap"};
}

void escalator_control::Start() {
    // Any offset or animator that came from content is replaced here.
    vecOffset = glm::vec2(0.0f);
    elevatorAnim = engine::ObjRef<engine::Animator>(GetComponent<engine::Animator>());
}

void escalator_control::Update() {
    engine::Animator* animator = elevatorAnim.Get();
    engine::Material* material = handrailMat ? handrailMat->GetMaterial() : nullptr;
    if ((!animator || !material) && !_reportedMissing) {
        // Said once: the escalator still does the half it has the parts for.
        _reportedMissing = true;
        std::string missing = !animator && !material ? "handrail material and animator"
                              : !animator            ? "animator"
                                                     : "handrail material";
        engine::Log::Warning("escalator_control on '{}': no {}; that part stands still", Name(), missing);
    }

    if (animator) {
        // The flag is written only when it disagrees with `forward`.
        const bool reverse = animator->GetBool(ReverseParameter);
        if (forward && reverse) animator->SetBool(ReverseParameter, false);
        if (!forward && !reverse) animator->SetBool(ReverseParameter, true);
    }

    // At speed 0.25 a frame of 0.02 s gives a step of 0.005; running forward takes x from 0 to
    // -0.005, running backward to 0.005.
    const float step = engine::Time::DeltaTime() * speed;
    // fmod keeps the sign, so a backward run stays within -1..0 and a forward one within 0..1.
    vecOffset.x = std::fmod(forward ? vecOffset.x - step : vecOffset.x + step, 1.0f);

    if (material) {
        const glm::vec2 offset(vecOffset.x, vecOffset.y);
        // One offset for all the maps, so that bumps and gloss stay aligned with the colour.
        for (const char* texture : kScrolledTextures) material->SetTextureOffset(texture, offset);
    }
}

}  // namespace game
