#pragma once
/// Files named by content ("Audio/Click.wav", "Weapons/Rifle.json"): every opener resolves them
/// here, under the content root, so that content can neither reach outside its folder (`..`, an
/// absolute path, a link that leads out) nor stall the game on a pipe or a device. Only regular
/// files are opened.
#include <string>
#include <string_view>

namespace engine {

enum class ContentFileStatus {
    Ok,
    Missing,  ///< no such file (the caller says who asked for it)
    Refused,  ///< the path or what it names may not be read; `problem` says why
};

/// Why a path as content writes it may not name a content file ("is an absolute path", "leaves
/// the content folder", "is empty"), or empty when it may. Only the text is judged.
std::string ContentPathProblem(std::string_view path);

/// The file on disk for the content path `path` ("Audio/Click.wav"), when it is a regular file
/// under the content root. `problem` completes "<path> ..." ("is not a regular file").
ContentFileStatus ResolveContentFile(std::string_view path, std::string& fullPath, std::string& problem);

/// Reads the whole content file at `path`, as ResolveContentFile finds it; the file is opened
/// without waiting and read only when it is a regular file.
ContentFileStatus ReadContentBytes(std::string_view path, std::string& bytes, std::string& problem);

/// Reads a whole file by its path on disk when it is a regular file (no waiting on a pipe or a
/// device). False, with `problem` set ("cannot be opened", "is not a regular file").
bool ReadRegularFile(const std::string& fullPath, std::string& bytes, std::string& problem);

/// True when the file on disk is a regular file (following links); `problem` says otherwise.
bool IsRegularFile(const std::string& fullPath, std::string& problem);

}  // namespace engine
