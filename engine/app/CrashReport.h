#pragma once
/// Makes a crash leave its reason in the log before the program ends: an uncaught exception writes
/// its message, a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) writes its name. The
/// program then ends as it would have without them (abort, or the signal's default action).

namespace engine {

/// Installs the terminate handler and the fatal signal handlers for the whole process.
void InstallCrashReport();

}  // namespace engine
