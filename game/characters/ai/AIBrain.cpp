#include "game/characters/ai/AIBrain.h"

#include "game/characters/units/UnitAnimationEventHandler.h"

namespace game {

AIInfo* Behaviour::Info() const {
    return _context->Info();
}

AIBrain::~AIBrain() {
    StopListening();
}

void AIBrain::Init(const std::vector<std::unique_ptr<BehaviourData>>& datas, std::shared_ptr<AIInfo> info,
                   const std::shared_ptr<engine::EcsWorld>& world,
                   UnitAnimationEventHandler* animationEventHandler) {
    _info = std::move(info);
    _world = world;
    _animationEventHandler = animationEventHandler;
    for (const std::unique_ptr<BehaviourData>& data : datas) {
        if (!data) continue;  // an entry the content could not read; its file was named then
        std::unique_ptr<Behaviour> behaviour = data->Create(*this);
        if (!behaviour) continue;
        if (auto* cooldown = dynamic_cast<ICooldownBehaviour*>(behaviour.get()))
            _cooldownBehaviours.push_back(cooldown);
        _behaviours.push_back(std::move(behaviour));
    }
}

void AIBrain::StartAI() {
    _isStart = true;
    Listen();
    for (const auto& behaviour : _behaviours) behaviour->Prepare();
    PlayAI();
}

void AIBrain::PlayAI() {
    if (_currentBehaviour) _currentBehaviour->Clear(false);
    // Every behaviour is asked, also those after the first available one.
    Behaviour* chosen = nullptr;
    for (const auto& behaviour : _behaviours)
        if (behaviour->IsAvailable() && !chosen) chosen = behaviour.get();
    if (!chosen) return;  // the content lists no always-available behaviour; the last one stays
    _currentBehaviour = chosen;
    _currentBehaviour->Play();
}

void AIBrain::DoUpdate(float deltaTime) {
    for (ICooldownBehaviour* cooldown : _cooldownBehaviours)
        cooldown->CooldownLogic().TryUpdateWait(deltaTime);
    if (_currentBehaviour) _currentBehaviour->DoUpdate(deltaTime);
}

void AIBrain::Restart() {
    if (_isStart) PlayAI();
}

void AIBrain::Clear(bool onDestroy) {
    _isStart = false;
    if (_currentBehaviour) _currentBehaviour->Clear(onDestroy);
    StopListening();
}

void AIBrain::OnStartAttack() {
    if (OnAttackAnim.Count() > 0) OnAttackAnim.Invoke();
}

void AIBrain::OnEndAttack() {
    if (OnEndAttackAnim.Count() > 0) OnEndAttackAnim.Invoke();
}

engine::EcsWorld* AIBrain::World() const {
    // The world's owner keeps it; a brain lives inside it and must not.
    std::shared_ptr<engine::EcsWorld> world = _world.lock();
    return world && world->IsAlive() ? world.get() : nullptr;
}

void AIBrain::Listen() {
    UnitAnimationEventHandler* handler = _animationEventHandler.Get();
    if (!handler || _startAttackToken != 0) return;
    _startAttackToken = handler->OnStartAttack.Add([this] { OnStartAttack(); });
    _endAttackToken = handler->OnEndAttack.Add([this] { OnEndAttack(); });
}

void AIBrain::StopListening() {
    // A brain that hears nothing has nothing to take back and touches no scene object.
    if (_startAttackToken == 0 && _endAttackToken == 0) return;
    if (UnitAnimationEventHandler* handler = _animationEventHandler.Get()) {
        handler->OnStartAttack.Remove(_startAttackToken);
        handler->OnEndAttack.Remove(_endAttackToken);
    }
    _startAttackToken = 0;
    _endAttackToken = 0;
}

}  // namespace game
