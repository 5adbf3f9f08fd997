#include "game/characters/health/Health.h"

#include <cmath>

namespace game {

void Health::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<Health>(world, entity);
    _maxHp = std::trunc(_maxHp);
    _currentHp = _maxHp;
    Refresh();
}

void Health::Init(int maxHp) {
    _maxHp = static_cast<float>(maxHp);
    _currentHp = _maxHp;
    Refresh();
}

void Health::SetView(engine::Image* image) {
    _currHPImage = engine::ObjRef<engine::Image>(image);
    Refresh();
}

void Health::Refresh() {
    engine::Image* image = _currHPImage.Get();
    if (!image) return;
    // A maximum of 0 is bad content (reported by validation): show an empty bar, not a division.
    image->SetFillAmount(_maxHp > 0.0f ? _currentHp / _maxHp : 0.0f);
}

}  // namespace game
