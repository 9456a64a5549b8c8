#pragma once

#include <QString>
#include <optional>

namespace velmora::cups {

// What the CUPS scheduler says about one queue, asked directly: QPrinterInfo reports an idle
// queue that refuses jobs as ready, and nothing at all about a job once QPrinter has handed it on.
struct QueueState {
    bool found = false;      // the scheduler knows the queue
    bool accepting = false;  // printer-is-accepting-jobs
    bool stopped = false;    // printer-state "stopped" (paused, or halted by an error)
    QString name;            // the queue's name (the default's own name when none was asked)
};

// The queue named, or the default queue when the name is empty.
QueueState queueState(const QString& name);

enum class JobFate {
    Missing,  // the scheduler holds no job by that title: it was never queued
    Queued,   // pending, held, processing or completed
    Failed,   // stopped, cancelled or aborted
};

// The fate of the newest job of this user on the queue whose title is `title`.
JobFate jobFate(const QString& queue, const QString& title);

}  // namespace velmora::cups
