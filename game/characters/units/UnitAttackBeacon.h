#pragma once
/// The part of a unit that attackers close in on: the closest point of the collider on its object.
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <glm/vec3.hpp>

#include <memory>

namespace game {

class UnitInfo;

class UnitAttackBeacon : public engine::Component {
public:
    /// The unit's information, once someone hands it over.
    std::shared_ptr<::game::UnitInfo> UnitInfo() const { return _unitInfo.lock(); }
    void Init(const std::shared_ptr<::game::UnitInfo>& unitInfo) { _unitInfo = unitInfo; }
    /// The point of the collider on this object nearest to `from`; the beacon's own position
    /// without a collider.
    glm::vec3 GetClosestPoint(glm::vec3 from) const;

private:
    std::weak_ptr<::game::UnitInfo> _unitInfo;
    mutable engine::ObjRef<engine::Collider> _collider;
    mutable bool _colliderLookedUp = false;
};

}  // namespace game
