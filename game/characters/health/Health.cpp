#include "game/characters/health/Health.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/ui/FlyText.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void Health::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<Health>(world, entity);
    _maxHp = std::trunc(_maxHp);
    FillToMaximum();
}

void Health::Init(int maxHp) {
    _maxHp = static_cast<float>(maxHp);
    FillToMaximum();
}

void Health::FillToMaximum() {
    if (_maxHp < 0.0f)
        engine::Log::Error("Health: " + GetGameObject()->HierarchyPath() + " has a negative maximum (" +
                           fmt::format("{}", _maxHp) + "); its health stays at 0");
    _currentHp = HighestHp();
    Refresh();
}

void Health::SetView(engine::Image* image) {
    _currHPImage = engine::ObjRef<engine::Image>(image);
    Refresh();
}

void Health::SetValue(float value) {
    if (_isDie) return;
    _currentHp = value;
    Refresh();
}

void Health::Refresh() {
    engine::Image* image = _currHPImage.Get();
    if (!image) return;
    // A maximum of 0 is bad content (reported by validation): show an empty bar, not a division.
    image->SetFillAmount(_maxHp > 0.0f ? _currentHp / _maxHp : 0.0f);
}

std::string FlyDamageText(float value) {
    // Rounded first: fixed-point formatting would round an exact half to even ("-12" for 12.5),
    // while the game's numbers round halves away from zero ("-13").
    return fmt::format("-{:.0f}", std::round(value));
}

void Health::ShowFlyDamage(float value) {
    if (!(value >= 1.0f)) return;
    // Checked on the template, so bad content leaves no stray copy behind.
    const engine::GameObject* prefab = Facade::Settings().flyTextPrefab.Get();
    const FlyText* prefabText = prefab ? prefab->GetComponent<FlyText>() : nullptr;
    if (!prefabText || !prefabText->text.Get()) {
        engine::Log::Warning(!prefab
                                 ? "Health: GameSettings has no flyTextPrefab; no damage number is shown"
                                 : "Health: the flyTextPrefab " + prefab->Name() +
                                       " has no FlyText with a text on its root; no damage number is shown");
        return;
    }
    FlyText* flyText = engine::Instantiate(prefabText);
    if (!flyText) return;  // Instantiate logged why
    flyText->text->SetText(FlyDamageText(value));
    // Scattered a little, so that several hits in a row do not cover each other.
    flyText->GetTransform()->SetPosition(GetTransform()->Position() + engine::Random::InsideUnitSphere());
    flyText->Show(true);
}

bool Health::Validate(const std::string& sPrefix, Mode) {
    if (_maxHp > 0.0f) return true;
    engine::Log::Error(sPrefix + " Health = 0");
    return false;
}

}  // namespace game
