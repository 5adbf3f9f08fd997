/*
 * Turns the placing tool's events into reports, writes each id to the log and appends the report
 * to one process-wide list, oldest first, which grows until a caller clears it.
 */
#include "game/world/placing/PlacingReports.h"

#include "engine/core/Log.h"
#include "game/frame/Facade.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/settings/MapsConfig.h"

namespace game::PlacingReports {
namespace {

std::string MapId() {
    // The lobby is tested first, so it wins even when a map config is set; without shared data or
    // a config the id is empty.
    if (Lobby::IsLobby()) return "Lobby";
    const auto& shared = Facade::SharedData;
    return shared && shared->CurrentMapConfig ? shared->CurrentMapConfig->Title : std::string();
}

void Send(Report report) {
    // Logged before the move below, which may leave the report's strings empty.
    engine::Log::Info("Analytics: " + report.Id);
    Sent().push_back(std::move(report));
}

}  // namespace

void ItemMapPicked(const std::string& itemId, const std::string& title) {
    Send({"Item map picked", {{"item id", itemId}, {"title", title}}});
}

void ItemPlaced(const std::string& itemId, const std::string& title, const std::string& source,
                const std::string& tag1, const std::string& tag2) {
    Send({"Item placed",
          {{"item id", itemId},
           {"title", title},
           {"source", source},
           {"tag 1", tag1},
           {"tag 2", tag2},
           {"map id", MapId()}}});
}

std::vector<Report>& Sent() {
    static std::vector<Report> sent;
    return sent;
}

}  // namespace game::PlacingReports
