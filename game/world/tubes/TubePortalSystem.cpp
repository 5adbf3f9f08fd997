/*
 * On each run, turns camera rays that rest on a near enough tube into calls of TubePortal::Portal.
 * Init caches the world and a filter of players that have ray data and are not riding, so it must
 * come before Run. The InTubePortal tag that a ride adds takes its player out of that filter,
 * which keeps a second ride from starting over the first.
 */
#include "game/world/tubes/TubePortalSystem.h"

#include "game/characters/player/Player.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/world/hideandseek/HideAndSeekConfig.h"
#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/interaction/InteractionComponents.h"
#include "game/world/tubes/TubePortal.h"

#include <vector>

namespace game {

void TubePortalSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _players = &_world->Filter<RefComponent<Player>>().Inc<CameraRaycastData>().Exc<InTubePortal>().End();
}

std::vector<std::type_index> TubePortalSystem::InputTypes() const { return TypesOf<CameraRaycastData>(); }

void TubePortalSystem::Run(engine::EcsSystems&) {
    // Shared data that is absent or of another type does not stop the run; only the SEEK game type
    // does.
    if (const auto* shared = dynamic_cast<const HideAndSeekSharedData*>(Facade::SharedData.get()))
        if (shared->gameType == GameType::SEEK) return;
    const HideAndSeekConfig* config = AssetsManager::Settings().HideAndSeekConfig.Get();
    // Without a config asset, the default member value applies.
    const float reach = config ? config->TubePortalActivateDistance : HideAndSeekConfig{}.TubePortalActivateDistance;
    engine::EcsPool<CameraRaycastData>& rays = _world->GetPool<CameraRaycastData>();
    // Collected first: a ride tags its player at once, which changes the filter.
    std::vector<std::pair<int, TubePortal*>> starts;
    for (int player : *_players) {
        const CameraRaycastData& ray = rays.Get(player);
        if (!EcsFactory::IsValid(ray.Entity)) continue;
        const engine::EcsPackedEntityWithWorld& target = ray.Entity->PackedEntity;
        if (!EcsFactory::Has<RefComponent<TubePortal>>(target)) continue;
        if (ray.RaycastHit.Distance > reach) continue;
        if (TubePortal* tube = EcsFactory::Get<RefComponent<TubePortal>>(target).Value.Get())
            starts.emplace_back(player, tube);
    }
    for (auto& [player, tube] : starts) tube->Portal(*_world, player);
}

}  // namespace game
