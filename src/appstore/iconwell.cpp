#include "appstore/iconwell.h"

#include "appstore/sheetparts.h"
#include "platform/imagefile.h"
#include "platform/l10n.h"
#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSide = 96;
constexpr qreal kRadius = 22;

} // namespace

IconWell::IconWell(DropHandler onDrop, QWidget *parent)
    : QWidget(parent)
    , m_onDrop(std::move(onDrop))
{
    setFixedSize(kSide, kSide);
    setAcceptDrops(true);
    setToolTip(Kestrova::tr("Bild hierher ziehen"));
}

void IconWell::setIconFile(const QString &path)
{
    const QString stamp = SheetParts::fileStamp(path);
    if (stamp == m_stamp) {
        return;
    }
    m_stamp = stamp;
    m_image = QImage();
    if (!stamp.isEmpty()) {
        ImageFile file(path);
        QImageReader &reader = file.reader();
        const qreal ratio = devicePixelRatioF();
        reader.setScaledSize(QSize(kSide, kSide) * ratio);
        m_image = reader.read();
        m_image.setDevicePixelRatio(ratio);
    }
    update();
}

QSize IconWell::sizeHint() const
{
    return QSize(kSide, kSide);
}

void IconWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, kSide, kSide);
    QPainterPath clip;
    clip.addRoundedRect(frame, kRadius, kRadius);
    painter.setClipPath(clip);
    const QColor secondary = tintColor(Tint::secondary, palette());

    if (!m_image.isNull()) {
        painter.drawImage(frame, m_image);
    } else {
        // stroked inside its edge, so the clip leaves the whole dash visible
        QColor stroke = secondary;
        stroke.setAlphaF(0.4);
        QPen pen(stroke, 1.5);
        pen.setDashPattern({5 / 1.5, 5 / 1.5});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(0.75, 0.75, -0.75, -0.75), kRadius - 0.75, kRadius - 0.75);
        const int symbol = QFontMetrics(Style::font(Style::Text::title2)).height() + 6;
        const QRect box((kSide - symbol) / 2, (kSide - symbol) / 2, symbol, symbol);
        symbolIcon(QStringLiteral("photo.badge.plus"), Tint::secondary)
            .paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (m_dragging) {
        QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
        painter.setPen(QPen(accent, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), kRadius - 1.5, kRadius - 1.5);
    }
}

void IconWell::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        return;
    }
    event->acceptProposedAction();
    m_dragging = true;
    update();
}

void IconWell::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dragging = false;
    update();
}

void IconWell::dropEvent(QDropEvent *event)
{
    m_dragging = false;
    update();
    if (m_onDrop(event->mimeData()->urls())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}
