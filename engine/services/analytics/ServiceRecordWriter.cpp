/*
 * Turns service calls into JSON lines and appends them to a file in batches. Event builds its line
 * by hand and Call goes through the JSON library; both add to `_lines`, and Flush writes those
 * from `_written` on. A writer enters a shared list when constructed and leaves it when destroyed,
 * which is how FlushAll reaches it. `_written` must not exceed the size of `_lines`, so whoever
 * empties the one resets the other.
 */
#include "engine/services/analytics/ServiceRecordWriter.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

// Built during the first writer's constructor, so the list is ready for static writers too and
// outlives them at exit.
std::vector<ServiceRecordWriter*>& Writers() {
    static std::vector<ServiceRecordWriter*> writers;
    return writers;
}

// Copies plain characters in runs: for a"b it appends a, then the escaped quote, then b after the
// loop. Bytes from 0x80 up pass unchanged, so UTF-8 text stays as it is.
void AppendEscaped(std::string& out, const std::string& text) {
    out += '"';
    const char* data = text.data();
    const size_t size = text.size();
    size_t run = 0;  // start of the characters not yet copied
    for (size_t i = 0; i < size; ++i) {
        // Without the cast, a signed char from 0x80 up would be negative and taken for a control
        // character.
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(data + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
                out += code;
            }
        }
    }
    out.append(data + run, size - run);
    out += '"';
}

void AppendValue(std::string& out, const ServiceValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        AppendEscaped(out, *text);
        return;
    }
    char digits[32];
    if (const auto* number = std::get_if<int32_t>(&value)) {
        out.append(digits,
                   static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, *number).ptr - digits));
        return;
    }
    const double real = std::get<double>(value);
    if (!std::isfinite(real)) {
        out += "null";  // JSON has no infinity or NaN
        return;
    }
    // The shortest text that reads back as the same double, always marked as a double.
    char* end = std::to_chars(digits, digits + sizeof digits, real).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
    // 3.0 comes out as 3 and gets .0 added, while 0.5 and 1e+20 are left alone.
    if (std::find_if(digits, end, [](char c) { return c == '.' || c == 'e'; }) == end) out += ".0";
}

}  // namespace

ServiceRecordWriter::ServiceRecordWriter(std::string relativePath) : _relativePath(std::move(relativePath)) {
    Writers().push_back(this);
}

ServiceRecordWriter::~ServiceRecordWriter() {
    Flush();
    std::erase(Writers(), this);
}

// When a name occurs twice, the object keeps the last value in the first one's place, whereas
// Event writes both.
nlohmann::ordered_json ServiceRecordWriter::ToJson(const ServiceProperties& properties) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& property : properties) {
        const auto& key = property.first;  // a plain name: clang lets no lambda capture a structured binding
        std::visit([&object, &key](const auto& v) { object[key] = v; }, property.second);
    }
    return object;
}

void ServiceRecordWriter::Event(const std::string& name, const ServiceProperties& properties) {
    // Written by hand: events are the bulk of the records, and this is the per-event cost.
    std::string line;
    line.reserve(64 + 32 * properties.size());
    line += "{\"event\":";
    AppendEscaped(line, name);
    line += ",\"properties\":{";
    for (size_t i = 0; i < properties.size(); ++i) {
        if (i > 0) line += ',';
        AppendEscaped(line, properties[i].first);
        line += ':';
        AppendValue(line, properties[i].second);
    }
    line += "}}";
    _lines.push_back(std::move(line));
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

// With five lines and `_written` at 3, the last two are appended and `_written` becomes 5.
void ServiceRecordWriter::Flush() {
    if (_written == _lines.size()) return;
    const std::string& folder = Application::PersistentDataPath();
    // Lines passed over here count as done, so they are not written later even if a folder
    // appears.
    if (folder.empty() || _failed) {
        // Without a data folder (most tests) the record lives in memory only.
        _written = _lines.size();
        return;
    }
    if (!_out.is_open() || _openedFolder != folder) {
        // Closing a stream that is not open sets its failbit; a successful open below clears it
        // again.
        _out.close();
        _openedFolder = folder;
        const std::filesystem::path path = std::filesystem::path(folder) / _relativePath;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        _out.open(path, std::ios::out | std::ios::app);
    }
    for (; _written < _lines.size(); ++_written) _out << _lines[_written] << '\n';
    _out.flush();
    // Checked after the flush, because buffered writes may fail only there. `_failed` is never
    // reset, so the warning comes once per writer.
    if (!_out.good()) {
        _failed = true;
        Log::Warning("Service records: '{}' cannot be written; the records stay in memory only",
                     _relativePath);
    }
}

void ServiceRecordWriter::FlushAll() {
    for (ServiceRecordWriter* writer : Writers()) writer->Flush();
}

}  // namespace engine
