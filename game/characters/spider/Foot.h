#pragma once
/// One of the spider's legs: its tip stands at LastBonePos (world space). A planted foot is kept
/// on the ground under that point every frame; a free one wriggles about where it was.
#include "engine/core/Routine.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/spider/Tentacle.h"

namespace game {

class Foot : public Tentacle {
public:
    glm::vec3 LastBonePos{0.0f};
    bool InGround = false;

    /// A planted foot is put on the ground under its point; then the leg is bent towards it.
    void OnUpdate();
    /// The ground under `point` (a ray from 10 above it, 20 long, any layer, no triggers, over
    /// the colliders under the ignored root); 5 below the point when there is none.
    glm::vec3 GetGroundPosition(glm::vec3 point) const;
    /// Starts the endless wriggle about where the tip is now.
    void StartFreeMove();
    /// Stops every routine running on the foot (the wriggle).
    void StopFreeMove();
    /// The ground probe passes over the colliders of this object and everything below it (the
    /// spider's own unit).
    void SetIgnoredRoot(engine::Transform* root) { _ignoredRoot = engine::ObjRef<engine::Transform>(root); }

    template <class V>
    void Visit(V& v) {
        Tentacle::Visit(v);
        v("LastBonePos", LastBonePos);
        v("InGround", InGround);
    }

private:
    engine::Routine Wriggle();

    engine::ObjRef<engine::Transform> _ignoredRoot;
};

}  // namespace game
