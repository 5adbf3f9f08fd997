#pragma once
/// A mode's update pipeline written as data: an ordered table of rows (a system by name, the
/// frame-end deletion of one component type, or the event bus's destroy-events step with its
/// singleton types), built into a system set at scene start. Rows whose system is not registered
/// yet become pending rows that do nothing and can be counted and listed.
#include "engine/ecs/Ecs.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace game {

enum class PipelineRowKind { System, Delete, DestroyEvents };

/// The type's name without its namespaces ("game::SpawnSound" gives "SpawnSound").
std::string PipelineTypeName(const std::type_info& type);

/// One singleton event type that a destroy-events row clears.
struct PipelineEvent {
    std::string Name;
    void (*Include)(engine::EcsDestroyEventsSystem& step) = nullptr;
};

struct PipelineRow {
    PipelineRowKind Kind = PipelineRowKind::System;
    /// The system's registered name, or the deleted component type's name.
    std::string Name;
    /// Only names a stretch of the list; the built pipeline does not keep it.
    std::string Group;
    void (*AddDelete)(engine::EcsSystems& systems) = nullptr;
    std::vector<PipelineEvent> Events;
};

inline PipelineRow SystemRow(std::string name, std::string group = {}) {
    return {PipelineRowKind::System, std::move(name), std::move(group), nullptr, {}};
}
/// Each frame at this point every T of the world is removed.
template <class T>
PipelineRow DeleteRow() {
    return {PipelineRowKind::Delete,
            PipelineTypeName(typeid(T)),
            {},
            [](engine::EcsSystems& systems) { systems.DelHere<T>(); },
            {}};
}
template <class T>
PipelineEvent SingletonEvent() {
    return {PipelineTypeName(typeid(T)),
            [](engine::EcsDestroyEventsSystem& step) { step.IncSingleton<T>(); }};
}
/// The event bus's destroy-events step (capacity 16) over these singleton event types.
inline PipelineRow DestroyEventsRow(std::vector<PipelineEvent> events) {
    return {PipelineRowKind::DestroyEvents, "DestroyEvents", {}, nullptr, std::move(events)};
}

/// What a row became in a built set.
struct BuiltPipelineRow {
    PipelineRowKind Kind = PipelineRowKind::System;
    std::string Name;
    std::vector<std::string> Events;
    /// A system row whose name had no registered system: a stand-in that does nothing.
    bool Pending = false;
    engine::IEcsSystem* System = nullptr;
};

class BuiltPipeline {
public:
    const std::vector<BuiltPipelineRow>& Rows() const { return _rows; }
    int PendingCount() const;
    /// Names of the pending rows, in pipeline order.
    std::vector<std::string> PendingNames() const;

private:
    friend BuiltPipeline BuildPipeline(std::string_view, const std::vector<PipelineRow>&, engine::EcsSystems&,
                                       engine::EcsEventBus&);
    std::vector<BuiltPipelineRow> _rows;
};

/// Adds every row, in order, to the set (which is still being built); systems come from the
/// SystemRegistry. Logs one line naming the mode and how many rows are pending.
BuiltPipeline BuildPipeline(std::string_view modeName, const std::vector<PipelineRow>& rows,
                            engine::EcsSystems& systems, engine::EcsEventBus& eventsBus);

/// Stands in for a system that is not built yet; it has no steps at all.
class PendingSystem final : public engine::IEcsSystem {
public:
    explicit PendingSystem(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

}  // namespace game
