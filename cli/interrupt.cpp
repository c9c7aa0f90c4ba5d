/*
 * Records an arriving signal in two atomics that the working code polls, and puts the earlier
 * handlers back when the guard goes.
 */
#include "cli/interrupt.h"

namespace vovazed::cli {

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> interrupted{false};
std::atomic<int> signalSeen{0};

extern "C" void OnInterrupt(int signal) {
    // The number is stored before the flag, so code that sees the flag raised also finds the
    // signal.
    signalSeen.store(signal);
    interrupted.store(true);
}

}  // namespace

InterruptGuard::InterruptGuard() {
    // Cleared before the handlers go in; clearing afterwards could lose a fresh signal.
    interrupted.store(false);
    signalSeen.store(0);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait for the PDF helper wakes up
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

InterruptGuard::~InterruptGuard() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

const std::atomic<bool>& InterruptGuard::Flag() {
    return interrupted;
}

int InterruptGuard::Signal() {
    return signalSeen.load();
}

}  // namespace vovazed::cli
