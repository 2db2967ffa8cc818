#include "widgets/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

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

} // namespace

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
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor secondary = palette.color(group, QPalette::PlaceholderText);
        palette.setColor(group, QPalette::WindowText, secondary);
        palette.setColor(group, QPalette::Text, secondary);
    }
    widget->setPalette(palette);
}

void makeProminent(QAbstractButton *button, bool large)
{
    const QPalette palette = button->palette();
    const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    const QString padding = large ? QStringLiteral("7px 14px") : QStringLiteral("4px 12px");
    const QString radius = large ? QStringLiteral("8px") : QStringLiteral("6px");
    button->setStyleSheet(
        QStringLiteral("QAbstractButton { background-color: %1; color: %2; border: none; border-radius: %3; "
                       "padding: %4; }"
                       "QAbstractButton:hover { background-color: %5; }"
                       "QAbstractButton:pressed { background-color: %6; }"
                       "QAbstractButton:disabled { background-color: %7; color: %8; }")
            .arg(accent.name(), palette.color(QPalette::Active, QPalette::HighlightedText).name(), radius, padding,
                 accent.lighter(112).name(), accent.darker(118).name(), palette.color(QPalette::Midlight).name(),
                 palette.color(QPalette::Disabled, QPalette::ButtonText).name()));
}

QColor cardColor(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    // halfway between the window and the text fields: a card lifts off without glaring
    return QColor((window.red() + 2 * base.red()) / 3, (window.green() + 2 * base.green()) / 3,
                  (window.blue() + 2 * base.blue()) / 3);
}

} // namespace Style
