#pragma once

#include <QtGlobal>
#include <functional>
#include <utility>

namespace velmora {

// Each entry of a screen is one visit. A reply or a delayed step remembers the visit it was started
// in and acts only while that visit is still the current one, so leaving a screen and entering it
// again never lets an old reply act on the new visit.
using VisitId = quint64;

// Whether a visit is still the current one, as the shell that counts the visits knows it.
class VisitGuard {
public:
    VisitGuard() = default;
    explicit VisitGuard(std::function<bool(VisitId)> isCurrent)
        : m_isCurrent(std::move(isCurrent)) {}

    bool isCurrent(VisitId visit) const { return m_isCurrent && m_isCurrent(visit); }

    // The handler, made to do nothing once the visit it belongs to has ended.
    template <typename... Args>
    std::function<void(Args...)> guard(VisitId visit, std::function<void(Args...)> handler) const {
        return [isCurrent = m_isCurrent, visit, handler = std::move(handler)](Args... args) {
            if (isCurrent && isCurrent(visit))
                handler(std::forward<Args>(args)...);
        };
    }
    std::function<void()> guard(VisitId visit, std::function<void()> handler) const {
        return guard<>(visit, std::move(handler));
    }

private:
    std::function<bool(VisitId)> m_isCurrent;
};

}  // namespace velmora
