/*
 * Builds the Qt resource paths of the reel's SVG images without opening them; painters number
 * pictures from one, so slot 0 of the strip uses picture-1.svg.
 */
#pragma once

#include <QString>

namespace velmora::reel {

// The reel's artwork files.
inline QString pictureArtwork(int pictureNumber) {
    return QStringLiteral(":/assets/reel/picture-%1.svg").arg(pictureNumber);
}
inline QString bonusBadgeArtwork() {
    return QStringLiteral(":/assets/reel/bonus-badge.svg");
}
inline QString reelWindowArtwork() {
    return QStringLiteral(":/assets/reel/window.svg");
}
inline QString winHighlightArtwork() {
    return QStringLiteral(":/assets/reel/highlight.svg");
}

}  // namespace velmora::reel
