#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

class QWidget;
class QWindow;

// Fills the available area of the screen (without menu bar, dock or panels) with the window
// that holds `view`, frame included, once, one event-loop turn after it is made; later resizing
// is the person's. A window manager frames the window only after it is shown: once that frame
// is known, the window is fitted again, so its title bar lies on the screen too.
class MaximizeOnOpen : public QObject
{
    Q_OBJECT

public:
    explicit MaximizeOnOpen(QWidget *view);

    // The window's inside on a screen with this available area, so that the inside and the
    // frame around it (title bar and borders) fill the area together.
    static QRect fittedGeometry(const QRect &available, const QMargins &frame);

    // The one step: the view's window gets its screen's available area (or the primary screen's).
    void fill();

protected:
    // The frame the window manager has put around the window so far: none until it has framed it.
    virtual QMargins windowFrame(const QWidget *window) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_window; // watched until its frame is known
    QPointer<QWindow> m_handle; // and its native window, which is exposed once framed
    QMargins m_fittedFrame;
};
