#include "engine/services/analytics/ServiceRecordWriter.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

std::vector<ServiceRecordWriter*>& Writers() {
    static std::vector<ServiceRecordWriter*> writers;
    return writers;
}

}  // namespace

ServiceRecordWriter::ServiceRecordWriter(std::string relativePath) : _relativePath(std::move(relativePath)) {
    Writers().push_back(this);
}

ServiceRecordWriter::~ServiceRecordWriter() {
    Flush();
    std::erase(Writers(), this);
}

nlohmann::ordered_json ServiceRecordWriter::ToJson(const ServiceProperties& properties) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties)
        std::visit([&object, &key](const auto& v) { object[key] = v; }, value);
    return object;
}

void ServiceRecordWriter::Event(const std::string& name, const ServiceProperties& properties) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["properties"] = ToJson(properties);
    Keep(line);
}

void ServiceRecordWriter::Call(const std::string& name, const nlohmann::ordered_json& properties) {
    nlohmann::ordered_json line;
    line["call"] = name;
    line["properties"] = properties;
    Keep(line);
}

void ServiceRecordWriter::Keep(const nlohmann::ordered_json& line) {
    // A text that is not UTF-8 is written with replacement characters rather than losing the line.
    _lines.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void ServiceRecordWriter::ClearMemory() {
    Flush();
    _lines.clear();
    _written = 0;
}

void ServiceRecordWriter::Flush() {
    if (_written == _lines.size()) return;
    const std::string& folder = Application::PersistentDataPath();
    if (folder.empty() || _failed) {
        // Without a data folder (most tests) the record lives in memory only.
        _written = _lines.size();
        return;
    }
    if (!_out.is_open() || _openedFolder != folder) {
        _out.close();
        _openedFolder = folder;
        const std::filesystem::path path = std::filesystem::path(folder) / _relativePath;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        _out.open(path, std::ios::out | std::ios::app);
    }
    for (; _written < _lines.size(); ++_written) _out << _lines[_written] << '\n';
    _out.flush();
    if (!_out.good()) {
        _failed = true;
        Log::Warning("Service records: '{}' cannot be written; the records stay in memory only", _relativePath);
    }
}

void ServiceRecordWriter::FlushAll() {
    for (ServiceRecordWriter* writer : Writers()) writer->Flush();
}

}  // namespace engine
