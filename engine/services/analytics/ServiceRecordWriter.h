#pragma once
/// One service stand-in's record: every call it gets as one JSON line, kept in memory (tests read
/// it there) and appended to its file in the user data folder. The file is opened once and
/// written each frame by FlushAll; a failed write logs one line and play goes on.
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A property value as the analytics services take them: text, a 32-bit integer or a double.
using ServiceValue = std::variant<std::string, int32_t, double>;
/// Property name to value, in the order the caller built them.
using ServiceProperties = std::vector<std::pair<std::string, ServiceValue>>;

class ServiceRecordWriter {
public:
    /// `relativePath` is under the user data folder, e.g. "analytics/mobile.jsonl".
    explicit ServiceRecordWriter(std::string relativePath);
    ~ServiceRecordWriter();
    ServiceRecordWriter(const ServiceRecordWriter&) = delete;
    ServiceRecordWriter& operator=(const ServiceRecordWriter&) = delete;

    /// Keeps `{"event": name, "properties": {...}}`.
    void Event(const std::string& name, const ServiceProperties& properties);
    /// Keeps `{"call": name, "properties": {...}}` (a set-up call, a revenue report).
    void Call(const std::string& name,
              const nlohmann::ordered_json& properties = nlohmann::ordered_json::object());

    /// The lines kept since the start or the last ClearMemory, oldest first.
    const std::vector<std::string>& Lines() const { return _lines; }
    /// Writes what is due, then forgets the lines kept in memory (the file keeps them).
    void ClearMemory();
    const std::string& RelativePath() const { return _relativePath; }

    /// Appends the lines not yet written to the file and flushes it.
    void Flush();
    /// Flushes every live writer (once a frame, and at exit).
    static void FlushAll();

    /// The properties as a JSON object in their order: texts as strings, integers as integers,
    /// doubles always with a decimal point.
    static nlohmann::ordered_json ToJson(const ServiceProperties& properties);

private:
    void Keep(const nlohmann::ordered_json& line);

    std::string _relativePath;
    std::vector<std::string> _lines;
    size_t _written = 0;  ///< lines of _lines already in the file (or given up on)
    std::ofstream _out;
    std::string _openedFolder;
    bool _failed = false;
};

}  // namespace engine
