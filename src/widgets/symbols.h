#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QLabel;
class QPalette;

// The colours a symbol can take: the system's green, orange or red, the secondary text colour,
// the text colour on an accent fill (a prominent button), the accent colour itself, or (none) the
// ordinary text colour.
enum class Tint { none, green, orange, red, secondary, onAccent, accent };

// A system symbol by its name ("checkmark.seal.fill") and its tint.
struct Symbol
{
    QString name;
    Tint tint = Tint::none;

    bool operator==(const Symbol &) const = default;
};

// The icon of a system symbol. An untinted symbol is the icon theme's counterpart when the theme
// has one; tinted symbols, and every symbol the theme lacks, are drawn, so they look alike
// everywhere. An unknown name gives a null icon.
QIcon symbolIcon(const QString &name, Tint tint = Tint::none);
QIcon symbolIcon(const Symbol &symbol);

// Shows a symbol as a label's picture, drawn again in the new colours when the palette changes.
void showSymbol(QLabel *label, const Symbol &symbol, const QSize &size);

// Whether a name is one of the known symbols.
bool isKnownSymbol(const QString &name);

// The colour of a tint in this palette (none: the palette's text colour).
QColor tintColor(Tint tint, const QPalette &palette);
