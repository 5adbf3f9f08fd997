// Paths named by content stay under the content root and name regular files: a path that leaves
// the folder (`..`, an absolute path, a link that leads out) or names a pipe or a device is one
// error line naming the file and the field, and nothing is opened that could block the game.
#include "SceneContentSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentPath.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace engine;
using namespace content_test;

namespace {

/// The content root is the folder "content" of the scratch folder, so that "../outside" names a
/// real file beside it.
class ContentPaths : public SceneContentTest {
protected:
    // The content root is moved after the base fixture's SetUp, so this is the setting the tests
    // run with. The files outside exist and are well formed, so a load that fails is stopped by
    // the path rule and not by a missing or broken file.
    void SetUp() override {
        SceneContentTest::SetUp();
        Content::SetRoot((Files.Root() / "content").string());
        Files.Write("outside/Secret.json", R"({"$type": "WeaponConfig", "Damage": 99})");
        Files.Write("outside/Crate.json", R"({"name": "Crate"})");
        Files.Write("content/Weapons/Rifle.json", R"({"$type": "WeaponConfig", "Damage": 20})");
    }
    // Joins the path without checking it, for tests that create links and pipes directly on disk.
    std::filesystem::path InContent(const std::string& relative) const {
        return Files.Root() / "content" / relative;
    }
};

/// Unblocks readers stuck on a pipe if the code under test ever opens one: after a few seconds it
/// opens each pipe for writing (which succeeds only while a reader waits) and closes it again, so
/// a regression fails the test instead of hanging it.
class PipeWatchdog {
public:
    explicit PipeWatchdog(std::vector<std::filesystem::path> pipes)
        : _pipes(std::move(pipes)), _thread([this] { Watch(); }) {}
    // Setting the flag under the mutex keeps the wake-up from slipping in between the thread's
    // check of it and its sleep. The lock is released before join, because Watch needs the mutex
    // to return and would otherwise deadlock with the destructor. Joining here also keeps the
    // members alive until the thread has ended.
    ~PipeWatchdog() {
        {
            std::lock_guard lock(_mutex);
            _done = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    // Read from the test thread without the mutex, which is why the flag is atomic.
    bool Fired() const { return _fired; }

private:
    void Watch() {
        std::unique_lock lock(_mutex);
        // wait_for returns the predicate's value: true once the destructor has set _done, which
        // ends the loop, or false after five seconds without it, which runs the body. The loop
        // then waits again, so a reader that gets stuck later is freed on a later round.
        while (!_wake.wait_for(lock, std::chrono::seconds(5), [this] { return _done; })) {
            // O_NONBLOCK keeps the watchdog itself from hanging: opening a pipe for writing when
            // nobody reads it fails at once with a negative descriptor, and that pipe is skipped.
            _fired = true;
            for (const auto& pipe : _pipes)
                if (int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
        }
    }
    std::vector<std::filesystem::path> _pipes;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _done = false;
    std::atomic<bool> _fired = false;
    // Declared last because members are constructed in declaration order: the thread starts using
    // the mutex, the condition and the flags at once, so they must exist before it.
    std::thread _thread;
};

TEST(ContentPathText, OnlyRelativePathsThatStayInsideMayNameContent) {
    struct Case {
        const char* Path;
        const char* Problem;
    };
    // Only a whole ".." component climbs, so "..ogg" is an ordinary name. Depth is what counts:
    // Weapons/../../Secret goes down one level and up two, ending one above the root. Backslashes
    // separate components as well, and a leading one makes a path absolute, as does a drive
    // letter.
    const Case cases[] = {
        {"Weapons/Rifle.json", ""},
        {"./Weapons/Rifle", ""},
        {"Audio/..ogg", ""},
        {"", "is empty"},
        {"../Secret", "leaves the content folder"},
        {"Weapons/../../Secret", "leaves the content folder"},
        {"Weapons\\..\\..\\Secret", "leaves the content folder"},
        {"..", "leaves the content folder"},
        {"/etc/passwd", "is an absolute path"},
        {"\\Windows", "is an absolute path"},
        {"C:/Secret", "is an absolute path"},
    };
    for (const Case& c : cases) EXPECT_EQ(ContentPathProblem(c.Path), c.Problem) << c.Path;
    // The length is given because a view built from the bare literal would stop at the NUL and see
    // only "a".
    EXPECT_EQ(ContentPathProblem(std::string_view("a\0b", 3)), "holds a NUL character");
}

// Each case breaks one field of an otherwise valid file. The object holding the field must still
// load with that field left empty, and the log must hold exactly the one line.
TEST_F(ContentPaths, EveryOpenerRefusesAPathThatLeavesTheContentFolder) {
    struct Case {
        const char* File;
        const char* Text;
        const char* Line;
    };
    const Case cases[] = {
        {"Arena.json", R"({"$type": "ArenaSettings", "StartWeapon": {"$asset": "../outside/Secret"}})",
         R"(Arena.json: field "StartWeapon" names "../outside/Secret", which leaves the content folder)"},
        {"Arena.json",
         R"({"$type": "ArenaSettings", "StartWeapon": {"$asset": "Weapons/../../outside/Secret"}})",
         R"(Arena.json: field "StartWeapon" names "Weapons/../../outside/Secret", which leaves the content folder)"},
        {"Arena.json", R"({"$type": "ArenaSettings", "StartWeapon": {"$asset": "/etc/passwd"}})",
         R"(Arena.json: field "StartWeapon" names "/etc/passwd", which is an absolute path)"},
        {"Arena.json", R"({"$type": "ArenaSettings", "Sky": "../outside/Sky.png"})",
         R"(Arena.json: field "Sky" names the image "../outside/Sky.png", which leaves the content folder)"},
        {"Arena.json", R"({"$type": "ArenaSettings", "Icon": {"path": "/dev/zero", "rect": [0, 0, 1, 1]}})",
         R"(Arena.json: field "Icon" names the image "/dev/zero", which is an absolute path)"},
        {"Box.json", R"({"name": "Box", "children": [{"$template": "../outside/Crate"}]})",
         R"(Box.json: children[0]: field "$template" names "../outside/Crate", which leaves the content folder)"},
        {"Box.json",
         R"({"name": "Box", "components": [{"$type": "Hatch", "Spawn": {"$template": "..\\outside\\Crate"}}]})",
         R"(Box.json: components[0]: field "Spawn" names "..\outside\Crate", which leaves the content folder)"},
        {"Box.json",
         R"({"name": "Box", "components": [{"$type": "AudioSource", "Clip": "../outside/Click.wav"}]})",
         R"(Box.json: components[0]: field "Clip" names the sound "../outside/Click.wav", which leaves the content folder)"},
        {"Box.json", R"({"name": "Box", "components": [{"$type": "AudioSource", "Clip": "/dev/zero"}]})",
         R"(Box.json: components[0]: field "Clip" names the sound "/dev/zero", which is an absolute path)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Arena and Box are rewritten for case after case, so a cached copy would hide the new
        // text.
        Content::ClearCache();
        Files.Write(std::string("content/") + c.File, c.Text);
        LogCapture capture;
        if (std::string(c.File) == "Arena.json") {
            auto arena = Content::Load<ArenaSettings>("Arena");
            ASSERT_NE(arena, nullptr);
            EXPECT_FALSE(arena->StartWeapon);
            EXPECT_TRUE(arena->Sky.IsEmpty());
            EXPECT_TRUE(arena->Icon.IsEmpty());
        } else {
            ObjRef<GameObject> box = Content::LoadTemplate("Box");
            ASSERT_TRUE(box);
            // The box with a refused child template gets no child at all, not an empty
            // placeholder; the other boxes never had one.
            EXPECT_EQ(box->GetTransform()->ChildCount(), 0u);
            // Only some cases give the box this component, so its absence is not a failure here;
            // the log comparison below still checks that the case did its work.
            if (auto* source = box->GetComponent<AudioSource>()) {
                EXPECT_TRUE(source->Clip.IsEmpty());
            }
            if (auto* hatch = box->GetComponent<Hatch>()) {
                EXPECT_FALSE(hatch->Spawn);
            }
        }
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{c.Line});
    }
}

TEST_F(ContentPaths, ScenesAndCodeCannotNameFilesOutsideEither) {
    Files.Write("content/SceneList.json", R"({"scenes": ["Lobby", "../outside/Lobby"]})");
    Files.Write("content/Scenes/Lobby.json", R"({"objects": []})");
    Files.Write("outside/Lobby.json", R"({"objects": [{"name": "Stranger"}]})");
    LogCapture capture;
    // One bad entry does not fail the list: it is dropped with an error and Lobby is still
    // installed.
    ASSERT_TRUE(Content::InstallScenes());
    EXPECT_EQ(SceneManager::BuildScenes(), std::vector<std::string>{"Lobby"});
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        std::vector<std::string>{
            R"(SceneList.json: field "scenes[1]" names scene "../outside/Lobby", which leaves the content folder)"});
    // Scene files live in Scenes, so two steps up from there reach outside/Lobby.json, which
    // really exists. The answer must be no all the same.
    EXPECT_FALSE(SceneManager::HasScene("../../outside/Lobby"));

    capture.Clear();
    // A path passed by code has no file or field to blame, so the error line starts with the path
    // itself, with .json appended.
    EXPECT_EQ(Content::Load<WeaponConfig>("../outside/Secret"), nullptr);
    EXPECT_FALSE(Content::LoadTemplate("../outside/Crate"));
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{"../outside/Secret.json: leaves the content folder; not read",
                                        "../outside/Crate.json: leaves the content folder; not read"}));
    // The leading slash is accepted here and means the content root, whereas a reference inside a
    // content file that starts with a slash is refused as absolute.
    ASSERT_NE(Content::Load<WeaponConfig>("/Weapons/Rifle"), nullptr);  // code may write the root's own slash
}

TEST_F(ContentPaths, ALinkMayPointWithinTheFolderButNotOutOfIt) {
    // A relative link target is resolved from the link's own folder, so this one leads to
    // content/Weapons/Rifle.json and stays inside.
    std::filesystem::create_symlink("Weapons/Rifle.json", InContent("Alias.json"));
    std::filesystem::create_symlink(Files.Root() / "outside/Secret.json", InContent("Leak.json"));
    // Here the link is a folder in the middle of the path and Secret.json itself is a regular
    // file, so looking only at the last component would miss the escape.
    std::filesystem::create_directory_symlink(Files.Root() / "outside", InContent("Elsewhere"));
    LogCapture capture;
    auto alias = Content::Load<WeaponConfig>("Alias");
    ASSERT_NE(alias, nullptr);
    // 20 is the damage in Rifle.json, which shows that the link was followed; the file outside
    // holds 99.
    EXPECT_EQ(alias->Damage, 20);
    EXPECT_EQ(Content::Load<WeaponConfig>("Leak"), nullptr);
    EXPECT_EQ(Content::Load<WeaponConfig>("Elsewhere/Secret"), nullptr);
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Leak.json: leaves the content folder through a link; not read",
                  "Elsewhere/Secret.json: leaves the content folder through a link; not read"}));
}

