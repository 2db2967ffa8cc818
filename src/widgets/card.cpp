#include "widgets/card.h"

#include "widgets/style.h"

#include <QPainter>

Card::Card(qreal radius, bool outlined, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_outlined(outlined)
{
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Style::cardColor(palette()));
    QRectF area(rect());
    if (m_outlined) {
        QColor border = palette().color(QPalette::Mid);
        border.setAlphaF(0.35);
        painter.setPen(QPen(border, 1));
        area.adjust(0.5, 0.5, -0.5, -0.5);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.drawRoundedRect(area, m_radius, m_radius);
}
