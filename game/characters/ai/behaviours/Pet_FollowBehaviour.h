#pragma once
/// A pet following the player: it runs to the player while at least StopDistance away, and when
/// TeleportDistance or more away it is first put StopDistance from the player, on its own side.
#include "engine/scene/ObjRef.h"
#include "game/characters/ai/Behaviour.h"
#include "game/characters/player/Player.h"

#include <string>

namespace game {

class UnitInfo;

namespace AI::Behaviours {
class Pet_Follow : public BehaviourData, public IUnitBehaviourData {
public:
    std::string RunTriggerName;
    float Speed = 5.0f;
    float StopDistance = 2.0f;
    float TeleportDistance = 20.0f;

    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override;

    template <class V>
    void Visit(V& v) {
        v("RunTriggerName", RunTriggerName);
        v("Speed", Speed);
        v("StopDistance", StopDistance);
        v("TeleportDistance", TeleportDistance);
    }
};
}  // namespace AI::Behaviours

class Pet_FollowBehaviour final : public Behaviour {
public:
    Pet_FollowBehaviour(const AI::Behaviours::Pet_Follow& data, AIBrain& brain, UnitInfo& unitInfo);

    /// The player exists and is at least StopDistance away.
    bool IsAvailable() override;
    bool IsPlay() override { return IsAvailable(); }
    void Play() override;
    void DoUpdate(float delta) override;
    void Clear(bool onDestroy) override;

private:
    /// The scene's player, looked up again whenever the one held is gone (a respawn makes a new one).
    ::game::Player* FindPlayer();
    float DistanceToPlayer(const ::game::Player& player) const;

    AI::Behaviours::Pet_Follow _data;
    UnitInfo* _unitInfo;
    engine::ObjRef<::game::Player> _player;
};

}  // namespace game
