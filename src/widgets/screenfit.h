#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where a fixed-size window goes on a screen that may have less room than it wants: as high as
// fits, frame included, and moved only as far as its whole frame needs to lie on the screen.
namespace ScreenFit {

// The window's size where the screen has this much height for it: `full`, or less high.
QSize fittedSize(const QSize &full, int availableHeight);
// Where the window goes (without its window frame) on a screen with this available area, when
// the window manager puts `frame` around it.
QRect fittedGeometry(const QSize &full, const QRect &available, const QMargins &frame, const QRect &current);

} // namespace ScreenFit
