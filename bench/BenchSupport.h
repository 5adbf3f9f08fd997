#pragma once
// What the benchmark programs share: a content root holding only default settings, and the shipped
// content booted headless on a scene.
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/GameModule.h"
#include "game/GameSystems.h"
#include "game/frame/settings/AssetsManager.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

/// CPU seconds this thread has used: what a timing on a shared, noisy machine should read.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

/// Settings from a content root of the benchmark's own: the code defaults.
inline void UseDefaultSettings(const std::string& name) {
    const auto root = std::filesystem::temp_directory_path() / ("sandbox-" + name + "-bench");
    std::filesystem::create_directories(root);
    std::ofstream(root / "GameSettings.json") << R"({"$type": "GameSettings"})";
    engine::Content::SetRoot(root.string());
    game::AssetsManager::Reset();
}

/// Boots the shipped content on `scene` at fixed steps of `frame` seconds.
inline void BootShippedScene(engine::EngineLoop& loop, const char* scene, float frame) {
    engine::Time::SetFixedDeltaTime(frame);
    game::RegisterGameTypes();
    game::RegisterGameSystems();
    engine::SceneManager::ClearSources();
    engine::Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
    game::AssetsManager::Reset();
    game::LoadContentTables();
    engine::Content::InstallScenes();
    loop.Boot(scene);
}

}  // namespace bench
