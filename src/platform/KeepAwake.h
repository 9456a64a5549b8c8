#pragma once

namespace velmora {

// Keeps the machine from idling into sleep or the screen saver while the terminal runs.
// Asking again while already held does nothing; failing to hold it never stops the terminal.
class KeepAwake {
public:
    virtual ~KeepAwake() = default;
    virtual void hold() = 0;
};

}  // namespace velmora
