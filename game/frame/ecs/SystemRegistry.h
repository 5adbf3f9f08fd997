#pragma once
/// Systems by the name their pipeline row gives them. A mode entry builds its pipeline from rows of
/// names at scene start; each feature registers its systems here once, and a row whose name has
/// no system yet stays a visible pending row.
#include "engine/ecs/Ecs.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SystemRegistry {
public:
    /// Makes one new system for a set that is being built (settings may be read from the set's
    /// shared data or the game settings).
    using Factory = std::function<std::unique_ptr<engine::IEcsSystem>(engine::EcsSystems& systems)>;

    /// Adds a factory under a row's name; an empty name, an empty factory or a name registered
    /// twice is a programming error (std::logic_error).
    static void Register(const std::string& name, Factory factory);
    /// Registers a system made by its default constructor.
    template <class S>
    static void Register(const std::string& name) {
        Register(name, [](engine::EcsSystems&) -> std::unique_ptr<engine::IEcsSystem> {
            return std::make_unique<S>();
        });
    }
    /// Puts a factory under the name whatever was there and returns the previous one (empty when
    /// there was none); an empty factory removes the name. For test stand-ins.
    static Factory Replace(const std::string& name, Factory factory);

    static bool Contains(std::string_view name);
    /// A new system of that name, or null when none is registered.
    static std::unique_ptr<engine::IEcsSystem> Create(std::string_view name, engine::EcsSystems& systems);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
};

}  // namespace game
