/*
 * Keeps the list of rigid bodies up to date from trigger enter and exit calls; a collider without
 * a body changes nothing.
 */
#include "game/world/sceneobjects/TriggerArea.h"

#include "engine/physics/Collider.h"

#include <algorithm>

namespace game {

void TriggerArea::OnTriggerEnter(engine::Collider* other) {
    if (engine::Rigidbody* body = other ? other->AttachedRigidbody() : nullptr)
        RigidbodiesInTriggerArea.emplace_back(body);
}

void TriggerArea::OnTriggerExit(engine::Collider* other) {
    engine::Rigidbody* body = other ? other->AttachedRigidbody() : nullptr;
    if (!body) return;
    auto& list = RigidbodiesInTriggerArea;
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& b) { return b.Get() == body; });
    // One exit removes one entry: a body listed twice stays listed until its second collider
    // leaves.
    if (at != list.end()) list.erase(at);
}

}  // namespace game
