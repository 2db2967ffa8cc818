#include "widgets/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Style {

namespace {

// Point sizes of the styles where the body text is 13 points, and whether they are bold.
struct Metrics
{
    qreal size;
    bool bold;
};

Metrics metrics(Text style)
{
    switch (style) {
    case Text::largeTitle:
        return {26, false};
    case Text::title:
        return {22, false};
    case Text::title2:
        return {17, false};
    case Text::title3:
        return {15, false};
    case Text::headline:
        return {13, true};
    case Text::body:
        return {13, false};
    case Text::callout:
        return {12, false};
    case Text::subheadline:
        return {11, false};
    case Text::footnote:
        return {10, false};
    case Text::caption:
        return {10, false};
    }
    return {13, false};
}

class PaletteFollower;

// Tells every follower when the application's palette changes: a widget with a style sheet keeps
// its own palette then and hears of no change itself.
class PaletteWatcher : public QObject
{
public:
    // The application's watcher; none once the application is gone.
    static PaletteWatcher *instance()
    {
        static QPointer<PaletteWatcher> s_watcher;
        if (!s_watcher && QCoreApplication::instance()) {
            s_watcher = new PaletteWatcher(QCoreApplication::instance());
        }
        return s_watcher;
    }

    void add(PaletteFollower *follower) { m_followers << follower; }
    void remove(PaletteFollower *follower) { m_followers.removeAll(follower); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PaletteWatcher(QObject *application)
        : QObject(application)
    {
        application->installEventFilter(this);
    }

    QList<PaletteFollower *> m_followers;
};

// Calls its function again on each palette change of the widget it belongs to.
class PaletteFollower : public QObject
{
public:
    PaletteFollower(QWidget *widget, const char *key)
        : QObject(widget)
    {
        setObjectName(QLatin1String(key));
        widget->installEventFilter(this);
        if (PaletteWatcher *watcher = PaletteWatcher::instance()) {
            watcher->add(this);
        }
    }
    ~PaletteFollower() override
    {
        if (PaletteWatcher *watcher = PaletteWatcher::instance()) {
            watcher->remove(this);
        }
    }

    void setApply(std::function<void()> apply) { m_apply = std::move(apply); }
    void apply()
    {
        // what it sets changes the palette once more; that change is its own
        if (m_applying || !m_apply) {
            return;
        }
        m_applying = true;
        m_apply();
        m_applying = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::PaletteChange) {
            apply();
        }
        return false;
    }

private:
    std::function<void()> m_apply;
    bool m_applying = false;
};

bool PaletteWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::ApplicationPaletteChange) {
        // a copy: what a follower sets may make or end others
        const QList<PaletteFollower *> followers = m_followers;
        for (PaletteFollower *follower : followers) {
            if (m_followers.contains(follower)) {
                follower->apply();
            }
        }
    }
    return false;
}

// `from` moved `amount` of the way towards `to`.
QColor mix(const QColor &from, const QColor &to, qreal amount)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

} // namespace

void followPalette(QWidget *widget, const char *key, std::function<void()> apply)
{
    auto *follower = widget->findChild<PaletteFollower *>(QLatin1String(key), Qt::FindDirectChildrenOnly);
    if (!follower) {
        follower = new PaletteFollower(widget, key);
    }
    follower->setApply(std::move(apply));
    follower->apply();
}

QFont font(Text style)
{
    QFont font = QApplication::font();
    const Metrics m = metrics(style);
    const qreal body = font.pointSizeF() > 0 ? font.pointSizeF() : 13;
    font.setPointSizeF(body * m.size / 13);
    if (m.bold) {
        font.setWeight(QFont::DemiBold);
    }
    return font;
}

void setFont(QWidget *widget, Text style)
{
    widget->setFont(font(style));
}

void setSecondary(QWidget *widget)
{
    followPalette(widget, "secondary", [widget] {
        QPalette palette = widget->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor secondary = palette.color(group, QPalette::PlaceholderText);
            palette.setColor(group, QPalette::WindowText, secondary);
            palette.setColor(group, QPalette::Text, secondary);
        }
        widget->setPalette(palette);
    });
}

ProminentColors prominentColors(const QPalette &palette)
{
    const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    // disabled: a pale accent with the window's own text toned towards it, still easy to read
    const QColor disabled = mix(palette.color(QPalette::Active, QPalette::Window), accent, 0.35);
    return {accent,
            palette.color(QPalette::Active, QPalette::HighlightedText),
            accent.lighter(112),
            accent.darker(118),
            disabled,
            mix(palette.color(QPalette::Active, QPalette::WindowText), disabled, 0.3)};
}

void makeProminent(QAbstractButton *button, bool large)
{
    followPalette(button, "prominent", [button, large] {
        // the application's: a button with a style sheet keeps its own palette (and class palette) as it was
        const ProminentColors colors = prominentColors(QGuiApplication::palette());
        const QString padding = large ? QStringLiteral("7px 14px") : QStringLiteral("4px 12px");
        const QString radius = large ? QStringLiteral("8px") : QStringLiteral("6px");
        const QString sheet =
            QStringLiteral("QAbstractButton { background-color: %1; color: %2; border: none; border-radius: %3; "
                           "padding: %4; }"
                           "QAbstractButton:hover { background-color: %5; }"
                           "QAbstractButton:pressed { background-color: %6; }"
                           "QAbstractButton:disabled { background-color: %7; color: %8; }")
                .arg(colors.background.name(), colors.text.name(), radius, padding, colors.hover.name(),
                     colors.pressed.name(), colors.disabledBackground.name(), colors.disabledText.name());
        // setting a style sheet polishes the button again: only when the colours changed
        if (button->styleSheet() != sheet) {
            button->setStyleSheet(sheet);
        }
    });
}

bool hasTabularFigures(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(digit)), zero)) {
            return false;
        }
    }
    return true;
}

QFont tabularFigures(const QFont &font)
{
    QFont tabular = font;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    tabular.setFeature("tnum", 1);
#endif
    if (hasTabularFigures(tabular)) {
        return tabular;
    }
    // no tabular figures to switch on: the fixed-pitch face at the same size and weight has them
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : fixed.pointSizeF());
    fixed.setWeight(font.weight());
    return fixed;
}

QColor cardColor(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    // halfway between the window and the text fields: a card lifts off without glaring
    return QColor((window.red() + 2 * base.red()) / 3, (window.green() + 2 * base.green()) / 3,
                  (window.blue() + 2 * base.blue()) / 3);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &color) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &ink, const QColor &background, double ratio)
{
    if (contrastRatio(ink, background) >= ratio) {
        return ink;
    }
    // a little beyond, so that rounding to whole colour steps keeps it
    const double aim = ratio + 0.05;
    // towards black on a light background, towards white on a dark one, keeping the hue
    const bool darken = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background);
    const QColor end = darken ? QColor(Qt::black) : QColor(Qt::white);
    qreal low = 0;
    qreal high = 1;
    for (int step = 0; step < 12; ++step) {
        const qreal middle = (low + high) / 2;
        if (contrastRatio(blend(ink, end, middle), background) >= aim) {
            high = middle;
        } else {
            low = middle;
        }
    }
    QColor readable = blend(ink, end, high);
    readable.setAlpha(ink.alpha());
    return readable;
}

QColor blend(const QColor &base, const QColor &over, qreal share)
{
    return mix(base, over, share);
}

} // namespace Style
