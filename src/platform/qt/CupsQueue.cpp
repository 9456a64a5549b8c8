#include "platform/qt/CupsQueue.h"

#include <cups/cups.h>

namespace velmora::cups {

QueueState queueState(const QString& name) {
    QueueState state;
    const QByteArray asked = name.toLocal8Bit();
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, asked.isEmpty() ? nullptr : asked.constData(), nullptr);
    if (!dest)
        return state;
    state.found = true;
    state.name = QString::fromLocal8Bit(dest->name);
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // A scheduler too old to say is taken at its word that the queue exists.
    state.accepting = !accepting || qstrcmp(accepting, "false") != 0;
    const char* printerState = cupsGetOption("printer-state", dest->num_options, dest->options);
    state.stopped = printerState && qstrcmp(printerState, "5") == 0;  // IPP_PSTATE_STOPPED
    cupsFreeDests(1, dest);
    return state;
}

JobFate jobFate(const QString& queue, const QString& title) {
    const QByteArray destName = queue.toLocal8Bit();
    const QByteArray wanted = title.toUtf8();
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, destName.constData(), 1, CUPS_WHICHJOBS_ALL);
    JobFate fate = JobFate::Missing;
    int newest = 0;
    for (int i = 0; i < count; ++i) {
        const cups_job_t& job = jobs[i];
        if (job.id <= newest || !job.title || wanted != job.title)
            continue;
        newest = job.id;
        switch (job.state) {
            case IPP_JSTATE_STOPPED:
            case IPP_JSTATE_CANCELED:
            case IPP_JSTATE_ABORTED:
                fate = JobFate::Failed;
                break;
            default:
                fate = JobFate::Queued;
                break;
        }
    }
    cupsFreeJobs(count, jobs);
    return fate;
}

}  // namespace velmora::cups
