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

ForceZone::Pushed* ForceZone::Find(const Forceable& forceable) {
    for (Pushed& entry : _pushed)
        if (entry.Body.Get() == &forceable) return entry.Epoch == forceable.PushEpoch() ? &entry : nullptr;
    return nullptr;
}

int ForceZone::PushCount(const Forceable& forceable) const {
    for (const Pushed& entry : _pushed)
        if (entry.Body.Get() == &forceable && entry.Epoch == forceable.PushEpoch()) return entry.Count;
    return 0;
}

void ForceZone::OnTriggerEnter(engine::Collider* other) {
    // A switched-off zone has given back its pushes and takes no new ones.
    if (!other || !Enabled()) return;
    Forceable* forceable = other->GetGameObject()->GetComponent<Forceable>();
    if (!forceable) return;
    forceable->ExternalForce += PushOn(*forceable);
    forceable->ForcesCount += 1;
    if (Pushed* entry = Find(*forceable)) {
        entry->Count += 1;
        return;
    }
    std::erase_if(_pushed, [&](const Pushed& entry) { return entry.Body.Get() == forceable || !entry.Body; });
    _pushed.push_back({engine::ObjRef<Forceable>(forceable), 1, forceable->PushEpoch()});
}

void ForceZone::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    Forceable* forceable = other->GetGameObject()->GetComponent<Forceable>();
    if (!forceable) return;
    // Only an entry this zone still pushes is taken back: a push already given back (the zone or
    // the body switched off) must not be taken twice.
    Pushed* entry = Find(*forceable);
    if (!entry) return;
    if (--entry->Count == 0) std::erase_if(_pushed, [&](const Pushed& e) { return &e == entry; });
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
    const std::vector<Pushed> pushed = std::move(_pushed);
    _pushed.clear();
    for (const Pushed& entry : pushed)
        if (Forceable* forceable = entry.Body.Get(); forceable && entry.Epoch == forceable->PushEpoch())
            for (int i = 0; i < entry.Count; ++i) Exit(*forceable);
}

void ForceZone::OnDisable() {
    ReleaseAll();
}

void ForceZone::OnDestroy() {
    ReleaseAll();
}

}  // namespace game
