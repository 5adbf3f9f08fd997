#pragma once
/// Every equipped weapon that carries its own ammunition label shows its uses left on it, or the
/// infinity sprite when its uses are not counted.
#include "engine/ecs/Ecs.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/combat/weapons/WeaponView.h"
#include "game/frame/ecs/EcsComponents.h"

#include <string>

namespace game {

class WeaponViewInfoPanelSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    /// The labels' inline sprite tag for the settings' InfinitySpriteName (<sprite name="...">),
    /// or the empty text when the setting is empty.
    static std::string GetInfinityIconString();

private:
    engine::EcsFilter* _weapons = nullptr;
    engine::EcsPool<RefComponent<WeaponView>>* _views = nullptr;
    engine::EcsPool<WeaponDataComponent>* _datas = nullptr;
};

}  // namespace game
