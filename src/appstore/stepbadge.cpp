#include "appstore/stepbadge.h"

#include "platform/l10n.h"
#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

constexpr int kSide = 28;

// A badge is read as a text, not as an empty pane.
QAccessibleInterface *badgeAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("StepBadge") && object && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StaticText);
    }
    return nullptr;
}

} // namespace

StepBadge::StepBadge(int number, QWidget *parent)
    : QWidget(parent)
    , m_number(number)
{
    static const bool readable = (QAccessible::installFactory(badgeAccessible), true);
    Q_UNUSED(readable);
    setFixedSize(kSide, kSide);
    showState();
}

void StepBadge::showState()
{
    // the check mark says "done" only to the eye; a screen reader hears it in words
    setAccessibleName(m_done ? Kestrova::tr("Schritt %1: erledigt").arg(m_number)
                             : Kestrova::tr("Schritt %1: offen").arg(m_number));
}

void StepBadge::setDone(bool done)
{
    if (m_done == done) {
        return;
    }
    m_done = done;
    showState();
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
