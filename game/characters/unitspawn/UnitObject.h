#pragma once
/// On the root of a unit's template: the unit's settings and its physics and view parts. When it
/// starts it asks unit spawning to build the unit.
#include "engine/scene/ObjRef.h"
#include "game/characters/units/UnitData.h"
#include "game/characters/units/UnitPhysics.h"
#include "game/characters/units/UnitView.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>

namespace game {

class UnitObject : public AEcsComponent {
public:
    ::game::UnitData _unitData;
    engine::ObjRef<::game::UnitPhysics> _unitPhysics;
    engine::ObjRef<::game::UnitView> _unitView;
    /// The brain runs only in battle mode.
    bool requireBattleMode = true;

    const ::game::UnitData& UnitData() const { return _unitData; }
    ::game::UnitPhysics* UnitPhysics() const { return _unitPhysics.Get(); }
    ::game::UnitView* UnitView() const { return _unitView.Get(); }
    bool RequireBattleMode() const { return requireBattleMode; }

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<UnitObject>(world, entity); }
    /// A SpawnUnitObjectData request on a new entity of the running scene's world.
    void Start() override;
    /// False, naming what is missing, without a UnitPhysics or a UnitView.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("_unitData", _unitData);
        v("_unitPhysics", _unitPhysics);
        v("_unitView", _unitView);
        v("requireBattleMode", requireBattleMode);
    }
};

}  // namespace game
