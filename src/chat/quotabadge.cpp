#include "chat/quotabadge.h"

#include "agent/claudeagent.h"
#include "agent/quotamodel.h"
#include "platform/l10n.h"
#include "widgets/style.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <QCoroTask>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int kGaugeSize = 18;

// The circular capacity gauge of the badge: a faint ring, filled clockwise from the top.
QIcon gaugeIcon(double share, const QColor &color, qreal ratio)
{
    QPixmap pixmap(QSize(kGaugeSize, kGaugeSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(3, 3, kGaugeSize - 6, kGaugeSize - 6);
    QColor track = color;
    track.setAlphaF(0.25);
    painter.setPen(QPen(track, 2.4));
    painter.drawEllipse(ring);
    if (share > 0) {
        painter.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(ring, 90 * 16, -int(std::lround(share * 360 * 16)));
    }
    return QIcon(pixmap);
}

QLabel *textLabel(const QString &text, QWidget *parent, Style::Text style)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Style::setFont(label, style);
    return label;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// One usage window: title and share, a bar in the window's colour, and when it frees up again.
QWidget *windowRow(const QString &title, bool big, const Quota::Window &window, const QDateTime &now, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(big ? QStringLiteral("fiveHour") : QStringLiteral("week"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);

    const double share = QuotaBadge::share(window, now);
    auto *heading = new QHBoxLayout;
    auto *titleLabel = textLabel(title, row, big ? Style::Text::title3 : Style::Text::body);
    if (big) {
        QFont font = titleLabel->font();
        font.setWeight(QFont::Bold);
        titleLabel->setFont(font);
    }
    auto *percent = textLabel(Kestrova::tr("%1 genutzt").arg(percentText(share)), row,
                              big ? Style::Text::title3 : Style::Text::body);
    percent->setObjectName(QStringLiteral("percent"));
    percent->setFont(Style::tabularFigures(percent->font()));
    if (!big) {
        Style::setSecondary(percent);
    }
    heading->addWidget(titleLabel);
    heading->addStretch();
    heading->addWidget(percent);
    column->addLayout(heading);

    auto *bar = new QProgressBar(row);
    bar->setRange(0, 1000);
    bar->setValue(int(std::lround(share * 1000)));
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    const Tint tint = QuotaBadge::color(window, now);
    Style::followPalette(bar, "bar", [bar, tint] {
        // the application's: a bar with a style sheet keeps its own palette as it was
        const QPalette palette = QGuiApplication::palette();
        QColor track = palette.color(QPalette::Mid);
        track.setAlphaF(0.3);
        const QString sheet = QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                                             "QProgressBar::chunk { border-radius: 3px; background: %2; }")
                                  .arg(track.name(QColor::HexArgb), tintColor(tint, palette).name());
        if (bar->styleSheet() != sheet) {
            bar->setStyleSheet(sheet);
        }
    });
    column->addWidget(bar);

    if (window.resetsAt > now) {
        auto *reset = textLabel(Kestrova::tr("Wieder frei ab %1").arg(Quota::resetText(window.resetsAt)), row,
                                Style::Text::caption);
        Style::setSecondary(reset);
        column->addWidget(reset);
    }
    return row;
}

} // namespace

// The popup under the badge; closing it in any way tells the badge.
class QuotaBadge::Popover : public QFrame
{
public:
    Popover(std::function<void()> closed, QWidget *parent)
        : QFrame(parent, Qt::Popup)
        , m_closed(std::move(closed))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_NoMouseReplay); // a click on the badge only closes it
        setFrameShape(QFrame::StyledPanel);
        setFixedWidth(320);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // The badge is going away: closing now tells nobody.
    void disarm()
    {
        m_closed = nullptr;
        m_escaped = nullptr;
    }
    // What happens once Escape has closed it.
    void onEscape(std::function<void()> escaped) { m_escaped = std::move(escaped); }

    // Puts new content in place of the old.
    void setContent(QWidget *content)
    {
        // the focus stays in the popover when its rows are made anew
        const bool focused = m_content && m_content->isAncestorOf(focusWidget());
        delete m_content;
        m_content = content;
        layout()->addWidget(content);
        content->show(); // at once: an open popover measures it now, not one turn later
        fitHeight();
        if (focused) {
            focusFirst();
        }
    }

    // Puts the focus on its first control.
    void focusFirst()
    {
        if (QWidget *control = m_content ? m_content->findChild<QToolButton *>(QStringLiteral("refresh")) : nullptr) {
            control->setFocus(Qt::PopupFocusReason);
        }
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QFrame::event(event);
        // new rows while it is open (a refreshed quota): the popover grows or shrinks with them
        if (event->type() == QEvent::LayoutRequest) {
            fitHeight();
        }
        return handled;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!event->matches(QKeySequence::Cancel)) {
            QFrame::keyPressEvent(event);
            return;
        }
        event->accept();
        std::function<void()> escaped = std::exchange(m_escaped, nullptr);
        close();
        if (escaped) {
            escaped();
        }
    }

    void hideEvent(QHideEvent *event) override
    {
        QFrame::hideEvent(event);
        if (m_closed) {
            std::exchange(m_closed, nullptr)();
        }
    }

private:
    void fitHeight()
    {
        QLayout *column = layout();
        column->activate();
        const int height =
            column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : column->totalSizeHint().height();
        if (height != this->height()) {
            resize(width(), height);
        }
    }

    std::function<void()> m_closed;
    std::function<void()> m_escaped;
    QPointer<QWidget> m_content;
};

