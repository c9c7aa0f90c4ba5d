// Runs one batch of stands off the user-interface thread: its progress is read from the
// worker a few times a second, Cancel only raises a flag that the batch checks, and the end
// comes back to the user-interface thread as a signal.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace vovazed::ui {

// What a finished batch reports.
struct BatchReport {
    std::uint64_t read = 0;
    std::uint64_t assessed = 0;
    std::uint64_t withErrors = 0;
    struct RowError {
        std::uint64_t line = 0;  // line of the input file
        QString message;
    };
    std::vector<RowError> firstErrors;
    double seconds = 0;
    QString text;            // the whole summary for a person
    bool cancelled = false;  // stopped by Cancel: nothing was written
};

// The batch's own report of its progress; called from the worker.
struct BatchProgressSink {
    std::function<void(std::uint64_t stands, double fraction)> report;
};

// The work of one batch: it reports progress through the sink, stops soon after `cancel`
// is raised (saying so in its report) and throws on a failure (the message is shown as it
// is).
using BatchWork =
    std::function<BatchReport(const BatchProgressSink& progress, const std::atomic<bool>& cancel)>;

class BatchRunner : public QObject {
    Q_OBJECT
  public:
    enum class Outcome { kNone, kDone, kCancelled, kFailed };

    explicit BatchRunner(QObject* parent = nullptr);
    // Cancels a batch still running and waits for it to stop.
    ~BatchRunner() override;

    void Start(BatchWork work);
    void Cancel();
    bool Running() const { return running_; }

    Outcome LastOutcome() const { return outcome_; }
    const BatchReport& Report() const { return report_; }
    const QString& FailureMessage() const { return failure_; }

  signals:
    // stands done so far, the fraction of the input done (negative when unknown), stands per
    // second since the start.
    void Progress(std::uint64_t stands, double fraction, double standsPerSecond);
    void Finished();

  private:
    void Poll();
    void Done();

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<std::uint64_t> stands_{0};
    std::atomic<double> fraction_{-1};
    bool running_ = false;
    QTimer poll_;
    QElapsedTimer clock_;

    // Written by the worker before it signals its end, read after.
    Outcome outcome_ = Outcome::kNone;
    BatchReport report_;
    QString failure_;
};

}  // namespace vovazed::ui
