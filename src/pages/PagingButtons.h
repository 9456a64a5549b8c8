#pragma once

#include <functional>

#include "base/Controls.h"
#include "base/Session.h"

namespace velmora {

class Reply;

// The previous and next buttons of a paged list over the shared paging state.
namespace paging {

// Next needs a later page and at least this many rows in total.
inline constexpr int kNextMinimumTotal = 50;

// Both off and not answering, while a page is asked for.
void stop(Toggle& previous, Toggle& next);

// Both off; then next on when a later page exists and the total reaches kNextMinimumTotal,
// previous on when the page is past the first.
void update(const PagingState& state, Toggle& previous, Toggle& next,
            std::function<void()> onPrevious, std::function<void()> onNext);

// The reply's current page, page count and total under totalKey into the state; false, leaving
// the state alone, when one of them is missing.
bool take(const Reply& reply, const QString& totalKey, PagingState& state);

}  // namespace paging
}  // namespace velmora
