#include "platform/qt/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProcess, "velmora.platform.process", QtInfoMsg)

namespace velmora {

bool setCoreDumpsAllowed(bool allowed) {
    if (allowed)
        return true;
    const rlimit none{0, 0};
    const bool limited = setrlimit(RLIMIT_CORE, &none) == 0;
    // Not dumpable also keeps a debugger of the same user from attaching to read the memory.
    const bool undumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    if (!limited || !undumpable)
        qCWarning(lcProcess) << "core dumps could not be switched off";
    return limited && undumpable;
}

}  // namespace velmora
