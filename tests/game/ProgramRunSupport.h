#pragma once
// The built program run headless from a test, at exact 1/64 s frames, with its scene dump read back.
#include "engine/prefs/SqlitePrefsBackend.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace game::test {

/// Where the built program lives (ctest sets it), or null when the test runs on its own.
inline const char* ProgramDir() { return std::getenv("SANDBOX_TEST_BIN_DIR"); }

/// An empty folder of this test process's own, so that suites running at once share no runs.
inline std::filesystem::path FreshRunFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sandbox-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct ProgramRun {
    std::string Scene;        ///< empty: the boot scene
    int Frames = 60;
    std::string InputScript;  ///< a script file's path, empty for none
};

struct ProgramResult {
    int Status = -1;
    nlohmann::json Dump;  ///< null when the program wrote none
    std::string Output;   ///< what it printed
    std::filesystem::path Folder;
    std::filesystem::path DataDir() const { return Folder / "data"; }
};

/// Runs the program in `folder` (its data folder `folder`/data is kept between runs there) and
/// expects it to exit with 0. An empty `contentDir` runs it on the shipped content.
inline ProgramResult RunProgramIn(const std::filesystem::path& folder, const ProgramRun& run,
                                  const std::string& outputName = "out.txt",
                                  const std::string& contentDir = "") {
    ProgramResult result;
    result.Folder = folder;
    const std::string dump = (folder / "dump.json").string();
    std::filesystem::remove(dump);
    std::string command = std::string(ProgramDir()) + "/app/sandbox --headless --frames " +
                          std::to_string(run.Frames) + " --dt 0.015625 --content " +
                          (contentDir.empty() ? std::string(SANDBOX_SOURCE_DIR) + "/content" : contentDir) +
                          " --data-dir " + result.DataDir().string() + " --dump-scene " + dump;
    if (!run.Scene.empty()) command += " --scene " + run.Scene;
    if (!run.InputScript.empty()) command += " --input-script " + run.InputScript;
    const std::filesystem::path output = folder / outputName;
    command += " > " + output.string() + " 2>&1";
    result.Status = std::system(command.c_str());
    EXPECT_EQ(result.Status, 0) << command;
    std::ifstream printed(output);
    result.Output.assign(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>());
    if (std::filesystem::exists(dump)) result.Dump = nlohmann::json::parse(std::ifstream(dump), nullptr, false);
    return result;
}

/// Runs the program in a fresh folder named after the run.
inline ProgramResult RunProgram(const std::string& name, const ProgramRun& run) {
    return RunProgramIn(FreshRunFolder(name), run);
}

/// Runs `scene` for `frames` frames in a fresh folder named after the run, with the input script
/// text (none when empty), and returns its scene dump.
inline nlohmann::json RunSceneDump(const std::string& name, const std::string& scene, int frames,
                                   const std::string& script = "") {
    const std::filesystem::path dir = FreshRunFolder(name);
    std::string path;
    if (!script.empty()) {
        path = (dir / "script.json").string();
        std::ofstream(path) << script;
    }
    return RunProgramIn(dir, {scene, frames, path}).Dump;
}

/// The dumped object at exactly this path, or null.
inline const nlohmann::json* DumpedObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump.at("objects"))
        if (object.value("path", "") == path) return &object;
    return nullptr;
}

/// The field block of component `type` in a dumped object, or null when it has none.
inline const nlohmann::json* DumpedFieldsOf(const nlohmann::json& object, const std::string& type) {
    const auto& components = object.at("components");
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i] == type) return &object.at("fields")[i];
    return nullptr;
}

/// Every dumped object by its path.
inline std::map<std::string, nlohmann::json> DumpedObjectsByPath(const nlohmann::json& dump) {
    std::map<std::string, nlohmann::json> objects;
    for (const nlohmann::json& o : dump.at("objects")) objects[o.at("path").get<std::string>()] = o;
    return objects;
}

/// The centre of a dumped object's screen rectangle, in the pointer pixels of an input script; a
/// test failure and (0, 0) when it has none.
inline std::pair<int, int> ScreenCentreOf(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* object = DumpedObjectAt(dump, path);
    if (!object || !object->contains("screenRect") || !(*object)["screenRect"].is_array()) {
        ADD_FAILURE() << "no screen rectangle for " << path;
        return {0, 0};
    }
    const auto& r = (*object)["screenRect"];
    return {static_cast<int>(r[0].get<double>() + r[2].get<double>() / 2),
            static_cast<int>(r[1].get<double>() + r[3].get<double>() / 2)};
}

/// The first dumped object whose path ends with `pathSuffix`, or null.
inline const nlohmann::json* FindDumpedObject(const nlohmann::json& dump, const std::string& pathSuffix) {
    for (const nlohmann::json& object : dump["objects"]) {
        const std::string path = object["path"].get<std::string>();
        if (path.size() >= pathSuffix.size() &&
            path.compare(path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
            return &object;
    }
    return nullptr;
}

/// A copy of the shipped content in `folder`/content whose hide-and-seek mode holds only the
/// chapter asset `chapter` (a test chapter); returns the copy's folder.
inline std::filesystem::path ContentWithOnlyChapter(const std::filesystem::path& folder, const std::string& chapter) {
    const std::filesystem::path content = folder / "content";
    std::filesystem::copy(std::string(SANDBOX_SOURCE_DIR) + "/content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path config = content / "HideAndSeek" / "HideAndSeekConfig.json";
    nlohmann::json text = nlohmann::json::parse(std::ifstream(config));
    text["ChapterConfigs"] = nlohmann::json::array({{{"$asset", chapter}}});
    std::ofstream(config) << text.dump(2);
    return content;
}

/// The game state the run saved in its data folder: null when it saved none, a discarded value
/// when the saved text does not parse.
inline nlohmann::json SavedGameState(const ProgramResult& run) {
    const engine::PrefsMap stored = engine::SqlitePrefsBackend((run.DataDir() / "prefs.db").string()).Load();
    if (!stored.count("game_state_save")) return nullptr;
    return nlohmann::json::parse(std::get<std::string>(stored.at("game_state_save")), nullptr, false);
}

/// A path of the tests' data, from the source tree.
inline std::string TestData(const std::string& relative) {
    return std::string(SANDBOX_SOURCE_DIR) + "/tests/game/" + relative;
}

}  // namespace game::test
