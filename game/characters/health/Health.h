#pragma once
/// What can be hurt carries a Health: a maximum and a current value, the optional image that shows
/// their ratio, and whether its owner has died. Damage requests change it through DamageSystem.
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>

namespace game {

class Health : public AEcsComponent {
public:
    float _maxHp = 10.0f;  ///< whole numbers in practice
    float _currentHp = 0.0f;
    /// Optional image whose fill shows current / maximum.
    engine::ObjRef<engine::Image> _currHPImage;
    bool _isDie = false;

    float MaxHp() const { return _maxHp; }
    float CurrentHp() const { return _currentHp; }
    bool IsDied() const { return _isDie; }
    bool IsFullHp() const { return _maxHp == _currentHp; }
    /// The range damage keeps the current health in: [0, HighestHp()]. A negative maximum is bad
    /// content; it gives 0 here so that the range never turns inside out.
    float HighestHp() const { return _maxHp > 0.0f ? _maxHp : 0.0f; }

    /// Adds RefComponent<Health>, cuts the maximum to a whole number and fills the health to it.
    void InitEcs(engine::EcsWorld& world, int entity) override;
    /// Maximum and current become `maxHp`.
    void Init(int maxHp);
    /// Attaches the image that shows the health (the HUD's health bar) and refreshes it.
    void SetView(engine::Image* image);
    /// Sets the current health and refreshes the image; nothing once the owner has died.
    void SetValue(float value);
    /// Marks the owner dead for good: later values are ignored.
    void Die() { _isDie = true; }
    /// A floating "-N" (N the value rounded to a whole number, halves away from zero) from the
    /// settings' flyTextPrefab near the owner, for a value of at least 1. A missing template, or
    /// one without a FlyText and its text, shows nothing (one warning line).
    void ShowFlyDamage(float value);
    /// False, with the error `sPrefix` + " Health = 0", for a maximum of 0 or less.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("_maxHp", _maxHp);
        v("_currentHp", _currentHp);
        v("_currHPImage", _currHPImage);
        v("_isDie", _isDie);
    }

private:
    /// Fills the health to the maximum (0 for a negative one, with one error line naming the
    /// object) and refreshes.
    void FillToMaximum();
    void Refresh();
};

/// The floating damage number's text: "-" and the value rounded half away from zero.
std::string FlyDamageText(float value);

}  // namespace game
