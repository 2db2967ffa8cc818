#include "widgets/symbols.h"

#include "widgets/style.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QtMath>

#include <array>

namespace {

// Draws one symbol in a 24 × 24 box with the given colour; knocked-out parts are cleared.
using Drawing = void (*)(QPainter &painter, const QColor &color);

QPen line(const QColor &color, qreal width = 1.8)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen dashed(const QColor &color)
{
    QPen pen = line(color, 1.6);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({2.2, 1.6});
    return pen;
}

// Draws the following strokes or fills as holes in what is already there.
void knockOut(QPainter &painter)
{
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
}

void checkmark(QPainter &painter, const QColor &color, qreal width)
{
    painter.setPen(line(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF{QPointF(7.6, 12.4), QPointF(10.6, 15.3), QPointF(16.4, 8.9)});
}

void filledCircle(QPainter &painter, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12, 12), 10, 10);
}

void drawPlus(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 2));
    painter.drawLine(QPointF(5, 12), QPointF(19, 12));
    painter.drawLine(QPointF(12, 5), QPointF(12, 19));
}

void drawAppDashed(QPainter &painter, const QColor &color)
{
    painter.setPen(dashed(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 5, 5);
}

void drawCheckmarkSealFill(QPainter &painter, const QColor &color)
{
    // a twelve-pointed seal with softly rounded points
    QPolygonF seal;
    for (int i = 0; i < 24; ++i) {
        const qreal angle = M_PI * i / 12 - M_PI / 2;
        const qreal radius = i % 2 == 0 ? 10.6 : 8.9;
        seal << QPointF(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
    }
    painter.setPen(line(color, 1.2));
    painter.setBrush(color);
    painter.drawPolygon(seal);
    knockOut(painter);
    checkmark(painter, color, 2.2);
}

void drawWrenchAndScrewdriver(QPainter &painter, const QColor &color)
{
    // screwdriver: shaft from the upper left, handle to the lower right
    painter.setPen(line(color, 1.6));
    painter.drawLine(QPointF(4.5, 4.5), QPointF(12.5, 12.5));
    painter.setPen(line(color, 4.2));
    painter.drawLine(QPointF(14.5, 14.5), QPointF(18.8, 18.8));
    // wrench: handle to the lower left, open jaw to the upper right
    painter.setPen(line(color, 2.8));
    painter.drawLine(QPointF(5.2, 18.8), QPointF(14.2, 9.8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(16.4, 7.6), 4.4, 4.4);
    knockOut(painter);
    painter.save();
    painter.translate(16.4, 7.6);
    painter.rotate(-45);
    painter.drawRect(QRectF(-1.5, -5.5, 3, 5.2));
    painter.restore();
}

void drawTerminal(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.8, 4.3, 18.4, 15.4), 3.2, 3.2);
    painter.drawPolyline(QPolygonF{QPointF(7, 9.3), QPointF(9.8, 12), QPointF(7, 14.7)});
    painter.drawLine(QPointF(12, 14.8), QPointF(16.5, 14.8));
}

void drawGlobe(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12, 12), 9, 9);
    painter.drawEllipse(QPointF(12, 12), 3.8, 9);
    painter.drawLine(QPointF(3, 12), QPointF(21, 12));
    for (const qreal y : {7.2, 16.8}) {
        const qreal half = std::sqrt(81 - (y - 12) * (y - 12));
        painter.drawLine(QPointF(12 - half, y), QPointF(12 + half, y));
    }
}

void drawArrowClockwise(QPainter &painter, const QColor &color)
{
    const QPointF centre(12, 13);
    const qreal radius = 7.2;
    const qreal start = 80; // degrees, counter-clockwise from three o'clock
    painter.setPen(line(color, 1.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), int(start * 16),
                    int(290 * 16));
    // the head points the clockwise way at the open end
    const qreal angle = qDegreesToRadians(start);
    const QPointF tip = centre + QPointF(radius * std::cos(angle), -radius * std::sin(angle));
    const QPointF forward(std::sin(angle), std::cos(angle));
    const QPointF across(-forward.y(), forward.x());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(
        QPolygonF{tip + 3.4 * forward, tip - 1.2 * forward + 3 * across, tip - 1.2 * forward - 3 * across});
}

void drawCheckmarkCircleFill(QPainter &painter, const QColor &color)
{
    filledCircle(painter, color);
    knockOut(painter);
    checkmark(painter, color, 2.2);
}

void drawExclamationmarkCircleFill(QPainter &painter, const QColor &color)
{
    filledCircle(painter, color);
    knockOut(painter);
    painter.setPen(line(color, 2.4));
    painter.drawLine(QPointF(12, 6.6), QPointF(12, 13.2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12, 17.2), 1.5, 1.5);
}

void drawCircleDashed(QPainter &painter, const QColor &color)
{
    painter.setPen(dashed(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12, 12), 9, 9);
}

