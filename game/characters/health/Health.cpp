#include "game/characters/health/Health.h"

#include <cmath>

namespace game {

void Health::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<Health>(world, entity);
    _maxHp = std::trunc(_maxHp);
    _currentHp = _maxHp;
}

void Health::Init(int maxHp) {
    _maxHp = static_cast<float>(maxHp);
    _currentHp = _maxHp;
}

}  // namespace game
