#pragma once

#include <QFont>

class QAbstractButton;
class QColor;
class QPalette;
class QWidget;

// The system's text styles and control looks, so every screen sizes and colours alike.
namespace Style {

// The text styles of the platform, from the large title down to the caption.
enum class Text { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption };

// The font of a text style, scaled from the application's body font.
QFont font(Text style);
void setFont(QWidget *widget, Text style);

// Draws a label's text in the secondary text colour.
void setSecondary(QWidget *widget);

// The accent-filled look of the one main button of a place; `large` for the large control size.
void makeProminent(QAbstractButton *button, bool large = false);

// The fill of grouped content (cards) standing on the window's background.
QColor cardColor(const QPalette &palette);

} // namespace Style
