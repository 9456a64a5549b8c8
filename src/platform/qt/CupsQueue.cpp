#include "platform/qt/CupsQueue.h"

#include <cups/cups.h>

#include <QLibrary>

#include "platform/PrintService.h"

namespace velmora::cups {

namespace {

// The few calls made here, resolved from the library when first needed: linking it would load
// it, and the TLS stack it brings, into every terminal at start, printing to a folder or not.
// The header's own declarations give each pointer its type.
struct Library {
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetJobs2) getJobs2 = nullptr;
    decltype(&::cupsFreeJobs) freeJobs = nullptr;

    bool loaded() const { return getNamedDest && getOption && freeDests && getJobs2 && freeJobs; }
};

template <typename Function>
void resolve(QLibrary& library, Function& into, const char* name) {
    into = reinterpret_cast<Function>(library.resolve(name));
}

// nullptr when the library or one of its calls is missing (said once in the log): then no queue
// is found and no job is known.
const Library* library() {
    static const Library loaded = [] {
        Library cups;
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load()) {
            qCWarning(lcPrint).noquote()
                << "the printing system's library could not be loaded:" << library.errorString();
            return cups;
        }
        resolve(library, cups.getNamedDest, "cupsGetNamedDest");
        resolve(library, cups.getOption, "cupsGetOption");
        resolve(library, cups.freeDests, "cupsFreeDests");
        resolve(library, cups.getJobs2, "cupsGetJobs2");
        resolve(library, cups.freeJobs, "cupsFreeJobs");
        if (!cups.loaded())
            qCWarning(lcPrint).noquote()
                << "the printing system's library lacks a call:" << library.errorString();
        return cups;  // the library stays loaded: QLibrary does not unload on destruction
    }();
    return loaded.loaded() ? &loaded : nullptr;
}

}  // namespace

QueueState queueState(const QString& name) {
    QueueState state;
    const Library* cups = library();
    if (!cups)
        return state;
    const QByteArray asked = name.toLocal8Bit();
    cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT,
                                           asked.isEmpty() ? nullptr : asked.constData(), nullptr);
    if (!dest)
        return state;
    state.found = true;
    state.name = QString::fromLocal8Bit(dest->name);
    const char* accepting =
        cups->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // A scheduler too old to say is taken at its word that the queue exists.
    state.accepting = !accepting || qstrcmp(accepting, "false") != 0;
    const char* printerState = cups->getOption("printer-state", dest->num_options, dest->options);
    state.stopped = printerState && qstrcmp(printerState, "5") == 0;  // IPP_PSTATE_STOPPED
    cups->freeDests(1, dest);
    return state;
}

JobFate jobFate(const QString& queue, const QString& title) {
    const Library* cups = library();
    if (!cups)
        return JobFate::Missing;
    const QByteArray destName = queue.toLocal8Bit();
    const QByteArray wanted = title.toUtf8();
    cups_job_t* jobs = nullptr;
    const int count =
        cups->getJobs2(CUPS_HTTP_DEFAULT, &jobs, destName.constData(), 1, CUPS_WHICHJOBS_ALL);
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
    cups->freeJobs(count, jobs);
    return fate;
}

}  // namespace velmora::cups
