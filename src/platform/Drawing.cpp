#include "platform/Drawing.h"

namespace velmora {

namespace {
constexpr qreal kAscentEm = 1.0;
constexpr qreal kDescentEm = 0.25;
}  // namespace

QRectF Drawing::bounds() const {
    QRectF all;
    const auto unite = [&all](const QRectF& rect) {
        // QRectF::united ignores empty rectangles; a zero-width element still has a place.
        all = all.isNull() ? rect : all.united(rect);
    };
    for (const TextBox& box : textBoxes)
        unite(box.box);
    for (const TextLines& block : textLines) {
        if (block.lines.isEmpty())
            continue;
        const qreal top = block.baseline(0) - block.font.pointSize * kAscentEm;
        const qreal bottom =
            block.baseline(int(block.lines.size()) - 1) + block.font.pointSize * kDescentEm;
        unite(QRectF(block.origin.x(), top, block.maxWidth, bottom - top));
    }
    for (const QRectF& bar : bars)
        unite(bar);
    return all;
}

qreal Drawing::bottom() const {
    return isEmpty() ? 0 : bounds().bottom();
}

}  // namespace velmora
