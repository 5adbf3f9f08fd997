/*
 * Checks how the sandbox program's arguments become options, where its data folder defaults to,
 * and what the scene dump reports. The parsing tests go through Parse, which puts the program name
 * in front and hands back options or an error text. The dump test builds a scene in this process
 * and reads the JSON back, while the last test starts the built program through the shell and
 * judges it by its exit status, log and dump file.
 */
#include "../scene/SceneTestSupport.h"

#include "engine/app/CommandLine.h"
#include "engine/app/SceneDump.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;
using namespace engine::test;

namespace {

class Dump : public SceneTest {};

// Has no behaviour because the dump test needs just a component whose type name can be looked for
// in the output.
class Lamp : public Component {};

// Takes the arguments by value, so putting argv[0] in front leaves the caller's list alone. The
// array gets no closing null pointer, so the parser has to stop at the count it is given.
std::optional<CommandLineOptions> Parse(std::vector<const char*> args, std::string* error = nullptr) {
    args.insert(args.begin(), "sandbox");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

}  // namespace

TEST(CommandLine, ParsesEveryOption) {
    auto o = Parse({"--headless", "--frames", "12", "--scene", "Lobby", "--content", "/c", "--data-dir", "/d",
                    "--dt", "0.015625", "--dump-scene", "out.json"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->Headless);
    EXPECT_EQ(o->Frames, 12);
    EXPECT_EQ(o->Scene, "Lobby");
    EXPECT_EQ(o->ContentDir, "/c");
    EXPECT_EQ(o->DataDir, "/d");
    // 0.015625 is exactly 1/64 and has an exact float form, so plain equality is right here.
    EXPECT_EQ(o->Dt, 1.0f / 64);
    EXPECT_EQ(o->DumpScene, "out.json");
    // Zero frames is a legal run when a dump is wanted; of the two outputs, it is the screenshot
    // that needs a frame, as the rejected cases below show.
    EXPECT_TRUE(Parse({"--frames", "0", "--dump-scene", "out.json"}));

    auto defaults = Parse({});
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->Headless);
    // -1 stands for "no frame count given". It cannot be confused with typed input, because
    // '--frames -1' is rejected.
    EXPECT_EQ(defaults->Frames, -1);
    EXPECT_EQ(defaults->Dt, 1.0f / 60);
    EXPECT_TRUE(defaults->ContentDir.empty());
}

// Each case must yield no options and exactly the expected message, so rewording a message in the
// parser means changing it here too.
TEST(CommandLine, RejectsBadInput) {
    struct Case {
        std::vector<const char*> Args;
        std::string Error;
    };
    // The shared start of the --dt messages. A case adds the rejected text in quotes, unchanged: '
    // 0.5' keeps its leading space.
    const std::string dtError = "--dt needs seconds as a plain decimal from 0.001 to 1 (like 0.015625), not ";
    // The --frames 0 and --screenshot pair is listed in both orders, because the conflict must be
    // found whichever option comes first. The --dt cases cover values just outside the range as
    // well as forms that common number parsers accept, such as exponents, hex, inf and a leading
    // plus.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "option '--frames' needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number of at least 0, not '-1'"},
        {{"--frames", "3x"}, "--frames needs a whole number of at least 0, not '3x'"},
        {{"--scene"}, "option '--scene' needs a value"},
        // Given empty is not "not given": an empty data folder must never become the player's own.
        {{"--data-dir", ""}, "option '--data-dir' needs a value, not an empty text"},
        {{"--content", ""}, "option '--content' needs a value, not an empty text"},
        {{"--scene", ""}, "option '--scene' needs a value, not an empty text"},
        {{"--screenshot", ""}, "option '--screenshot' needs a value, not an empty text"},
        {{"--frames", "0", "--screenshot", "a.png"},
         "--screenshot needs at least one frame, and --frames 0 runs none"},
        {{"--screenshot", "a.png", "--frames", "0"},
         "--screenshot needs at least one frame, and --frames 0 runs none"},
        {{"--dt", "0"}, dtError + "'0'"},
        {{"--dt", "fast"}, dtError + "'fast'"},
        {{"--dt", "0.0009"}, dtError + "'0.0009'"},
        {{"--dt", "1.5"}, dtError + "'1.5'"},
        {{"--dt", "2"}, dtError + "'2'"},
        {{"--dt", "1e-2"}, dtError + "'1e-2'"},
        {{"--dt", "0x1p-6"}, dtError + "'0x1p-6'"},
        {{"--dt", "inf"}, dtError + "'inf'"},
        {{"--dt", "nan"}, dtError + "'nan'"},
        {{"--dt", "+0.5"}, dtError + "'+0.5'"},
        {{"--dt", "-0.5"}, dtError + "'-0.5'"},
        {{"--dt", "0.5.1"}, dtError + "'0.5.1'"},
        {{"--dt", "."}, dtError + "'.'"},
        {{"--dt", " 0.5"}, dtError + "' 0.5'"},
        {{"--dt", "0,5"}, dtError + "'0,5'"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(Parse(c.Args, &error)) << c.Error;
        EXPECT_EQ(error, c.Error);
    }
}

TEST(CommandLine, DtTakesPlainDecimalsFromAThousandthToOneSecond) {
    struct Case {
        const char* Text;
        float Dt;
    };
    // Both ends of the range are allowed. A missing digit on one side of the point is fine ('.5',
    // '1.'), and so are extra zeros: '000.25' is still 0.25.
    const Case cases[] = {
        {"0.001", 0.001f}, {"1", 1.0f},  {"1.0", 1.0f},     {"0.015625", 1.0f / 64},
        {".5", 0.5f},      {"1.", 1.0f}, {"0.0100", 0.01f}, {"000.25", 0.25f},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = Parse({"--dt", c.Text}, &error);
        ASSERT_TRUE(o) << c.Text << ": " << error;
        // Compared without tolerance: the parsed value must round to the same float as the literal
        // in the table.
        EXPECT_EQ(o->Dt, c.Dt) << c.Text;
    }
}

TEST(CommandLine, DefaultDataDirFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the variable changes, since setenv and unsetenv may invalidate the text that
    // getenv pointed to. After this, old serves just to tell "was set" from "was not set".
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(DefaultDataDir(), "/tmp/xdg/sandbox");
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The fallback path is built on HOME, so it can be checked just where the environment has one.
    if (home && *home) {
        EXPECT_EQ(DefaultDataDir(), std::string(home) + "/.local/share/sandbox");
    }
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST_F(Dump, ListsEveryLiveObjectWithItsPlaceAndComponents) {
    Source->Add("Main", [](Scene& s) {
        GameObject* room = GameObject::Create("Room", &s);
        GameObject* lamp = GameObject::Create("Lamp", &s);
        lamp->GetTransform()->SetParent(room->GetTransform());
        lamp->GetTransform()->SetLocalPosition({1, 2, 3});
        lamp->GetTransform()->SetLocalEulerAngles({0, 90, 0});
        lamp->GetTransform()->SetLocalScale({2, 2, 2});
        lamp->SetLayer(5);
        lamp->SetTag("Light");
        lamp->AddComponent<Lamp>();
        lamp->AddComponent<Idle>();
        // Switched off itself while its parent Room stays on, so both activeSelf and
        // activeInHierarchy must come out false and the object must still be listed.
        lamp->SetActive(false);
    });
    Loop->Boot("Main");
    // Created last but expected first in the dump: objects of the kept scene come before those of
    // Main. Room and Lamp then follow at indexes 1 and 2.
    Object::DontDestroyOnLoad(GameObject::Create("Services"));
    const nlohmann::json dump = nlohmann::json::parse(SceneDumpText());
    EXPECT_EQ(dump["activeScene"], "Main");
    EXPECT_EQ(dump["scenes"], nlohmann::json::array({"Main"}));
    const auto& objects = dump["objects"];
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]["name"], "Services");
    EXPECT_EQ(objects[0]["scene"], "DontDestroyOnLoad");
    const auto& lamp = objects[2];
    EXPECT_EQ(lamp["path"], "Room/Lamp");
    EXPECT_EQ(lamp["scene"], "Main");
    EXPECT_EQ(lamp["activeSelf"], false);
    EXPECT_EQ(lamp["activeInHierarchy"], false);
    EXPECT_EQ(lamp["layer"], 5);
    EXPECT_EQ(lamp["tag"], "Light");
    EXPECT_EQ(lamp["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
    // The angle gets a tolerance for rounding, while the small whole numbers of position and scale
    // are exact in both float and JSON.
    EXPECT_NEAR(lamp["rotation"][1].get<double>(), 90.0, 1e-3);
    EXPECT_EQ(lamp["scale"], nlohmann::json::array({2.0, 2.0, 2.0}));
    EXPECT_EQ(lamp["components"], nlohmann::json::array({"Lamp", "Idle"}));

    // The parent folder does not exist, so opening the file must fail. The caller learns of it
    // through the false result and the log gets an error naming the path.
    LogCapture capture;
    EXPECT_FALSE(WriteSceneDump("/nonexistent-dir/dump.json"));
    EXPECT_TRUE(
        capture.Has(LogLevel::Error, "Scene dump could not be written to '/nonexistent-dir/dump.json'"));
}

TEST(SandboxProgram, HeadlessRunWritesTheLogAndTheDumpIntoTheDataDir) {
    const char* bin = std::getenv("SANDBOX_TEST_BIN_DIR");
    if (!bin) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/sandbox-app-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    // Neither "data" nor "nested" is created here: the program has to make the whole path before
    // it can write its log.
    const std::filesystem::path data = dir / "data" / "nested";
    // Content whose scene list is empty: the run has no scene at all.
    const std::filesystem::path content = dir / "content";
    std::filesystem::create_directories(content);
    std::ofstream(content / "SceneList.json") << R"({"scenes": []})";
    const std::string command =
        std::string(bin) + "/app/sandbox --headless --frames 5 --dt 0.015625 --data-dir " + data.string() +
        " --dump-scene " + (dir / "dump.json").string() + " --content " + content.string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // The exit code has a meaning only if the program ended by itself, so a death by signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream log(data / "sandbox.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("No boot scene: the build scene list is empty"), std::string::npos);
    EXPECT_NE(text.str().find("sandbox: 5 frames run"), std::string::npos);
    std::ifstream dumpFile(dir / "dump.json");
    const nlohmann::json dump = nlohmann::json::parse(dumpFile);
    // Without a scene only the game's app-lifetime objects ("~..."), kept across loads, are live.
    EXPECT_TRUE(dump["scenes"].empty());
    // rfind with start position 0 can match at the first character alone, so a result of 0 means
    // the name begins with '~'.
    for (const auto& object : dump["objects"])
        EXPECT_EQ(object["name"].get<std::string>().rfind('~', 0), 0u) << object.dump();
    EXPECT_TRUE(dump["activeScene"].is_null());
    std::filesystem::remove_all(dir);
}
