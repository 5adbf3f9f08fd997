#pragma once
/// The spider creature under a unit's view: its attack reaches the target with a tentacle and
/// comes back. (The legs, and the tentacle's drawing, live with the creature's own work; the
/// attack's timing and callbacks are here.)
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <functional>

namespace game {

class Spider : public engine::Component {
public:
    /// Seconds the tentacle takes to reach the target, and to come back.
    static constexpr float kReachTime = 0.15f;
    static constexpr float kReturnTime = 0.25f;

    /// Starts the attack routine: `onDamage` when the tentacle reaches the target, `onEnd` when it
    /// is back. A target gone on the way is struck where it was last seen.
    void Attack(engine::Transform* target, std::function<void()> onDamage, std::function<void()> onEnd);
    bool IsAttack() const { return isAttack; }
    /// Where the tentacle's tip is.
    glm::vec3 TentacleTip() const { return _tip; }

    template <class V>
    void Visit(V&) {}

private:
    engine::Routine AttackRoutine(engine::ObjRef<engine::Transform> target, std::function<void()> onDamage,
                                  std::function<void()> onEnd);
    glm::vec3 TentacleStart() const;

    bool isAttack = false;
    glm::vec3 _tip{0.0f};
};

}  // namespace game
