#pragma once

namespace velmora {

// Uniform random numbers.
class Random {
public:
    virtual ~Random() = default;
    // A fraction in [0, 1).
    virtual double fraction() = 0;
    // A whole number in [0, bound).
    virtual int bounded(int bound) = 0;
};

}  // namespace velmora
