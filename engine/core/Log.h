#pragma once
/// The game's log: four levels (debug, info, warning, error) over spdlog, plus a capture sink that
/// tests use to assert exact lines. spdlog stays out of this header to keep builds fast.
#include <fmt/core.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Debug lines are for developers: captured, but below the console's and the file's level.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    /// Also writes the log to this file (the user data folder's log), from its start; empty path
    /// stops it. Warnings and errors reach the file at once; everything is flushed at exit.
    static void SetFile(const std::string& path);
    /// As SetFile, but the previous run's file is first kept as `path.1` (replacing an older one).
    static void StartRunFile(const std::string& path);
    /// Writes every buffered line to the file.
    static void Flush();
    /// Writes "[error] <text>" straight to the console and the log file with write(2) alone: safe
    /// in a signal handler, or while another thread is stuck inside the log.
    static void WriteFatal(const char* text) noexcept;
    /// Silences console output (tests keep their output readable); captures still see every line.
    static void SetConsoleEnabled(bool enabled);
};

/// While alive, records every log line written on this thread of control. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    /// Texts of the lines at one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    /// True when some line at this level has exactly this text.
    bool Has(LogLevel level, std::string_view text) const;
    /// True when some line at this level contains this text.
    bool HasContaining(LogLevel level, std::string_view part) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> _lines;
};

}  // namespace engine
