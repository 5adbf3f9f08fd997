#pragma once
/// Registers the behaviour settings kinds under BehaviourData, for unit content ("$type" per entry).
namespace game {
void RegisterBehaviourTypes();
}
