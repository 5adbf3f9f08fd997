#pragma once
/// The root component of every weapon template: its pose in the holder's hand and the parts that
/// show the weapon's icon and uses.
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/vec3.hpp>

namespace game {

class WeaponView : public AEcsComponent {
public:
    /// Local pose under the holder's weapon dummy.
    glm::vec3 EquipLocalPosition{0.0f};
    glm::vec3 EquipLocalRotation{0.0f};  ///< Euler degrees
    /// Optional; both receive the configuration's sprite on equip. Icon is a quad whose material
    /// shows the sprite's whole image.
    engine::ObjRef<engine::Image> UiIcon;
    engine::ObjRef<engine::MeshRenderer> Icon;
    /// Optional; the weapon's uses, written by the weapon bar.
    engine::ObjRef<engine::Text> AmmoText;

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<WeaponView>(world, entity); }

    template <class V>
    void Visit(V& v) {
        v("EquipLocalPosition", EquipLocalPosition);
        v("EquipLocalRotation", EquipLocalRotation);
        v("UiIcon", UiIcon);
        v("Icon", Icon);
        v("AmmoText", AmmoText);
    }
};

}  // namespace game
