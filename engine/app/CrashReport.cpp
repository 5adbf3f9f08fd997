#include "engine/app/CrashReport.h"

#include "engine/core/Log.h"

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>

namespace engine {
namespace {

struct FatalSignal {
    int Number;
    const char* Line;  // written as it is: a signal handler builds no text
};

constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, "sandbox: crashed with signal SIGSEGV (invalid memory access)"},
    {SIGABRT, "sandbox: crashed with signal SIGABRT (aborted)"},
    {SIGBUS, "sandbox: crashed with signal SIGBUS (bad memory access)"},
    {SIGFPE, "sandbox: crashed with signal SIGFPE (arithmetic error)"},
    {SIGILL, "sandbox: crashed with signal SIGILL (illegal instruction)"},
};

// A stack of its own, so that running out of stack still gets its line written.
alignas(16) char g_signalStack[64 * 1024];

void OnFatalSignal(int number) {
    for (const FatalSignal& s : kFatalSignals)
        if (s.Number == number) Log::WriteFatal(s.Line);
    // The handler was reset to the default on entry; the signal then ends the program as usual.
    ::raise(number);
}

[[noreturn]] void OnTerminate() {
    std::string what = "sandbox: terminated without an exception";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = std::string("sandbox: uncaught exception: ") + e.what();
        } catch (...) {
            what = "sandbox: uncaught exception of an unknown type";
        }
    }
    // Buffered lines first, so the file reads in order; the message itself bypasses the logger,
    // which may be what was running.
    try {
        Log::Flush();
    } catch (...) {
    }
    Log::WriteFatal(what.c_str());
    std::signal(SIGABRT, SIG_DFL);  // the abort below is this crash, already written
    std::abort();
}

}  // namespace

void InstallCrashReport() {
    std::set_terminate(&OnTerminate);
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t own{};
        own.ss_sp = g_signalStack;
        own.ss_size = sizeof g_signalStack;
        ::sigaltstack(&own, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const FatalSignal& s : kFatalSignals) ::sigaction(s.Number, &action, nullptr);
}

}  // namespace engine
