#include "widgets/windowplacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

// Centres its window on the anchor's window once the window has sized itself for showing.
class CentreOnShow : public QObject
{
public:
    CentreOnShow(QWidget *window, const QWidget *anchor)
        : QObject(window)
        , m_window(window)
        , m_anchor(anchor)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Show || m_delivering) {
            return false;
        }
        // the window takes its final size while it handles the event (a message box does), so
        // it gets the event first and is placed right after, still before it is on the screen
        m_delivering = true;
        QCoreApplication::sendEvent(m_window, event);
        m_delivering = false;
        if (m_anchor) {
            WindowPlacement::centreOn(m_window, m_anchor);
        }
        return true;
    }

private:
    QWidget *m_window;
    QPointer<const QWidget> m_anchor;
    bool m_delivering = false;
};

} // namespace

namespace WindowPlacement {

QPoint centredFramePosition(const QSize &size, const QMargins &frame, const QRect &anchorFrame, const QRect &available)
{
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(anchorFrame.center());
    if (outer.right() > available.right()) {
        outer.moveRight(available.right());
    }
    if (outer.bottom() > available.bottom()) {
        outer.moveBottom(available.bottom());
    }
    if (outer.left() < available.left()) {
        outer.moveLeft(available.left());
    }
    if (outer.top() < available.top()) {
        outer.moveTop(available.top());
    }
    return outer.topLeft();
}

void centreOn(QWidget *window, const QWidget *anchor)
{
    const QWidget *home = anchor ? anchor->window() : nullptr;
    if (!window || !home || home == window) {
        return;
    }
    QScreen *screen = home->screen() ? home->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // before the window manager has framed a new window, its frame is taken to be like the anchor's
    const QMargins frame = window->isVisible() ? frameOf(window) : frameOf(home);
    // a window's position is that of its frame
    window->move(centredFramePosition(window->size(), frame, home->frameGeometry(), screen->availableGeometry()));
}

void centreOnShow(QWidget *window, const QWidget *anchor)
{
    new CentreOnShow(window, anchor);
}

} // namespace WindowPlacement
