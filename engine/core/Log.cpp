#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> Console;
    std::shared_ptr<spdlog::logger> File;
    bool ConsoleEnabled = true;
    std::vector<LogCapture*> Captures;
};

LogState& State() {
    static LogState state = [] {
        LogState s;
        s.Console = spdlog::stderr_color_st("sandbox");
        s.Console->set_pattern("[%l] %v");
        s.Console->set_level(spdlog::level::info);
        return s;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::err;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    for (LogCapture* capture : s.Captures) capture->_lines.push_back({level, std::string(text)});
    if (s.ConsoleEnabled) s.Console->log(ToSpd(level), "{}", text);
    if (s.File) s.File->log(ToSpd(level), "{}", text);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.File) {
        s.File->flush();
        spdlog::drop("sandbox_file");
        s.File.reset();
    }
    if (path.empty()) return;
    try {
        s.File = spdlog::basic_logger_st("sandbox_file", path, true);
        s.File->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.File->flush_on(spdlog::level::warn);
    } catch (const spdlog::spdlog_ex& e) {
        s.File.reset();
        Write(LogLevel::Warning, std::string("Log file could not be opened: ") + e.what());
    }
}

void Log::SetConsoleEnabled(bool enabled) { State().ConsoleEnabled = enabled; }

LogCapture::LogCapture() { State().Captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = State().Captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& line : _lines)
        if (line.Level == level) out.push_back(line.Text);
    return out;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.Level == level && l.Text == text; });
}

bool LogCapture::HasContaining(LogLevel level, std::string_view part) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.Level == level && l.Text.find(part) != std::string::npos;
    });
}

}  // namespace engine
