#include "engine/services/review/LocalStoreReview.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// Clients are made per review, so the record's start belongs to the process, not to a client:
// the first line of a run (into a folder) starts a new file, its times counting from that start.
std::string& RecordFolder() {
    static std::string folder;
    return folder;
}

int g_nextTicket = 0;

}  // namespace

void LocalStoreReview::Record(const std::string& call, const std::string& result) {
    Log::Info("Local store review: {} answers {}", call, result);
    const std::string& folder = Application::PersistentDataPath();
    if (folder.empty()) return;
    nlohmann::ordered_json line;
    line["time"] = Time::UnscaledTimeSinceStart();
    line["call"] = call;
    line["result"] = result;
    const bool first = RecordFolder() != folder;
    RecordFolder() = folder;
    std::ofstream out(std::filesystem::path(folder) / RecordFileName,
                      std::ios::out | (first ? std::ios::trunc : std::ios::app));
    out << line.dump() << '\n';
}

std::shared_ptr<ReviewOperation> LocalStoreReview::RequestReviewFlow() {
    std::optional<ReviewInfo> info;
    if (!_settings.RequestError) {
        info = ReviewInfo{"local-review-" + std::to_string(++g_nextTicket)};
        _tickets.insert(info->Ticket);
    }
    Record("RequestReviewFlow", _settings.RequestError ? ReviewErrorName(*_settings.RequestError) : "ok");
    return std::make_shared<ReviewOperation>(Time::FrameCount(), _settings.RequestError, std::move(info));
}

std::shared_ptr<ReviewOperation> LocalStoreReview::LaunchReviewFlow(const ReviewInfo& info) {
    std::optional<ReviewErrorCode> error = _settings.LaunchError;
    if (!error && !_tickets.contains(info.Ticket)) error = ReviewErrorCode::InvalidRequest;
    // A ticket allows one flow.
    _tickets.erase(info.Ticket);
    Record("LaunchReviewFlow", error ? ReviewErrorName(*error) : "ok");
    return std::make_shared<ReviewOperation>(Time::FrameCount(), error, std::nullopt);
}

}  // namespace engine
