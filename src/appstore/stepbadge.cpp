#include "appstore/stepbadge.h"

#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QPainter>

namespace {

constexpr int kSide = 28;

} // namespace

StepBadge::StepBadge(int number, QWidget *parent)
    : QWidget(parent)
    , m_number(number)
{
    setFixedSize(kSide, kSide);
}

void StepBadge::setDone(bool done)
{
    if (m_done == done) {
        return;
    }
    m_done = done;
    update();
}

QSize StepBadge::sizeHint() const
{
    return QSize(kSide, kSide);
}

void StepBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, kSide, kSide);
    // the steps are dimmed while the workspace is busy; the badge stays readable, only fainter
    painter.setOpacity(isEnabled() ? 1.0 : 0.55);
    painter.setPen(Qt::NoPen);
    if (m_done) {
        // dark enough that the white check mark stands out
        painter.setBrush(Style::readableOn(tintColor(Tint::green, palette()), Qt::white));
        painter.drawEllipse(circle);
        const int side = 14;
        const QRect mark((kSide - side) / 2, (kSide - side) / 2, side, side);
        symbolIcon(QStringLiteral("checkmark"), Tint::onAccent).paint(&painter, mark);
        return;
    }
    QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(0.15);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    QFont font = Style::font(Style::Text::callout);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    // the number readable on its pale fill
    painter.setPen(Style::readableOn(accent, Style::blend(palette().color(QPalette::Window), accent, 0.15)));
    painter.drawText(circle, Qt::AlignCenter, QString::number(m_number));
}
