#pragma once

#include <array>

namespace velmora::reel {

inline constexpr int kPictureCount = 12;

// Our reel artwork is a circular strip of the twelve pictures in picture order. Its spin
// animation moves the strip one step per display frame, kStepsPerSlot steps from one picture to
// the next, so a whole turn of the strip is kLoopSteps steps.
inline constexpr int kStepsPerSlot = 6;
inline constexpr int kLoopSteps = kStepsPerSlot * kPictureCount;

// reelStops: the step of the spin animation, counted in display frames from its start, at which
// each picture (by index) rests in the window. A stop lies past the strip's first whole turn, so a
// reel put at its stop has visibly gone round once.
inline constexpr std::array<int, kPictureCount> reelStops = [] {
    std::array<int, kPictureCount> stops{};
    for (int index = 0; index < kPictureCount; ++index)
        stops[index] = kLoopSteps + kStepsPerSlot * index;
    return stops;
}();

// Where the strip stands at a step, in slots: 0 is picture 1 centred in the window, 1.5 is
// halfway from picture 2 to picture 3. Wraps after the last picture.
inline constexpr double slotAtStep(int step) {
    const int within = ((step % kLoopSteps) + kLoopSteps) % kLoopSteps;
    return double(within) / kStepsPerSlot;
}

}  // namespace velmora::reel
