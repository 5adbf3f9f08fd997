/*
 * Carries a drag over the preview to the model by way of the ECS world: OnDrag adds an entity
 * whose RotateShopItem holds the degrees, and Run applies these to the model the open hub
 * currently shows. Init has to come before Run, which uses the filter and pool it stores.
 */
#include "game/meta/shop/RotateShopItemSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/meta/shop/UI_ShopHub.h"

namespace game {

void RotateShopItemSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _requests = &world.Filter<RotateShopItem>().End();
    _pool = &world.GetPool<RotateShopItem>();
}

void RotateShopItemSystem::Run(engine::EcsSystems&) {
    if (_requests->GetEntitiesCount() == 0) return;
    UIMain* ui = Facade::UI();
    if (!ui || !ui->IsOpen<UI_ShopHub>()) return;
    const ShopTabObject* rig = ui->Get<UI_ShopHub>()->CurrentShopTabObject();
    ShopItem* model = rig ? rig->CurrentShopItem() : nullptr;
    if (!model) return;
    // Requests add up: two of 10 and 5 degrees turn the model by 15 in one run.
    for (const int entity : *_requests)
        model->GetTransform()->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), _pool->Get(entity).RotateY, engine::Space::Self);
}

void UIRotateShopItem::OnDrag(const engine::PointerEventData& e) {
    const std::shared_ptr<ASharedData>& shared = Facade::SharedData;
    if (!shared || !shared->World || !shared->World->IsAlive()) return;
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    engine::EcsWorld& world = *shared->World;
    // Dividing by the scale makes the turn depend on canvas units, not raw pixels: speed 0.5 and a
    // drag of 40 pixels at scale 2 give 10 degrees.
    world.GetPool<RotateShopItem>().Add(world.NewEntity()).RotateY = _rotateSpeed * e.delta.x / scale;
}

void RegisterShopSystems() { SystemRegistry::Register<RotateShopItemSystem>("RotateShopItemSystem"); }

}  // namespace game
