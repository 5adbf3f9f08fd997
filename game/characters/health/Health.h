#pragma once
/// What can be hurt carries a Health: a maximum and a current value. (Damage, death and the
/// health image join with the damage pipeline.)
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class Health : public AEcsComponent {
public:
    float _maxHp = 10.0f;  ///< whole numbers in practice
    float _currentHp = 0.0f;
    bool _isDie = false;
    /// Optional image whose fill shows current / maximum.
    engine::ObjRef<engine::Image> _currHPImage;

    float MaxHp() const { return _maxHp; }
    float CurrentHp() const { return _currentHp; }
    bool IsDied() const { return _isDie; }
    bool IsFullHp() const { return _maxHp == _currentHp; }

    /// Adds RefComponent<Health>, cuts the maximum to a whole number and fills the health to it.
    void InitEcs(engine::EcsWorld& world, int entity) override;
    /// Maximum and current become `maxHp`.
    void Init(int maxHp);
    /// Attaches the image that shows the health (the HUD's health bar) and refreshes it.
    void SetView(engine::Image* image);

    template <class V>
    void Visit(V& v) {
        v("_maxHp", _maxHp);
        v("_currHPImage", _currHPImage);
    }

private:
    void Refresh();
};

}  // namespace game