TEST_F(ContentPaths, PipesAndDevicesNamedByContentAreRefusedWithoutWaiting) {
    // The folders are made first because neither mkfifo nor create_symlink creates missing
    // parents.
    std::filesystem::create_directories(InContent("Audio"));
    std::filesystem::create_directories(InContent("Images"));
    std::filesystem::create_directories(InContent("Scenes"));
    const std::vector<std::filesystem::path> pipes = {InContent("Pipe.json"), InContent("Audio/Pipe.wav"),
                                                      InContent("Images/Pipe.png"),
                                                      InContent("Scenes/Pipe.json")};
    for (const auto& pipe : pipes) ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe;
    // Reading /dev/zero never reaches an end, so a loader that read it to the end would not
    // return. The link itself lies inside the content folder.
    std::filesystem::create_symlink("/dev/zero", InContent("Zero.json"));
    std::filesystem::create_symlink("/dev/zero", InContent("Audio/Zero.wav"));
    Files.Write("content/Radio.json", R"({"name": "Radio", "components": [
        {"$type": "AudioSource", "Clip": "Audio/Pipe.wav"}, {"$type": "AudioSource", "Clip": "Audio/Zero.wav"}]})");
    Files.Write("content/Arena.json", R"({"$type": "ArenaSettings", "StartWeapon": {"$asset": "Pipe"}})");
    Files.Write("content/SceneList.json", R"({"scenes": ["Pipe"]})");

    // Started once the pipes exist and before the first load, so every open below is covered. It
    // keeps its own copy of the list and stops when the test leaves this scope.
    PipeWatchdog watchdog(pipes);
    LogCapture capture;
    EXPECT_EQ(Content::Load<WeaponConfig>("Zero"), nullptr);
    auto arena = Content::Load<ArenaSettings>("Arena");
    ASSERT_NE(arena, nullptr);
    EXPECT_FALSE(arena->StartWeapon);
    ObjRef<GameObject> radio = Content::LoadTemplate("Radio");
    ASSERT_TRUE(radio);
    for (AudioSource* source : radio->GetComponents<AudioSource>()) EXPECT_TRUE(source->Clip.IsEmpty());
    // The renderer reads images through the same opener.
    std::string bytes, problem;
    // This call hands the reason back in problem and logs nothing itself, so the expected lines
    // below do not mention the image.
    EXPECT_EQ(ReadContentBytes("Images/Pipe.png", bytes, problem), ContentFileStatus::Refused);
    EXPECT_EQ(problem, "is not a regular file");
    // A scene list naming a pipe: the scene does not count as there, and loading it is one line.
    Content::InstallScenes();
    EXPECT_FALSE(SceneManager::HasScene("Pipe"));
    // Had any call above blocked on a pipe for five seconds, the watchdog would have freed it and
    // set this flag, so a wait shows up as a failure even if the results are right.
    EXPECT_FALSE(watchdog.Fired());
    // The lines follow the order of the loads. The arena's reference to the pipe yields only the
    // line about Pipe.json, with none for the field left empty.
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "Zero.json: is not a regular file; not read",
            "Pipe.json: is not a regular file; not read",
            R"(Radio.json: components[0]: field "Clip" names the sound "Audio/Pipe.wav", which is not a regular file)",
            R"(Radio.json: components[1]: field "Clip" names the sound "Audio/Zero.wav", which is not a regular file)",
            R"(SceneList.json: field "scenes[0]" names scene "Pipe", which has no file Scenes/Pipe.json)",
        }));
}

}  // namespace
