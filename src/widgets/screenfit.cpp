#include "widgets/screenfit.h"

#include <QPoint>
#include <QtGlobal>

namespace ScreenFit {

QSize fittedSize(const QSize &full, int availableHeight)
{
    return QSize(full.width(), qBound(1, availableHeight, full.height()));
}

QRect fittedGeometry(const QSize &full, const QRect &available, const QMargins &frame, const QRect &current)
{
    const QSize size = fittedSize(full, available.height() - frame.top() - frame.bottom());
    QRect outer(current.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    if (outer.bottom() > available.bottom()) {
        outer.moveBottom(available.bottom());
    }
    if (outer.right() > available.right()) {
        outer.moveRight(available.right());
    }
    // the title bar, by which the window is moved, wins over the bottom edge
    if (outer.top() < available.top()) {
        outer.moveTop(available.top());
    }
    if (outer.left() < available.left()) {
        outer.moveLeft(available.left());
    }
    return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size);
}

} // namespace ScreenFit
