#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a secondary window opens: centred on the window it belongs to, never at whatever corner a
// window manager picks for a window that says nothing.
namespace WindowPlacement {

// The top-left corner of the frame of a window whose inside has `size` and whose frame adds
// `frame`: centred on `anchorFrame`, and moved no more than needed to lie within `available`
// (the title bar winning over the bottom edge).
QPoint centredFramePosition(const QSize &size, const QMargins &frame, const QRect &anchorFrame, const QRect &available);

// Moves the top-level `window` so that it stands centred on the window that holds `anchor`.
void centreOn(QWidget *window, const QWidget *anchor);

// Centres `window` on the window that holds `anchor` each time it is shown, with the size it has
// taken for showing, before it reaches the screen.
void centreOnShow(QWidget *window, const QWidget *anchor);

} // namespace WindowPlacement
