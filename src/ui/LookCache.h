#pragma once

#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace velmora {

// Paints a look that depends only on a key (its state) and its size: the first paint at a size
// draws it into a pixmap in device pixels, every later one blits that pixmap. For controls whose
// antialiased outlines and gradients cost far more than a copy. Under a turning or shearing
// painter it draws directly, since a pixmap would only be turned again, and so it does on a
// painter that is not a raster one.
void paintCachedLook(QPainter* painter, const QRectF& rect, const QString& key,
                     const std::function<void(QPainter*)>& paintLook);

// Pixmaps held by the looks, in kB; bounded by a small cap, least recently used out first.
int cachedLookKilobytes();

}  // namespace velmora
