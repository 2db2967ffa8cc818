#include "appstore/sheetparts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace SheetParts {

QLabel *label(const QString &text, Style::Text style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Style::setFont(label, style);
    return label;
}

QLabel *note(const QString &text, Style::Text style, QWidget *parent)
{
    QLabel *note = label(text, style, parent);
    note->setWordWrap(true);
    Style::setSecondary(note);
    return note;
}

void setTint(QWidget *widget, Tint tint)
{
    Style::followPalette(widget, "tint", [widget, tint] {
        QPalette palette = widget->palette();
        // text in a tint stays readable on the window (green and orange are too light on white)
        const QColor color = Style::readableOn(tintColor(tint, palette), palette.color(QPalette::Window));
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, color);
            palette.setColor(group, QPalette::Text, color);
            palette.setColor(group, QPalette::ButtonText, color);
        }
        widget->setPalette(palette);
    });
}

QLineEdit *field(const QString &placeholder, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    // the style's own disabled placeholder is darker than the enabled one
    Style::followPalette(field, "placeholder", [field] {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Disabled, QPalette::PlaceholderText,
                         palette.color(QPalette::Disabled, QPalette::Text));
        field->setPalette(palette);
    });
    return field;
}

QPushButton *button(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

QToolButton *borderlessButton(const QString &text, const QString &symbol, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    if (!symbol.isEmpty()) {
        button->setIcon(symbolIcon(symbol));
        button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return button;
}

QString fileStamp(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return {};
    }
    return QStringLiteral("%1|%2|%3").arg(path).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

} // namespace SheetParts
