#pragma once
/// Casts one ray from the main camera each frame and writes what it names into every player's
/// CameraRaycastData: the exits, interaction objects and tube portals read it.
#include "engine/ecs/Ecs.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/player/Player.h"
#include "game/frame/entry/ISystemsOrderCheck.h"
#include "game/world/interaction/InteractionComponents.h"

#include <optional>

namespace game {

class PlayerCameraRaycastSystem final : public engine::IEcsInitSystem,
                                        public engine::IEcsRunSystem,
                                        public ISystemsOrderCheck {
public:
    /// Metres the ray reaches. (The name's spelling is the game's.)
    static constexpr float RaycastLenght = 100.0f;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override { return {}; }
    std::vector<std::type_index> OutputTypes() const override { return TypesOf<CameraRaycastData>(); }

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _players = nullptr;
    engine::ObjRef<engine::Camera> _camera;
    std::optional<uint32_t> _layerMask;
};

}  // namespace game
