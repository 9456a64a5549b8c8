#pragma once

namespace velmora {

class Scheduler;
class FrameClock;
class WallClock;
class Transport;
class RecordStore;
class SecretStore;
class SoundBoard;
class UrlOpener;
class KeepAwake;
class Random;
class PrintService;

// The outside world as the models see it: one reference per seam. The terminal's composition
// root fills it with the Qt implementations; tests fill it with fakes.
struct Platform {
    Scheduler& scheduler;
    FrameClock& frames;
    WallClock& wallClock;
    Transport& transport;
    RecordStore& records;
    SecretStore& secrets;
    SoundBoard& sounds;
    UrlOpener& urls;
    KeepAwake& keepAwake;
    Random& random;
    PrintService& printer;
};

}  // namespace velmora
