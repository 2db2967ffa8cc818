#pragma once

#include <QColor>
#include <QFont>

#include <functional>

class QAbstractButton;
class QPalette;
class QWidget;

// The system's text styles and control looks, so every screen sizes and colours alike.
namespace Style {

// The text styles of the platform, from the large title down to the caption.
enum class Text { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption };

// The font of a text style, scaled from the application's body font.
QFont font(Text style);
void setFont(QWidget *widget, Text style);

// Runs `apply` now and again each time the widget's palette changes (light and dark appearance),
// for colours taken from the palette once. A later call with the same key replaces the earlier.
void followPalette(QWidget *widget, const char *key, std::function<void()> apply);

// Draws a label's text in the secondary text colour.
void setSecondary(QWidget *widget);

// The colours of a prominent button in a palette, enabled and disabled.
struct ProminentColors
{
    QColor background;
    QColor text;
    QColor hover;
    QColor pressed;
    QColor disabledBackground;
    QColor disabledText;
};
ProminentColors prominentColors(const QPalette &palette);

// The accent-filled look of the one main button of a place; `large` for the large control size.
void makeProminent(QAbstractButton *button, bool large = false);

// The font with digits of equal width, so changing numbers do not make their text jitter.
QFont tabularFigures(const QFont &font);
// Whether the ten digits of the font have the same width.
bool hasTabularFigures(const QFont &font);

// The fill of grouped content (cards) standing on the window's background.
QColor cardColor(const QPalette &palette);

// The contrast of two opaque colours as the accessibility guidelines measure it, from 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);
// `ink` darkened or lightened (away from `background`) just enough that text in it reaches
// `ratio` against `background`; unchanged when it does already.
QColor readableOn(const QColor &ink, const QColor &background, double ratio = 4.5);
// `over` laid on `base` at this share (0 keeps `base`, 1 gives `over`).
QColor blend(const QColor &base, const QColor &over, qreal share);

} // namespace Style
