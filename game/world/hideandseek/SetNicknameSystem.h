#pragma once
/// Names the survivors' labels from HideAndSeekConfig::Nicknames, shuffled anew each frame that
/// has a label to name; labels beyond the list's length wait for a later frame.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/world/hideandseek/NicknameComponent.h"

namespace game {

class SetNicknameSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _unnamed = nullptr;
    engine::EcsPool<RefComponent<NicknameComponent>>* _labels = nullptr;
    engine::EcsPool<WasSetNickname>* _named = nullptr;
};

}  // namespace game
