#include "game/characters/ai/AIBrain.h"

#include "game/characters/units/UnitAnimationEventHandler.h"

#include <stdexcept>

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
    // With none available the brain plays nothing and asks again on its next update, so a unit
    // started before it had a target still fights once it has one.
    _currentBehaviour = chosen;
    if (_currentBehaviour) _currentBehaviour->Play();
}

void AIBrain::DoUpdate(float deltaTime) {
    // A cooldown that does not run is left as it is.
    for (ICooldownBehaviour* cooldown : _cooldownBehaviours)
        cooldown->CooldownLogic().TryUpdateWait(deltaTime);
    if (!_currentBehaviour || !_currentBehaviour->IsPlay()) PlayAI();
    if (!_currentBehaviour) return;

    // Only a behaviour listed before the current one may break in; the index is taken once, so a
    // behaviour that broke in is the one updated at the end of the walk.
    const size_t current = IndexOf(_currentBehaviour);
    for (size_t i = 0; i <= current && i < _behaviours.size(); ++i) {
        if (i == current) {
            _currentBehaviour->DoUpdate(deltaTime);
            break;
        }
        Behaviour* candidate = _behaviours[i].get();
        if (_currentBehaviour->CanInterupted() && candidate->CanInteruptOther() && candidate->IsAvailable()) {
            _currentBehaviour->Stop();
            _currentBehaviour = candidate;
            _currentBehaviour->Play();
        }
    }
}

size_t AIBrain::IndexOf(const Behaviour* behaviour) const {
    for (size_t i = 0; i < _behaviours.size(); ++i)
        if (_behaviours[i].get() == behaviour) return i;
    throw std::logic_error("AIBrain: the current behaviour is not one of the brain's");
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
