// Ctrl+C, a termination request or a closed terminal (SIGINT, SIGTERM, SIGHUP) while a command
// writes its files: the work stops at its next check, the temporary files go, and the old
// files stay as they were.
#pragma once

#include <atomic>
#include <csignal>
#include <stdexcept>

namespace vovazed::cli {

// Raised by the work that saw the interruption.
class Interrupted : public std::runtime_error {
  public:
    Interrupted() : std::runtime_error("interrupted") {}
};

// Catches the three signals for as long as it lives (one at a time).
class InterruptGuard {
  public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    static const std::atomic<bool>& Flag();
    // The signal that came, 0 for none.
    static int Signal();
    // The exit status of a run ended by it: 128 + the signal.
    static int ExitStatus() { return 128 + Signal(); }

  private:
    struct sigaction previous_[3];
};

}  // namespace vovazed::cli
