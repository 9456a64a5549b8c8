/*
 * Turns a text into bar rectangles by letting zint lay out the Code 128 symbol, then shifting and
 * scaling its rectangles to the caller's position. Only the horizontal figures come from zint; top
 * and height are the caller's.
 */
#include "tickets/Barcode.h"

#include <zint.h>

#include <memory>

#include "platform/PrintService.h"

namespace velmora::Code128 {

bool canEncode(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c.unicode() < u' ' || c.unicode() > u'~')
            return false;
    }
    return true;
}

QList<QRectF> bars(const QString& text, QPointF topLeft, qreal height, qreal moduleWidth) {
    if (!canEncode(text))
        return {};
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                          &ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->scale = 0.5f;  // the vector output gives two units per module at scale 1
    // canEncode() has limited the text to ASCII, so each character becomes exactly one byte.
    const QByteArray data = text.toLatin1();
    const int error = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()),
        0);
    // Codes below ZINT_ERROR are warnings, and a symbol made with one is still used.
    if (error >= ZINT_ERROR || !symbol->vector) {
        qCWarning(lcPrint).noquote() << "barcode not encoded:" << symbol->errtxt;
        return {};
    }
    QList<QRectF> result;
    // The smallest x is taken off every bar: with left at 4 and a module width of 1, a bar at x 6
    // lands at topLeft.x() + 2.
    qreal left = 0;
    bool first = true;
    for (const zint_vector_rect* rect = symbol->vector->rectangles; rect; rect = rect->next) {
        if (first || rect->x < left)
            left = rect->x;
        first = false;
    }
    for (const zint_vector_rect* rect = symbol->vector->rectangles; rect; rect = rect->next) {
        result.append(QRectF(topLeft.x() + (rect->x - left) * moduleWidth, topLeft.y(),
                             rect->width * moduleWidth, height));
    }
    return result;
}

}  // namespace velmora::Code128