void drawGauge(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // dots along the dial from lower left to lower right, the needle at a third
    for (int i = 0; i <= 6; ++i) {
        const qreal angle = qDegreesToRadians(225.0 - 45.0 * i);
        painter.drawEllipse(QPointF(12 + 6.3 * std::cos(angle), 12 - 6.3 * std::sin(angle)), 0.9, 0.9);
    }
    const qreal needle = qDegreesToRadians(225.0 - 270.0 / 3);
    painter.setPen(line(color, 1.8));
    painter.drawLine(QPointF(12, 12), QPointF(12 + 5.4 * std::cos(needle), 12 - 5.4 * std::sin(needle)));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(12, 12), 1.8, 1.8);
}

void drawHourglass(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(5.5, 3.5), QPointF(18.5, 3.5));
    painter.drawLine(QPointF(5.5, 20.5), QPointF(18.5, 20.5));
    QPainterPath glass;
    glass.moveTo(7, 3.5);
    glass.cubicTo(7, 9, 11, 10, 11, 12);
    glass.cubicTo(11, 14, 7, 15, 7, 20.5);
    glass.lineTo(17, 20.5);
    glass.cubicTo(17, 15, 13, 14, 13, 12);
    glass.cubicTo(13, 10, 17, 9, 17, 3.5);
    painter.drawPath(glass);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF{QPointF(8.6, 20.5), QPointF(15.4, 20.5), QPointF(12, 16.5)});
}

void drawSidebarLeft(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.8, 4.3, 18.4, 15.4), 3.2, 3.2);
    painter.drawLine(QPointF(9.2, 4.3), QPointF(9.2, 19.7));
    painter.setPen(line(color, 1.3));
    painter.drawLine(QPointF(5, 8.2), QPointF(7, 8.2));
    painter.drawLine(QPointF(5, 11), QPointF(7, 11));
}

void drawPlayFill(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.4));
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF{QPointF(7.5, 4.5), QPointF(19.5, 12), QPointF(7.5, 19.5)});
}

void drawIphone(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(6.8, 2.8, 10.4, 18.4), 2.6, 2.6);
    painter.drawLine(QPointF(10.6, 5.4), QPointF(13.4, 5.4));
}

void drawBag(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(4, 8, 16, 13), 2.2, 2.2);
    painter.drawArc(QRectF(8.5, 3, 7, 9), 0, 180 * 16);
}

void drawArrowUpCircleFill(QPainter &painter, const QColor &color)
{
    filledCircle(painter, color);
    knockOut(painter);
    painter.setPen(line(color, 2.2));
    painter.drawLine(QPointF(12, 17), QPointF(12, 7.4));
    painter.drawPolyline(QPolygonF{QPointF(7.8, 11.4), QPointF(12, 7.2), QPointF(16.2, 11.4)});
}

void drawCheckmarkCircle(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12, 12), 9.2, 9.2);
    checkmark(painter, color, 1.8);
}

void drawCheckmark(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 2.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF{QPointF(5, 12.6), QPointF(9.8, 17.4), QPointF(19, 6.8)});
}

void drawExclamationmarkTriangleFill(QPainter &painter, const QColor &color)
{
    // a triangle with softly rounded corners, the mark cut out of it
    painter.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF{QPointF(12, 3.4), QPointF(21.2, 19.6), QPointF(2.8, 19.6)});
    knockOut(painter);
    painter.setPen(line(color, 2.2));
    painter.drawLine(QPointF(12, 8.8), QPointF(12, 13.6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12, 16.9), 1.35, 1.35);
}

void drawDocOnDoc(QPainter &painter, const QColor &color)
{
    painter.setPen(line(color, 1.5));
    painter.setBrush(Qt::NoBrush);
    // the back sheet shows only where the front one leaves it free
    QPainterPath back;
    back.addRoundedRect(QRectF(4, 2.8, 11.5, 14.5), 2.4, 2.4);
    QPainterPath front;
    front.addRoundedRect(QRectF(8.5, 6.7, 11.5, 14.5), 2.4, 2.4);
    QPainterPath frontArea;
    frontArea.addRoundedRect(QRectF(7.2, 5.4, 14.1, 17.1), 3, 3);
    painter.save();
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, 24, 24));
    painter.setClipPath(outside.subtracted(frontArea));
    painter.drawPath(back);
    painter.restore();
    painter.drawPath(front);
}

void drawPhotoBadgePlus(QPainter &painter, const QColor &color)
{
    // a picture frame with hills and a sun, a plus badge at its upper right corner
    painter.setPen(line(color, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.5, 6.5, 16, 13), 2.6, 2.6);
    QPainterPath hills;
    hills.moveTo(2.8, 17.2);
    hills.lineTo(7.6, 12.2);
    hills.lineTo(11.2, 15.6);
    hills.lineTo(13.6, 13.4);
    hills.lineTo(18.2, 17.6);
    painter.drawPath(hills);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(13.4, 10.4), 1.4, 1.4);
    // the badge sits on a cleared ring, so the frame's corner does not run through it
    knockOut(painter);
    painter.drawEllipse(QPointF(18.4, 6.2), 5.6, 5.6);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawEllipse(QPointF(18.4, 6.2), 4.4, 4.4);
    knockOut(painter);
    painter.setPen(line(color, 1.5));
    painter.drawLine(QPointF(18.4, 3.9), QPointF(18.4, 8.5));
    painter.drawLine(QPointF(16.1, 6.2), QPointF(20.7, 6.2));
}

