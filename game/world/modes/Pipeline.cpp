/*
 * Turns a mode's table of rows into systems added to an EcsSystems set, and keeps a record of what
 * each row became. Type names for delete and event rows come from run-time type information.
 */
#include "game/world/modes/Pipeline.h"

#include "engine/core/Log.h"
#include "game/frame/ecs/SystemRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace game {

// Cuts everything up to the last "::". For "game::PipelineRow" that is found at 4, so the name
// starts at 6 and gives "PipelineRow". If demangling fails, the raw type name is used.
std::string PipelineTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangled buffer comes from malloc and is already copied into name; freeing null is
    // harmless.
    std::free(demangled);
    // Row names are plain type names; templates would keep their "::" inside the brackets.
    if (name.find('<') != std::string::npos)
        throw std::logic_error("Pipeline row type is a template: " + name);
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

int BuiltPipeline::PendingCount() const {
    int count = 0;
    for (const BuiltPipelineRow& row : _rows) count += row.Pending ? 1 : 0;
    return count;
}

std::vector<std::string> BuiltPipeline::PendingNames() const {
    std::vector<std::string> names;
    for (const BuiltPipelineRow& row : _rows)
        if (row.Pending) names.push_back(row.Name);
    return names;
}

// The set owns the systems; the record keeps plain pointers, so they must not be used after the
// set is gone.
BuiltPipeline BuildPipeline(std::string_view modeName, const std::vector<PipelineRow>& rows,
                            engine::EcsSystems& systems, engine::EcsEventBus& eventsBus) {
    BuiltPipeline built;
    built._rows.reserve(rows.size());
    for (const PipelineRow& row : rows) {
        BuiltPipelineRow result{row.Kind, row.Name, {}, false, nullptr};
        switch (row.Kind) {
            case PipelineRowKind::System: {
                std::unique_ptr<engine::IEcsSystem> system = SystemRegistry::Create(row.Name, systems);
                if (!system) {
                    system = std::make_unique<PendingSystem>(row.Name);
                    result.Pending = true;
                }
                systems.Add(std::move(system));
                break;
            }
            case PipelineRowKind::Delete:
                // Delete rows must come from DeleteRow, which fills this function pointer.
                row.AddDelete(systems);
                break;
            case PipelineRowKind::DestroyEvents: {
                engine::EcsDestroyEventsSystem step = eventsBus.GetDestroyEventsSystem(16);
                for (const PipelineEvent& event : row.Events) {
                    event.Include(step);
                    result.Events.push_back(event.Name);
                }
                systems.Add(std::unique_ptr<engine::IEcsSystem>(std::move(step)));
                break;
            }
        }
        // Relies on each case having just added its system at the end of the set.
        result.System = systems.GetAllSystems().back();
        built._rows.push_back(std::move(result));
    }
    engine::Log::Info("{} pipeline: {} rows, {} pending", modeName, built._rows.size(), built.PendingCount());
    return built;
}

}  // namespace game
