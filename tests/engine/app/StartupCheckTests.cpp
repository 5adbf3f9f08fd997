// The checks of the command line's folders, files and scene made before a run starts.
#include "engine/app/CommandLine.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace engine;
using engine::test::ReadFile;
using engine::test::TempDir;
using engine::test::WriteFile;

TEST(StartupChecks, AContentFolderMustBeAFolderHoldingAFile) {
    TempDir dir;
    // This folder does hold something, a subfolder, so the check must look for files and not for
    // entries.
    std::filesystem::create_directories(dir.Path() / "empty" / "Scenes");
    std::filesystem::create_directories(dir.Path() / "nested" / "Scenes");
    // The one file lies a level down, so the search has to go into subfolders.
    WriteFile(dir.File("nested/Scenes/Lobby.json"), "{}");
    WriteFile(dir.File("plain.json"), "{}");
    struct Case {
        std::string Dir;
        std::string Problem;
    };
    const Case cases[] = {
        {dir.File("nested"), ""},
        {dir.File("missing"), "the content folder '" + dir.File("missing") + "' does not exist"},
        {dir.File("empty"), "the content folder '" + dir.File("empty") + "' holds no files"},
        {dir.File("plain.json"), "the content folder '" + dir.File("plain.json") + "' is not a folder"},
    };
    // The check returns the problem as text for the player, and an empty text when there is none.
    for (const Case& c : cases) EXPECT_EQ(CheckContentFolder(c.Dir), c.Problem) << c.Dir;
}

TEST(StartupChecks, AnOutputFileMustBeWritableAndIsLeftAsItWas) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "folder");
    // The content shows later whether the trial truncated the file or wrote to it.
    WriteFile(dir.File("old.json"), "kept");
    struct Case {
        std::string Path;
        std::string Problem;
    };
    const std::string missing = dir.File("no-such-folder");
    // The first case does not exist yet and the second does; both are fine. In the last one a
    // plain file stands where the folder should be, which is reported as a folder that does not
    // exist.
    const Case cases[] = {
        {dir.File("new.png"), ""},
        {dir.File("old.json"), ""},
        {missing + "/shot.png", "--screenshot '" + missing + "/shot.png' cannot be written: the folder '" +
                                    missing + "' does not exist"},
        {dir.File("folder"), "--screenshot '" + dir.File("folder") + "' is a folder, not a file"},
        {dir.File("old.json") + "/shot.png", "--screenshot '" + dir.File("old.json") +
                                                 "/shot.png' cannot be written: the folder '" +
                                                 dir.File("old.json") + "' does not exist"},
    };
    // The option's name is passed in so that the message can begin with it.
    for (const Case& c : cases) EXPECT_EQ(CheckOutputFile("--screenshot", c.Path), c.Problem) << c.Path;
    // new.png passed the check, yet it must not be there afterwards.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"folder", "old.json"})) << "the trial left a file";
    EXPECT_EQ(ReadFile(dir.File("old.json")), "kept");
}

TEST(StartupChecks, AFolderThatTakesNoNewFileIsRefused) {
    // Permissions do not bind the superuser; the kernel's own folder takes no file from anyone.
    const std::string problem = CheckOutputFile("--dump-scene", "/sys/dump.json");
    // rfind with position 0 tests for a prefix. What follows the colon is left open and just
    // printed on failure.
    EXPECT_EQ(problem.rfind("--dump-scene '/sys/dump.json' cannot be written: ", 0), 0u) << problem;
    EXPECT_FALSE(std::filesystem::exists("/sys/dump.json"));
}

TEST(StartupChecks, TheSceneMustBeInTheContentsSceneList) {
    const std::vector<std::string> listed = {"Boot", "Lobby"};
    EXPECT_EQ(CheckSceneListed("Lobby", listed), "");
    // Names are compared with their case, and the message lists the choices so that a wrong one
    // can be put right.
    EXPECT_EQ(CheckSceneListed("lobby", listed),
              "--scene 'lobby' is not in the content's scene list (Boot, Lobby)");
    // An empty list has its own wording, since "()" would tell the reader nothing.
    EXPECT_EQ(CheckSceneListed("Lobby", {}),
              "--scene 'Lobby' is not in the content's scene list (which is empty)");
}
