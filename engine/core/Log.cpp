/*
 * Sends each log line to every live capture, then to a stderr logger and an optional file logger,
 * all held in one state object built on first use. SetFile swaps the file logger and opens a
 * second descriptor on the same path. WriteFatal uses only that descriptor and stderr, never the
 * loggers. The loggers are spdlog's single-threaded kind and the state has no lock, so ordinary
 * logging belongs on one thread.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> Console;
    std::shared_ptr<spdlog::logger> File;
    bool ConsoleEnabled = true;
    std::vector<LogCapture*> Captures;
};

// A second descriptor on the log file, for lines written where the logger cannot be used.
std::atomic<int> g_fatalFd = -1;

void CloseFatalFd() {
    // Taking the number out before closing means later readers find -1 and skip it, and a repeated
    // call closes nothing.
    const int fd = g_fatalFd.exchange(-1);
    if (fd >= 0) ::close(fd);
}

// A single write may take only part of the text, so the loop advances by what was accepted; an
// error or a zero result drops the rest.
void WriteAll(int fd, const char* text, size_t length) noexcept {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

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
        case LogLevel::Debug: return spdlog::level::debug;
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
    CloseFatalFd();
    if (s.File) {
        s.File->flush();
        // spdlog keeps loggers by name and throws on a duplicate, so the old one must leave the
        // registry before the name is used again.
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
        // The file logger is already null here, so this warning reaches only the captures and the
        // console.
        Write(LogLevel::Warning, std::string("Log file could not be opened: ") + e.what());
        return;
    }
    // Appending, like the logger, so both land at the end of the file in the order written.
    g_fatalFd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // Registered once, however often the file changes. State() was built earlier in this call, so
    // the exit handler runs before the state is destroyed.
    static const bool flushAtExit = std::atexit([] { Log::Flush(); }) == 0;
    (void)flushAtExit;
}

void Log::StartRunFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".1", ec);
    // A missing file sets no error, so a first run gives no warning. The text is kept until the
    // new file is open, so that the warning lands in it.
    const std::string keepError = ec ? ec.message() : "";
    SetFile(path);
    if (!keepError.empty())
        Write(LogLevel::Warning, "The previous log could not be kept as '" + path + ".1': " + keepError);
}

void Log::Flush() {
    LogState& s = State();
    if (s.File) s.File->flush();
}

void Log::WriteFatal(const char* text) noexcept {
    constexpr char kPrefix[] = "[error] ";
    size_t length = 0;
    while (text[length] != '\0') ++length;
    // With no log file the second descriptor is -1 and is skipped.
    for (int fd : {STDERR_FILENO, g_fatalFd.load()}) {
        if (fd < 0) continue;
        WriteAll(fd, kPrefix, sizeof kPrefix - 1);
        WriteAll(fd, text, length);
        WriteAll(fd, "\n", 1);
    }
}

void Log::SetConsoleEnabled(bool enabled) { State().ConsoleEnabled = enabled; }

LogCapture::LogCapture() { State().Captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = State().Captures;
    // Removal goes by address, so captures may end in any order.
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
