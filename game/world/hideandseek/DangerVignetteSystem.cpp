/*
 * While the in-game screen is open, reduces all monsters to two values, the smallest distance and
 * whether any targets the player, and passes them to the vignette. The two are gathered
 * independently, so the hunting monster need not be the nearest one.
 */
#include "game/world/hideandseek/DangerVignetteSystem.h"

#include "engine/scene/GameObject.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/ui/UIMain.h"
#include "game/world/hideandseek/DangerVignette.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/hideandseek/UI_HS_Ingame.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <limits>

namespace game {

void DangerVignetteSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _players = &world.Filter<ControlledByPlayer>().Inc<GameObjectComponent>().End();
    _monsters = &world.Filter<HideAndSeekMonsterTag>().Inc<GameObjectComponent>().End();
    _objects = &world.GetPool<GameObjectComponent>();
    _attackTargets = &world.GetPool<AttackTarget>();
}

void DangerVignetteSystem::Run(engine::EcsSystems&) {
    UIMain* ui = UIMain::Instance();
    if (!ui || !ui->IsOpen<UI_HS_Ingame>()) return;
    const UI_HS_Ingame* ingame = ui->Get<UI_HS_Ingame>();
    DangerVignette* vignette = ingame ? ingame->DangerVignette.Get() : nullptr;
    if (!vignette) return;

    const engine::GameObject* player = nullptr;
    // Only the first player entity counts; if its object is gone, player stays null and the
    // monsters are skipped.
    for (int entity : *_players) {
        player = _objects->Get(entity).Value.Get();
        break;
    }
    bool hasDanger = false;
    // Kept when there is no player or monster to measure; UpdateView then ends at the far colour
    // of the no-danger pair.
    float distance = std::numeric_limits<float>::max();
    if (player) {
        const glm::vec3 playerPosition = player->GetTransform()->Position();
        for (int monster : *_monsters) {
            const engine::GameObject* object = _objects->Get(monster).Value.Get();
            if (!object) continue;
            if (_attackTargets->Has(monster)) {
                const engine::EcsPackedEntityWithWorld& target = _attackTargets->Get(monster).PackedEntity;
                // The target is validated before its component is looked up, as the stored handle
                // may outlive its entity.
                if (EcsFactory::IsValid(target) && EcsFactory::Has<ControlledByPlayer>(target)) hasDanger = true;
            }
            distance = std::min(distance, glm::distance(playerPosition, object->GetTransform()->Position()));
        }
    }
    vignette->UpdateView(hasDanger, distance);
}

}  // namespace game
