#include "engine/prefs/PrefsAside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Rename that refuses to replace an existing target, so two processes (or two corruptions within
// one second) never overwrite each other's aside file.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without RENAME_NOREPLACE: check, then rename (a narrow race, but never a delete).
    if (Exists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool NameIsFree(const std::string& candidate) {
    if (Exists(candidate)) return false;
    for (const char* suffix : kStoreSideSuffixes)
        if (Exists(candidate + suffix)) return false;
    return true;
}

}  // namespace

std::string MoveStoreAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + LocalStamp();
    for (int n = 0; n < 10000; ++n) {
        std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
        if (!NameIsFree(candidate)) continue;
        int rc = RenameNoReplace(path, candidate);
        if (rc == EEXIST) continue;
        if (rc != 0) {
            error = std::string("could not rename it: ") + std::strerror(rc);
            return {};
        }
        // The -wal in particular must go: left beside a new store, SQLite would replay it there.
        for (const char* suffix : kStoreSideSuffixes) {
            if (!Exists(path + suffix)) continue;
            rc = RenameNoReplace(path + suffix, candidate + suffix);
            if (rc != 0) {
                error = "moved it to " + candidate + " but not its " + suffix + " file: " + std::strerror(rc);
                return {};
            }
        }
        return candidate;
    }
    error = "no free name for the aside file";
    return {};
}

}  // namespace engine