QuotaBadge::QuotaBadge(QuotaModel *model, QWidget *parent)
    : QToolButton(parent)
    , m_model(model)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(kGaugeSize, kGaugeSize));
    // the percentage changes while the person watches: its digits keep their width
    setFont(Style::tabularFigures(font()));
    setAutoRaise(true);
    setToolTip(Kestrova::tr("Wie viel deiner aktuellen Claude-Sitzung schon genutzt ist"));
    connect(this, &QToolButton::clicked, this, [this] { setPopoverShown(!m_popoverShown); });
    connect(model, &QuotaModel::quotaChanged, this, &QuotaBadge::redraw);
    redraw();
}

QuotaBadge::~QuotaBadge()
{
    if (m_popover) {
        m_popover->disarm();
        delete m_popover.data();
    }
}

QWidget *QuotaBadge::popover() const
{
    return m_popover;
}

double QuotaBadge::share(const Quota::Window &window, const QDateTime &now)
{
    if (window.resetsAt < now) {
        return 0;
    }
    return std::min(window.used, 1.0);
}

Tint QuotaBadge::color(const Quota::Window &window, const QDateTime &now)
{
    if (window.resetsAt < now) {
        return Tint::green;
    }
    const double rest = 1 - window.used;
    if (rest > 0.3) {
        return Tint::green;
    }
    if (rest > 0.1) {
        return Tint::orange;
    }
    return Tint::red;
}

QString QuotaBadge::labelText(const std::optional<Quota> &quota, const QDateTime &now)
{
    if (!quota || !quota->fiveHour) {
        return Kestrova::tr("Kontingent");
    }
    return Kestrova::tr("Sitzung: %1 genutzt").arg(percentText(share(*quota->fiveHour, now)));
}

void QuotaBadge::redraw()
{
    const std::optional<Quota> quota = m_model ? m_model->quota() : std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setText(labelText(quota, now));
    if (quota && quota->fiveHour) {
        setIcon(gaugeIcon(share(*quota->fiveHour, now), tintColor(color(*quota->fiveHour, now), palette()),
                          devicePixelRatioF()));
    } else {
        setIcon(symbolIcon(QStringLiteral("gauge.with.dots.needle.33percent")));
    }
    if (m_popover) {
        fillPopover();
    }
}

void QuotaBadge::setPopoverShown(bool shown)
{
    if (m_popoverShown == shown) {
        return;
    }
    m_popoverShown = shown;
    if (shown) {
        m_popover = new Popover([this] { setPopoverShown(false); }, this);
        m_popover->setAccessibleName(Kestrova::tr("Dein Claude-Kontingent"));
        // Escape goes back to the badge, where the keyboard was
        m_popover->onEscape([this] { setFocus(Qt::PopupFocusReason); });
        fillPopover();
        // below the badge, centred on it, kept on its screen
        QPoint topLeft = mapToGlobal(QPoint(width() / 2 - m_popover->width() / 2, height() + 4));
        if (QScreen *screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            topLeft.setX(
                std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - m_popover->width())));
        }
        m_popover->move(topLeft);
        m_popover->show();
        // the keyboard and the screen reader go into the popover with the person
        m_popover->focusFirst();
    } else if (m_popover) {
        m_popover->close();
    }
    Q_EMIT popoverShownChanged(m_popoverShown);
}

void QuotaBadge::fillPopover()
{
    const std::optional<Quota> quota = m_model ? m_model->quota() : std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(16);

    column->addWidget(textLabel(Kestrova::tr("Dein Claude-Kontingent"), content, Style::Text::headline));
    if (quota && quota->fiveHour) {
        column->addWidget(windowRow(Kestrova::tr("Aktuelle Sitzung"), true, *quota->fiveHour, now, content));
    }
    if (quota && quota->week) {
        column->addWidget(windowRow(Kestrova::tr("Diese Woche"), false, *quota->week, now, content));
    }
    if (quota && quota->limited) {
        auto *hint = new QWidget(content);
        hint->setObjectName(QStringLiteral("limited"));
        auto *row = new QHBoxLayout(hint);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *icon = new QLabel(hint);
        showSymbol(icon, Symbol{QStringLiteral("hourglass"), Tint::orange}, QSize(16, 16));
        auto *text = textLabel(Kestrova::tr("Gerade aufgebraucht. Es geht weiter, sobald es sich erneuert."), hint,
                               Style::Text::callout);
        text->setWordWrap(true);
        setTextColor(
            text, Style::readableOn(tintColor(Tint::orange, text->palette()), text->palette().color(QPalette::Window)));
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        column->addWidget(hint);
    }

    auto *footer = new QHBoxLayout;
    if (quota) {
        const QString time = QLocale().toString(quota->updated.toLocalTime().time(), QLocale::ShortFormat);
        auto *updated = textLabel(Kestrova::tr("Stand: %1").arg(time), content, Style::Text::caption);
        Style::setSecondary(updated);
        footer->addWidget(updated);
    }
    footer->addStretch();
    auto *refreshButton = new QToolButton(content);
    refreshButton->setObjectName(QStringLiteral("refresh"));
    refreshButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    refreshButton->setIcon(symbolIcon(QStringLiteral("arrow.clockwise")));
    refreshButton->setIconSize(QSize(12, 12));
    refreshButton->setText(Kestrova::tr("Aktualisieren"));
    Style::setFont(refreshButton, Style::Text::callout);
    connect(refreshButton, &QToolButton::clicked, this, &QuotaBadge::refresh);
    footer->addWidget(refreshButton);
    column->addLayout(footer);

    m_popover->setContent(content);
}

void QuotaBadge::refresh()
{
    QCoro::connect(ClaudeAgent::refreshQuota(), this, [] {});
}
