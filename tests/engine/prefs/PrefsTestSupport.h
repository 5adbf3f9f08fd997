#pragma once
// Helpers shared by the preferences tests: a scratch folder, whole-file reads and writes, and
// other processes that write, lock or die beside the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

// A fresh folder under the temp directory, removed (permissions restored first) when the test ends.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sandbox-prefs-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
        _path = buffer.data();
    }
    ~TempDir() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(_path, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }

    // Names of the entries in the folder that start with this prefix, sorted.
    std::vector<std::string> Entries(const std::string& prefix = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path _path;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that no reader would take for anything: a repeatable pseudo-random sequence.
inline std::string NoiseBytes(size_t size, uint64_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        c = static_cast<char>(seed >> 56);
    }
    return bytes;
}

// Runs `body` in a forked child and gives its exit code, or 128 + the signal that ended it. SQLite
// connections must not cross a fork, so the parent should have no store open while calling this.
inline int RunInChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Forks a writer that never stops: `writer(readyFd)` writes one byte when it is ready and one after
// every save it completes. Waits for readiness and `saves` completed saves, then kills the writer
// with SIGKILL after `delay`, so the kill falls somewhere inside a later save. Fails the test when
// the writer did not die of the kill.
inline void KillWriterDuringASave(const std::function<void(int readyFd)>& writer, int saves,
                                  std::chrono::microseconds delay) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        writer(ready[1]);
        ::_exit(0);  // a writer that returns is reported below as having stopped by itself
    }
    ::close(ready[1]);
    char byte = 0;
    bool signalled = ::read(ready[0], &byte, 1) == 1;
    for (int i = 0; signalled && i < saves; ++i) signalled = ::read(ready[0], &byte, 1) == 1;
    if (signalled) std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    ::close(ready[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(signalled) << "the writer never reported its saves";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself: " << status;
}

// Another process that holds the store with these statements until told to let go.
class LockHolder {
public:
    LockHolder(const std::string& path, const char* sql) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe failed");
        std::fflush(nullptr);
        _pid = ::fork();
        if (_pid == 0) {
            sqlite3* db = nullptr;
            char byte = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                                sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK
                            ? 1
                            : 0;
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(release[0], &byte, 1);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        _release = release[1];
        char byte = 0;
        _holding = ::read(ready[0], &byte, 1) == 1 && byte == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { Release(); }
    bool Holding() const { return _holding; }
    void Release() {
        if (_pid <= 0) return;
        (void)!::write(_release, "x", 1);
        ::close(_release);
        ::waitpid(_pid, nullptr, 0);
        _pid = 0;
    }

private:
    pid_t _pid = 0;
    int _release = -1;
    bool _holding = false;
};

}  // namespace engine::test
