#pragma once
/// On a trigger volume: pushes every Forceable whose collider enters it along its direction, and
/// stops when that collider leaves. The engine raises no exit for a volume that is switched off or
/// destroyed, so the zone then takes back every push it still gives, as those exits would.
#include "engine/reflect/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/forcezones/Forceable.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

class ForceZone : public engine::Component {
public:
    float _force = 10.0f;
    /// The push points along its up axis; along the zone's own when unset.
    engine::ObjRef<engine::Transform> _directionDummy;
    /// Only for drawing the direction while editing content.
    float _debugLenght = 10.0f;
    engine::Color _debugColor{1.0f, 0.0f, 0.0f, 1.0f};

    /// The unit direction of the push now.
    glm::vec3 Direction() const;
    /// The push this zone gives a body: direction × force × the body's multiplier.
    glm::vec3 PushOn(const Forceable& forceable) const;
    /// How many entries of that body this zone is pushing now.
    int PushCount(const Forceable& forceable) const;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V>
    void Visit(V& v) {
        v("_force", _force);
        v("_directionDummy", _directionDummy);
        v("_debugLenght", _debugLenght);
        v("_debugColor", _debugColor);
    }

private:
    void Exit(Forceable& forceable);
    /// Takes off every push still given, as the exits would.
    void ReleaseAll();

    struct Pushed {
        engine::ObjRef<Forceable> Body;
        int Count = 0;  ///< entries of its colliders
        int Epoch = 0;  ///< the body's push epoch at the entries: an older one was let go already
    };
    /// The entry of a body this zone still pushes, or null.
    Pushed* Find(const Forceable& forceable);

    std::vector<Pushed> _pushed;
};

}  // namespace game
