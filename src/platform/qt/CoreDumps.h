#pragma once

namespace velmora {

// A core dump of the terminal holds the typed passwords and the session token. Off, the process
// leaves none and cannot be read by another process of the same user; on (for support), the
// system's own limits apply. Returns false when the system refused.
bool setCoreDumpsAllowed(bool allowed);

}  // namespace velmora