struct Entry
{
    const char *name;
    const char *themeName; // the freedesktop icon theme's counterpart, or none
    Drawing draw;
};

constexpr std::array kSymbols{
    Entry{"app.dashed", nullptr, drawAppDashed},
    Entry{"plus", "list-add", drawPlus},
    Entry{"checkmark.seal.fill", "emblem-ok", drawCheckmarkSealFill},
    Entry{"wrench.and.screwdriver", "preferences-system", drawWrenchAndScrewdriver},
    Entry{"terminal", "utilities-terminal", drawTerminal},
    Entry{"apple.terminal", "utilities-terminal", drawTerminal},
    Entry{"globe", "preferences-desktop-locale", drawGlobe},
    Entry{"arrow.clockwise", "view-refresh", drawArrowClockwise},
    Entry{"checkmark.circle.fill", "emblem-default", drawCheckmarkCircleFill},
    Entry{"exclamationmark.circle.fill", "dialog-warning", drawExclamationmarkCircleFill},
    Entry{"circle.dashed", nullptr, drawCircleDashed},
    Entry{"gauge.with.dots.needle.33percent", nullptr, drawGauge},
    Entry{"hourglass", nullptr, drawHourglass},
    Entry{"sidebar.left", nullptr, drawSidebarLeft},
    Entry{"play.fill", "media-playback-start", drawPlayFill},
    Entry{"iphone", "phone", drawIphone},
    Entry{"bag", nullptr, drawBag},
    Entry{"arrow.up.circle.fill", nullptr, drawArrowUpCircleFill},
    Entry{"checkmark.circle", nullptr, drawCheckmarkCircle},
    Entry{"checkmark", nullptr, drawCheckmark},
    Entry{"exclamationmark.triangle.fill", "dialog-warning", drawExclamationmarkTriangleFill},
    Entry{"doc.on.doc", "edit-copy", drawDocOnDoc},
    Entry{"photo.badge.plus", "insert-image", drawPhotoBadgePlus},
};

const Entry *find(const QString &name)
{
    for (const Entry &entry : kSymbols) {
        if (name == QLatin1String(entry.name)) {
            return &entry;
        }
    }
    return nullptr;
}

// Paints a symbol at any size, in the colours of the palette current at paint time.
class SymbolEngine : public QIconEngine
{
public:
    SymbolEngine(Drawing draw, Tint tint)
        : m_draw(draw)
        , m_tint(tint)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QImage image = render(rect.size(), ratio, mode);
        painter->drawImage(rect, image);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        return QPixmap::fromImage(render(size, 1.0, mode));
    }

    QIconEngine *clone() const override { return new SymbolEngine(m_draw, m_tint); }
    QString key() const override { return QStringLiteral("KestrovaSymbol"); }

private:
    QImage render(const QSize &size, qreal ratio, QIcon::Mode mode) const
    {
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        const QPalette palette = QGuiApplication::palette();
        QColor color = tintColor(m_tint, palette);
        if (mode == QIcon::Disabled) {
            color = palette.color(QPalette::Disabled, QPalette::WindowText);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = qMin(size.width(), size.height());
        painter.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
        painter.scale(side / 24.0, side / 24.0);
        m_draw(painter, color);
        return image;
    }

    Drawing m_draw;
    Tint m_tint;
};

} // namespace

QIcon symbolIcon(const QString &name, Tint tint)
{
    const Entry *entry = find(name);
    if (!entry) {
        return QIcon();
    }
    if (tint == Tint::none && entry->themeName) {
        // the monochrome variant first: it sits beside text like the system's symbols
        const QString themeName = QLatin1String(entry->themeName);
        for (const QString &name : {themeName + QStringLiteral("-symbolic"), themeName}) {
            const QIcon themed = QIcon::fromTheme(name);
            if (!themed.isNull()) {
                return themed;
            }
        }
    }
    return QIcon(new SymbolEngine(entry->draw, tint));
}

QIcon symbolIcon(const Symbol &symbol)
{
    return symbolIcon(symbol.name, symbol.tint);
}

void showSymbol(QLabel *label, const Symbol &symbol, const QSize &size)
{
    Style::followPalette(label, "symbol", [label, symbol, size] {
        label->setPixmap(symbolIcon(symbol).pixmap(size, label->devicePixelRatioF()));
    });
}

bool isKnownSymbol(const QString &name)
{
    return find(name) != nullptr;
}

QColor tintColor(Tint tint, const QPalette &palette)
{
    switch (tint) {
    case Tint::green:
        return QColor(0x30, 0xb8, 0x4f);
    case Tint::orange:
        return QColor(0xf5, 0x8f, 0x00);
    case Tint::red:
        return QColor(0xe5, 0x3a, 0x31);
    case Tint::secondary:
        return palette.color(QPalette::PlaceholderText);
    case Tint::onAccent:
        return palette.color(QPalette::HighlightedText);
    case Tint::accent:
        return palette.color(QPalette::Highlight);
    case Tint::none:
        break;
    }
    return palette.color(QPalette::WindowText);
}
