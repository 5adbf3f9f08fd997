#include "game/characters/forcezones/ForceZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

#include <algorithm>

namespace game {

glm::vec3 ForceZone::Direction() const {
    const engine::Transform* dummy = _directionDummy.Get();
    // A turned transform's axis is only nearly unit length; the push is exactly the zone's force.
    return engine::Vec3::Normalized((dummy ? dummy : GetTransform())->Up());
}

glm::vec3 ForceZone::PushOn(const Forceable& forceable) const {
    return Direction() * _force * forceable._forceMultiplier;
}

int ForceZone::PushCount(const Forceable& forceable) const {
    for (const auto& [pushed, count] : _pushed)
        if (pushed.Get() == &forceable) return count;
    return 0;
}

void ForceZone::OnTriggerEnter(engine::Collider* other) {
    // A switched-off zone has given back its pushes and takes no new ones.
    if (!other || !Enabled()) return;
    Forceable* forceable = other->GetGameObject()->GetComponent<Forceable>();
    if (!forceable) return;
    forceable->ExternalForce += PushOn(*forceable);
    forceable->ForcesCount += 1;
    const engine::ObjRef<Forceable> ref(forceable);
    auto found =
        std::find_if(_pushed.begin(), _pushed.end(), [&](const auto& entry) { return entry.first == ref; });
    if (found == _pushed.end())
        _pushed.emplace_back(ref, 1);
    else
        found->second += 1;
}

void ForceZone::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    Forceable* forceable = other->GetGameObject()->GetComponent<Forceable>();
    if (!forceable) return;
    // Only an entry this zone still pushes is taken back: a push already given back on a switch-off
    // must not be taken twice.
    const engine::ObjRef<Forceable> ref(forceable);
    auto found =
        std::find_if(_pushed.begin(), _pushed.end(), [&](const auto& entry) { return entry.first == ref; });
    if (found == _pushed.end()) return;
    if (--found->second == 0) _pushed.erase(found);
    Exit(*forceable);
}

void ForceZone::Exit(Forceable& forceable) {
    const int before = forceable.ForcesCount;
    forceable.ForcesCount = std::max(before - 1, 0);
    // The last exit leaves exactly no push, whatever rounding the sums gathered.
    if (before <= 1)
        forceable.ExternalForce = glm::vec3(0.0f);
    else
        forceable.ExternalForce -= PushOn(forceable);
}

void ForceZone::ReleaseAll() {
    auto pushed = std::move(_pushed);
    _pushed.clear();
    for (const auto& [ref, count] : pushed)
        if (Forceable* forceable = ref.Get())
            for (int i = 0; i < count; ++i) Exit(*forceable);
}

void ForceZone::OnDisable() {
    ReleaseAll();
}

void ForceZone::OnDestroy() {
    ReleaseAll();
}

}  // namespace game
