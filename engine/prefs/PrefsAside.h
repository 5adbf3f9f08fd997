#pragma once
/// Internal to the preferences store: moving a bad store file out of the way without losing it.
#include <string>

namespace engine {

/// Side files SQLite keeps next to a store; they belong to it and move with it.
inline constexpr const char* kStoreSideSuffixes[] = {"-wal", "-shm", "-journal"};

/// Renames the store at `path` and its side files to "<path>.corrupt-YYYYMMDD-HHMMSS[-n]" (local
/// time), choosing a name that no earlier aside file uses. Returns the new name, or empty with
/// `error` set; nothing is ever deleted.
std::string MoveStoreAside(const std::string& path, std::string& error);

}  // namespace engine
