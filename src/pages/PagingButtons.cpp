/*
 * Moves paging figures from a reply into the shared state and sets the previous and next buttons
 * from it. A list stops both buttons while it asks for a page, then calls take and update on the
 * answer.
 */
#include "pages/PagingButtons.h"

#include <algorithm>
#include <limits>

#include "net/Reply.h"

namespace velmora::paging {

void stop(Toggle& previous, Toggle& next) {
    previous.setOn(false);
    previous.disarm();
    next.setOn(false);
    next.disarm();
}

void update(const PagingState& state, Toggle& previous, Toggle& next,
            std::function<void()> onPrevious, std::function<void()> onNext) {
    stop(previous, next);
    // Page 1 of 3 with 120 rows turns next on; page 1 of 2 with 49 rows does not. Previous has no
    // such minimum, so page 2 can still go back.
    if (state.currentPage < state.totalPages && state.totalSummaryAct >= kNextMinimumTotal) {
        next.setOn(true);
        next.arm(std::move(onNext));
    }
    if (state.currentPage > 1) {
        previous.setOn(true);
        previous.arm(std::move(onPrevious));
    }
}

bool take(const Reply& reply, const QString& totalKey, PagingState& state) {
    const std::optional<qint64> current = reply.integer(QStringLiteral("current_page"));
    const std::optional<qint64> total = reply.integer(QStringLiteral("total_pages"));
    const std::optional<qint64> count = reply.integer(totalKey);
    // Checked before the first write, so the state never mixes figures of two replies.
    if (!current || !total || !count)
        return false;
    // A page count past an int means more pages than anyone pages through.
    const auto bounded = [](qint64 value) {
        return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    };
    state.currentPage = bounded(*current);
    state.totalPages = bounded(*total);
    state.totalSummaryAct = bounded(*count);
    return true;
}

}  // namespace velmora::paging
