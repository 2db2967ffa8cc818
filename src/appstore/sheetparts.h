#pragma once

#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The small pieces the publishing sheet's steps are made of, so every step looks alike.
namespace SheetParts {

// A plain-text label in a text style.
QLabel *label(const QString &text, Style::Text style, QWidget *parent);
// A wrapping explanation in the secondary colour.
QLabel *note(const QString &text, Style::Text style, QWidget *parent);

// Draws a widget's text (and a label's symbol) in a tint.
void setTint(QWidget *widget, Tint tint);

// A text field with a placeholder, which a disabled step greys like the rest of it.
QLineEdit *field(const QString &placeholder, QWidget *parent);
// A standard push button that never reacts to the Return key of a text field.
QPushButton *button(const QString &text, QWidget *parent);
// A borderless button, with a symbol beside its text when `symbol` is given.
QToolButton *borderlessButton(const QString &text, const QString &symbol, QWidget *parent);

// What a file is now (path, size, time of the last change), to tell whether it must be read
// again; empty when there is no such file.
QString fileStamp(const QString &path);

} // namespace SheetParts
