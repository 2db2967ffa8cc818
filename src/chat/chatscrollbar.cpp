#include "chat/chatscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

#include <utility>

void ChatScrollBar::sliderChange(SliderChange change)
{
    const Look now = look();
    if (change == SliderOrientationChange || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) ||
        !m_drawn) {
        m_drawn = now;
        QScrollBar::sliderChange(change);
        return;
    }
    const Look before = *std::exchange(m_drawn, now);
    if (now.atStart != before.atStart || now.atEnd != before.atEnd) {
        update();
    } else if (now.handle != before.handle) {
        // the handle's old and new place, with room for what a style draws around it
        update((now.handle | before.handle).adjusted(-2, -2, 2, 2));
    }
}

void ChatScrollBar::paintEvent(QPaintEvent *event)
{
    m_drawn = look();
    QScrollBar::paintEvent(event);
}

void ChatScrollBar::changeEvent(QEvent *event)
{
    // a new style or size draws the handle elsewhere
    m_drawn.reset();
    QScrollBar::changeEvent(event);
}

void ChatScrollBar::resizeEvent(QResizeEvent *event)
{
    m_drawn.reset();
    QScrollBar::resizeEvent(event);
}

ChatScrollBar::Look ChatScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}
