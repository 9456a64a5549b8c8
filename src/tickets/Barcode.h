#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace velmora {

// Code 128 bars for a text, one module wide per point: no quiet zone, no human-readable line.
namespace Code128 {
// Every character must lie between blank and tilde; otherwise, or for an empty text, no bars.
bool canEncode(const QString& text);
// The bars with their left edge at topLeft.x(), each `height` tall; empty when the text cannot be
// encoded.
QList<QRectF> bars(const QString& text, QPointF topLeft, qreal height, qreal moduleWidth = 1.0);
}  // namespace Code128

}  // namespace velmora
