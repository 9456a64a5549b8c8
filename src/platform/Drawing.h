#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace velmora {

// A font as a drawing names it; the printing side resolves the family through the system's font
// configuration.
struct PrintFont {
    QString family;
    qreal pointSize = 8;
    bool bold = false;
    friend bool operator==(const PrintFont&, const PrintFont&) = default;
};

// A single word-wrapped, left-aligned box; `box` is its top left corner and size in points.
struct TextBox {
    QRectF box;
    PrintFont font;
    QString text;
};

// Lines of text one below the other. `origin` is the left end of the first baseline; each further
// line sits `pitch` lower. A tab moves to the next of `tabStops` (points from the line's left end).
struct TextLines {
    QPointF origin;
    qreal pitch = 10;
    qreal maxWidth = 1000;
    QList<qreal> tabStops;
    PrintFont font;
    QStringList lines;

    qreal baseline(int line) const { return origin.y() + pitch * line; }
    // Where one line reaches: one em above its baseline to a quarter em below, the full width.
    QRectF lineBounds(int line) const;
};

// What one print-out shows, in page points (1/72 inch), origin at the top left of the printable
// area, y growing downwards. Built off screen, then handed to the print service.
struct Drawing {
    QList<TextBox> textBoxes;
    QList<TextLines> textLines;
    QList<QRectF> bars;  // filled black

    bool isEmpty() const { return textBoxes.isEmpty() && textLines.isEmpty() && bars.isEmpty(); }
    // From the topmost to the lowest element; text boxes count at their full size. A line of text
    // reaches one em above its baseline and a quarter em below, which holds for the fonts used.
    QRectF bounds() const;
    qreal height() const { return bounds().height(); }
    // How far down from the page origin the drawing reaches: what the pages must cover.
    qreal bottom() const;
    // Whether an element with these bounds shows on the page slice [top, top + height): one that
    // only touches the cut belongs to the page it lies on.
    static bool reachesInto(const QRectF& element, qreal top, qreal height) {
        return element.bottom() > top && element.top() < top + height;
    }
    // The elements that reach into the slice, where they are. A body line outside it is left
    // empty, so the others keep their baselines. Clipping alone is not enough for a page: a bar
    // ending exactly on the cut would reach the next page as a zero-height rectangle, which a
    // printer or a PDF rasteriser draws as a one-dot line.
    Drawing slice(qreal top, qreal height) const;
};

}  // namespace velmora
