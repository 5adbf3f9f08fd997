#pragma once
/// The placing tool's analytics reports, "Item map picked" and "Item placed", with their
/// property keys. Kept here until the game's analytics facade takes them over.
#include <string>
#include <utility>
#include <vector>

namespace game::PlacingReports {

struct Report {
    std::string Id;
    std::vector<std::pair<std::string, std::string>> Data;
};

/// "Item map picked": "item id", "title".
void ItemMapPicked(const std::string& itemId, const std::string& title);
/// "Item placed": "item id", "title", "source" ("map" or "menu"), "tag 1", "tag 2", "map id".
void ItemPlaced(const std::string& itemId, const std::string& title, const std::string& source,
                const std::string& tag1, const std::string& tag2);
/// Every report so far, oldest first (tests clear it).
std::vector<Report>& Sent();

}  // namespace game::PlacingReports
