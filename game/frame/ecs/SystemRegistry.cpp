/*
 * Keeps one process-wide map from system name to factory, shared by all the methods here. Features
 * fill it through Register, and Create later looks a name up and runs its factory for the set
 * being built. An unknown name gives null, while a factory that returns nothing throws.
 */
#include "game/frame/ecs/SystemRegistry.h"

#include <map>
#include <stdexcept>

namespace game {

namespace {

// Function-local so that registration order between files never matters.
std::map<std::string, SystemRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, SystemRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void SystemRegistry::Register(const std::string& name, Factory factory) {
    if (name.empty()) throw std::logic_error("SystemRegistry.Register: the system name is empty");
    if (!factory) throw std::logic_error("SystemRegistry.Register: the factory of " + name + " is empty");
    // emplace leaves an existing entry untouched, so a duplicate name throws and the first factory
    // stays in place.
    if (!Factories().emplace(name, std::move(factory)).second)
        throw std::logic_error("SystemRegistry.Register: " + name + " is already registered");
}

SystemRegistry::Factory SystemRegistry::Replace(const std::string& name, Factory factory) {
    auto& factories = Factories();
    Factory previous;
    if (auto it = factories.find(name); it != factories.end()) {
        // Moved out before erase, which destroys the entry and invalidates the iterator.
        previous = std::move(it->second);
        factories.erase(it);
    }
    if (factory) factories.emplace(name, std::move(factory));
    return previous;
}

bool SystemRegistry::Contains(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

std::unique_ptr<engine::IEcsSystem> SystemRegistry::Create(std::string_view name,
                                                           engine::EcsSystems& systems) {
    // The map's std::less<> lets find take the string_view without building a std::string.
    auto it = Factories().find(name);
    if (it == Factories().end()) return nullptr;
    std::unique_ptr<engine::IEcsSystem> system = it->second(systems);
    if (!system)
        throw std::logic_error("SystemRegistry.Create: the factory of " + it->first + " made no system");
    return system;
}

std::vector<std::string> SystemRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& entry : Factories()) names.push_back(entry.first);
    return names;  // the map keeps them sorted
}

}  // namespace game
