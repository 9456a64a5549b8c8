/*
 * Measures a drawing and cuts it into page slices. Both bounds and slice take the extent of text
 * from lineBounds, so the measured height and the choice of lines for a page rest on the same
 * estimate. Slices keep the coordinates of the whole drawing.
 */
#include "platform/Drawing.h"

namespace velmora {

namespace {
constexpr qreal kAscentEm = 1.0;
constexpr qreal kDescentEm = 0.25;
}  // namespace

// For a font of 8 points with its baseline at 100, the line reaches from 92 to 102.
QRectF TextLines::lineBounds(int line) const {
    const qreal top = baseline(line) - font.pointSize * kAscentEm;
    return QRectF(origin.x(), top, maxWidth, font.pointSize * (kAscentEm + kDescentEm));
}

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
        // Lines are evenly spaced, so the first and the last enclose those between them.
        unite(block.lineBounds(0).united(block.lineBounds(int(block.lines.size()) - 1)));
    }
    for (const QRectF& bar : bars)
        unite(bar);
    return all;
}

Drawing Drawing::slice(qreal top, qreal height) const {
    Drawing part;
    for (const TextBox& box : textBoxes) {
        // An element that crosses the cut goes into both slices, and each page shows its part.
        if (reachesInto(box.box, top, height))
            part.textBoxes.append(box);
    }
    for (const TextLines& block : textLines) {
        TextLines kept = block;
        bool any = false;
        for (int i = 0; i < kept.lines.size(); ++i) {
            if (reachesInto(block.lineBounds(i), top, height))
                any = true;
            else
                kept.lines[i].clear();
        }
        if (any)
            part.textLines.append(kept);
    }
    for (const QRectF& bar : bars) {
        if (reachesInto(bar, top, height))
            part.bars.append(bar);
    }
    return part;
}

qreal Drawing::bottom() const {
    return isEmpty() ? 0 : bounds().bottom();
}

}  // namespace velmora
