#include "application/maximizeonopen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

MaximizeOnOpen::MaximizeOnOpen(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    QTimer::singleShot(0, this, &MaximizeOnOpen::fill);
}

QRect MaximizeOnOpen::fittedGeometry(const QRect &available, const QMargins &frame)
{
    return available.marginsRemoved(frame);
}

void MaximizeOnOpen::fill()
{
    QWidget *window = m_view ? m_view->window() : nullptr;
    if (!window) {
        return;
    }
    QScreen *screen = window->screen();
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return;
    }
    m_fittedFrame = windowFrame(window);
    window->setGeometry(fittedGeometry(screen->availableGeometry(), m_fittedFrame));
    if (!m_window && m_fittedFrame.isNull()) {
        // the frame is not known yet: the window manager frames the window before it is exposed,
        // activated or moved into the frame
        m_window = window;
        window->installEventFilter(this);
        m_handle = window->windowHandle();
        if (m_handle) {
            m_handle->installEventFilter(this);
        }
    }
}

QMargins MaximizeOnOpen::windowFrame(const QWidget *window) const
{
    const QWindow *handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

bool MaximizeOnOpen::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool framing = type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
                         type == QEvent::WindowActivate || type == QEvent::Expose;
    if (m_window && (watched == m_window || watched == m_handle) && framing && windowFrame(m_window) != m_fittedFrame) {
        // once only: the frame is known now, and what the person does later stays theirs
        m_window->removeEventFilter(this);
        m_window.clear();
        if (m_handle) {
            m_handle->removeEventFilter(this);
            m_handle.clear();
        }
        QTimer::singleShot(0, this, &MaximizeOnOpen::fill);
    }
    return QObject::eventFilter(watched, event);
}
