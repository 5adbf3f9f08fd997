// Content paths are judged by their text first (cheap, and the same on every machine), then by
// what they name on disk: the real path must stay under the real content root, and only regular
// files are read. Opening without waiting matters for pipes: a plain open of a FIFO blocks until
// someone writes to it.
#include "engine/content/ContentPath.h"

#include "engine/content/Content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {
namespace {

/// The real path of an existing file or folder, or empty.
std::string RealPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, hence the free deleter. An
    // empty path means the current directory, matching how ResolveContentFile treats an empty
    // root.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.empty() ? "." : path.c_str(), nullptr),
                                                     &std::free);
    return real ? std::string(real.get()) : std::string();
}

// The separator check keeps "/data/content2/a" from passing as being under "/data/content". The
// folder itself does not count as under itself. "/" needs its own case because it already ends in
// the separator.
bool IsUnder(const std::string& path, const std::string& folder) {
    if (folder == "/") return !path.empty() && path.front() == '/';
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

}  // namespace

std::string ContentPathProblem(std::string_view path) {
    if (path.empty()) return "is empty";
    // The system calls take C strings and would stop at the NUL, opening a different file from the
    // one judged here.
    if (path.find('\0') != std::string_view::npos) return "holds a NUL character";
    if (path.front() == '/' || path.front() == '\\') return "is an absolute path";
    // The cast is needed because isalpha is undefined for negative char values.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return "is an absolute path";
    std::size_t start = 0;
    // Compares whole segments, so "a..b" passes but "Maps/../x" is refused even though it would
    // stay inside. For "a/.." the segments are "a" (0 to 1) and ".." (2 to 4).
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return "leaves the content folder";
        start = end + 1;
    }
    return {};
}

bool IsRegularFile(const std::string& fullPath, std::string& problem) {
    struct stat info {};
    if (::stat(fullPath.c_str(), &info) != 0) {
        problem = errno == ENOENT || errno == ENOTDIR
                      ? "does not exist"
                      : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
        return false;
    }
    return true;
}

ContentFileStatus ResolveContentFile(std::string_view path, std::string& fullPath, std::string& problem) {
    problem = ContentPathProblem(path);
    if (!problem.empty()) return ContentFileStatus::Refused;
    const std::string& root = Content::Root();
    fullPath = root.empty() ? std::string(path) : root + "/" + std::string(path);
    struct stat info {};
    if (::stat(fullPath.c_str(), &info) != 0) {
        // ENOTDIR means that a parent in the path is a file, so nothing can exist below it; that
        // counts as missing too.
        if (errno == ENOENT || errno == ENOTDIR) {
            problem = "does not exist";
            return ContentFileStatus::Missing;
        }
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return ContentFileStatus::Refused;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
        return ContentFileStatus::Refused;
    }
    // A link may lead out of the folder although the text stays inside it.
    const std::string realFile = RealPath(fullPath);
    // The root is resolved as well, since it may itself be reached through a link and would then
    // not match the file's real path.
    const std::string realRoot = RealPath(root);
    if (realFile.empty() || realRoot.empty() || !IsUnder(realFile, realRoot)) {
        problem = "leaves the content folder through a link";
        return ContentFileStatus::Refused;
    }
    return ContentFileStatus::Ok;
}

bool ReadRegularFile(const std::string& fullPath, std::string& bytes, std::string& problem) {
    bytes.clear();
    // O_CLOEXEC keeps the descriptor from being inherited by programs the process starts.
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = errno == ENOENT || errno == ENOTDIR
                      ? "does not exist"
                      : std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Checks the descriptor and not the path, because the path may name something else by the time
    // it is opened.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) problem = "is not a regular file";
    // The size only saves reallocations. The loop reads until end of file, so a file that grows or
    // shrinks meanwhile is still handled.
    if (ok && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    // A read interrupted by a signal (EINTR) is simply tried again; other errors end the loop.
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            ok = false;
        }
    }
    ::close(fd);
    // A failure halfway leaves no partial content for the caller.
    if (!ok) bytes.clear();
    return ok;
}

ContentFileStatus ReadContentBytes(std::string_view path, std::string& bytes, std::string& problem) {
    std::string fullPath;
    const ContentFileStatus status = ResolveContentFile(path, fullPath, problem);
    if (status != ContentFileStatus::Ok) return status;
    // Once resolved, a file that fails to open or read is reported as Refused, even if it vanished
    // in between.
    return ReadRegularFile(fullPath, bytes, problem) ? ContentFileStatus::Ok : ContentFileStatus::Refused;
}

}  // namespace engine
