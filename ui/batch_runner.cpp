/*
 * Runs the work on a worker thread and publishes its progress through relaxed atomics, which a
 * timer turns into Progress signals on the object's own thread. The report, outcome and failure
 * text are plain members: the worker fills them, then queues Done, which joins it before emitting
 * Finished.
 */
#include "ui/batch_runner.h"

#include <exception>

namespace vovazed::ui {

BatchRunner::BatchRunner(QObject* parent) : QObject(parent) {
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, &BatchRunner::Poll);
}

// The worker uses this object's members, so it must end before they go; destroying a std::thread
// still joinable would also terminate the program.
BatchRunner::~BatchRunner() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void BatchRunner::Start(BatchWork work) {
    // Until Done has run, a second call is ignored and its work dropped.
    if (running_) return;
    if (worker_.joinable()) worker_.join();
    cancel_ = false;
    stands_ = 0;
    fraction_ = -1;
    outcome_ = Outcome::kNone;
    report_ = {};
    failure_.clear();
    running_ = true;
    clock_.start();
    poll_.start();
    worker_ = std::thread([this, work = std::move(work)] {
        BatchProgressSink sink{[this](std::uint64_t stands, double fraction) {
            stands_.store(stands, std::memory_order_relaxed);
            fraction_.store(fraction, std::memory_order_relaxed);
        }};
        try {
            report_ = work(sink, cancel_);
            // The batch, not the flag, tells whether it stopped: a Cancel pressed as it
            // finished comes too late to undo a file already in place.
            outcome_ = report_.cancelled ? Outcome::kCancelled : Outcome::kDone;
        } catch (const std::exception& e) {
            failure_ = QString::fromUtf8(e.what());
            outcome_ = Outcome::kFailed;
        } catch (...) {
            failure_ = QStringLiteral("Neznáma chyba");
            outcome_ = Outcome::kFailed;
        }
        QMetaObject::invokeMethod(this, &BatchRunner::Done, Qt::QueuedConnection);
    });
}

void BatchRunner::Cancel() {
    cancel_ = true;
}

void BatchRunner::Poll() {
    const std::uint64_t stands = stands_.load(std::memory_order_relaxed);
    const double seconds = clock_.elapsed() / 1000.0;
    // For example, 500 stands after 2000 ms give 250 a second.
    emit Progress(stands, fraction_.load(std::memory_order_relaxed),
                  seconds > 0 ? static_cast<double>(stands) / seconds : 0);
}

void BatchRunner::Done() {
    poll_.stop();
    if (worker_.joinable()) worker_.join();
    // One last reading, so that even a batch shorter than the timer's 100 ms reports its final
    // count.
    Poll();
    // Cleared before the signal, so that a handler of Finished can start the next batch.
    running_ = false;
    emit Finished();
}

}  // namespace vovazed::ui
