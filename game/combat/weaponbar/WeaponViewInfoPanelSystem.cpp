/*
 * Refreshes the ammunition labels of weapon entities that have both a view and weapon data. Init
 * builds the filter and pools that Run walks; Run rewrites each label every time, without checking
 * whether the count changed.
 */
#include "game/combat/weaponbar/WeaponViewInfoPanelSystem.h"

#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"

namespace game {

void WeaponViewInfoPanelSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _weapons = &world.Filter<RefComponent<WeaponView>>().Inc<WeaponDataComponent>().End();
    _views = &world.GetPool<RefComponent<WeaponView>>();
    _datas = &world.GetPool<WeaponDataComponent>();
}

void WeaponViewInfoPanelSystem::Run(engine::EcsSystems&) {
    for (int entity : *_weapons) {
        const WeaponView* view = _views->Get(entity).Value.Get();
        engine::Text* label = view ? view->AmmoText.Get() : nullptr;
        const std::shared_ptr<WeaponData>& data = _datas->Get(entity).WeaponData;
        // The view, its label and the data may each be absent; such an entity is skipped and the
        // others are still updated.
        if (!label || !data) continue;
        label->SetText(data->HasAmmo ? std::to_string(data->AmmoCount) : GetInfinityIconString());
    }
}

std::string WeaponViewInfoPanelSystem::GetInfinityIconString() {
    const std::string& name = Facade::Settings().InfinitySpriteName;
    // Returning early avoids a tag with an empty sprite name; the label is then set to empty text.
    if (name.empty()) return {};
    return "<sprite name=\"" + name + "\">";
}

}  // namespace game
