#pragma once
/// The turn of the shop preview's model: a drag over the preview writes RotateShopItem requests
/// into the running scene's world; the system applies them while the hub shows a model.
#include "engine/ecs/Ecs.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/meta/shop/ShopComponents.h"

namespace game {

class RotateShopItemSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    /// Each request turns the model about its own vertical axis by its degrees.
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _requests = nullptr;
    engine::EcsPool<RotateShopItem>* _pool = nullptr;
};

/// The drag area over the preview.
class UIRotateShopItem : public engine::Component, public engine::IDragHandler {
public:
    float _rotateSpeed = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("_rotateSpeed", _rotateSpeed);
    }

    /// Degrees: speed × horizontal pixels / the canvas scale factor.
    void OnDrag(const engine::PointerEventData& e) override;
};

void RegisterShopSystems();

}  // namespace game
