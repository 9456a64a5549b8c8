#pragma once

namespace velmora::motion {

// How long a view's own motion takes: a fade, an appear, the hold of a passing message. The
// terminal runs each as written; the view tests set a scale of 0, so every one ends at once and no
// test waits in real time for a look to settle. Looping motion (a spinner) is not scaled.
int duration(int ms);
double scale();
void setScale(double scale);

// Sets a scale for its lifetime: a test that watches a fade run gives it its real length.
class ScopedScale {
public:
    explicit ScopedScale(double scale) : m_previous(motion::scale()) { setScale(scale); }
    ~ScopedScale() { setScale(m_previous); }
    ScopedScale(const ScopedScale&) = delete;
    ScopedScale& operator=(const ScopedScale&) = delete;

private:
    double m_previous;
};

}  // namespace velmora::motion
