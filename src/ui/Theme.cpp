/*
 * Supplies the fonts that paint code asks for and the style sheet for proxied widgets. uiFont and
 * figureFont each hold a static hash that lives until the program ends; sharedFont looks the
 * request up there and calls the builder only on a miss. The hashes carry no lock, so font
 * requests must not run on two threads at once. widgetStyleSheet keeps nothing and reads the
 * palette anew on each call.
 */
#include "ui/Theme.h"

#include <QHash>
#include <QStringList>

namespace velmora::theme {

namespace {
// HexRgb drops the alpha, so a translucent colour would come out opaque; gold() gives #f5b700.
QString cssColor(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// Paint code asks for its fonts on every repaint: each font is built once and then shared, so a
// repaint copies a reference instead of building a font and its family list.
template <typename Build>
QFont sharedFont(QHash<quint64, QFont>& built, int pixelSize, int weight, Build build) {
    // Size goes in the high half and weight in the low: 18 px at weight 400 is 18 * 2^32 + 400.
    // Casting the weight to quint32 keeps a negative one from spilling its sign bits into the
    // size.
    const quint64 key = (quint64(quint32(pixelSize)) << 32) | quint32(weight);
    const auto found = built.constFind(key);
    if (found != built.cend())
        return *found;
    // insert returns an iterator to the stored font, which is copied out here, before a later
    // insert can move it.
    return *built.insert(key, build());
}

QFont buildUiFont(int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);  // the stage scales text; keep shapes true
    return font;
}

QFont buildFigureFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Bebas Neue Bold"), QStringLiteral("Bebas Neue"),
                      QStringLiteral("Inter"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    // One pixel is added between characters at every size. No weight is set, which is why
    // figureFont can key by size alone.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
}  // namespace

QFont uiFont(int pixelSize, QFont::Weight weight) {
    static QHash<quint64, QFont> built;
    return sharedFont(built, pixelSize, weight, [=] { return buildUiFont(pixelSize, weight); });
}

QFont figureFont(int pixelSize) {
    static QHash<quint64, QFont> built;
    return sharedFont(built, pixelSize, 0, [=] { return buildFigureFont(pixelSize); });
}

QString widgetStyleSheet() {
    const QString text = cssColor(textPrimary());
    const QString secondary = cssColor(textSecondary());
    const QString field = cssColor(fieldFill());
    const QString border = cssColor(panelBorder());
    const QString panel = cssColor(panelFill());
    const QString accent = cssColor(gold());
    const QString cellPadding = QString::number(kCellPadding);
    // A cell's text gets the item view's own margin inside its padding; a heading's gets none.
    constexpr int kItemTextMargin = 3;
    // 12 - 3 = 9: the cell's text then starts 9 + 3 = 12 in, level with the heading's. A
    // kCellPadding below 3 would make this negative.
    const QString itemPadding = QString::number(kCellPadding - kItemTextMargin);
    // The selection text #1A1300 is onGold() written out, so the two must change together. The
    // padding numbers are followed by a literal that begins with px, since a length needs its
    // unit.
    return QStringLiteral("QLineEdit { background: ") % field % QStringLiteral("; color: ") % text %
           QStringLiteral("; border: 1px solid ") % border %
           QStringLiteral("; border-radius: 8px; padding: 0 12px; selection-background-color: ") %
           accent % QStringLiteral("; selection-color: #1A1300; }") %
           QStringLiteral("QLineEdit:focus { border: 2px solid ") % accent % QStringLiteral("; }") %
           QStringLiteral("QTableWidget { background: ") % field % QStringLiteral("; color: ") %
           text % QStringLiteral("; border: 1px solid ") % border %
           QStringLiteral("; border-radius: 8px; gridline-color: ") % border %
           QStringLiteral("; alternate-background-color: ") % panel %
           QStringLiteral("; selection-background-color: ") % border % QStringLiteral("; }") %
           QStringLiteral("QTableWidget::item { border: none; padding: 0 ") % itemPadding %
           QStringLiteral("px; }") % QStringLiteral("QHeaderView::section { background: ") % panel %
           QStringLiteral("; color: ") % secondary %
           QStringLiteral("; border: none; border-bottom: 1px solid ") % border %
           QStringLiteral("; padding: 0 ") % cellPadding %
           QStringLiteral("px; font-family: Inter; font-size: 16px; font-weight: 600; }") %
           QStringLiteral("QTableCornerButton::section { background: ") % panel %
           QStringLiteral("; border: none; }") %
           QStringLiteral("QScrollBar:vertical { background: ") % field %
           QStringLiteral("; width: 12px; margin: 0; }") %
           QStringLiteral("QScrollBar::handle:vertical { background: ") % border %
           QStringLiteral("; border-radius: 6px; min-height: 32px; }") %
           QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line { height: 0; }");
}

}  // namespace velmora::theme
