#pragma once
/// Entity records of the rope connector tool.
#include "game/frame/ecs/PackedEntityHolders.h"

#include <glm/vec3.hpp>

#include <memory>

namespace game {

/// On the tool's entity: the aim was released, shoot the rope.
struct PhysicConnectorShoot {};

/// Asks for the rope preview; kept so the pipeline clears it each frame.
struct DrawPhysicConnector {};

/// On the tool's entity from its first aimed frame: the bodies marked so far, with the marked
/// points in their objects' local space.
struct PhysicConnectorSetup {
    std::shared_ptr<CustomPackedEntityWithWorld> FirstEntity;
    std::shared_ptr<CustomPackedEntityWithWorld> SecondEntity;
    glm::vec3 FirstLocalPoint{0.0f};
    glm::vec3 SecondLocalPoint{0.0f};
    bool WasFirstShoot = false;  ///< the first body is marked

    template <class V>
    void Visit(V& v) {
        v("FirstLocalPoint", FirstLocalPoint);
        v("SecondLocalPoint", SecondLocalPoint);
        v("WasFirstShoot", WasFirstShoot);
    }
};

}  // namespace game
