#include "kestrovatest.h"
#include "printers.h"

#include "widgets/linelimitedlabel.h"
#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include <cmath>

namespace {

// A dark appearance, as the system hands it over when the person switches.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xf2, 0xf2, 0xf2));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xf2, 0xf2, 0xf2));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xf2, 0xf2, 0xf2));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(0x8c, 0x8c, 0x8c));
    dark.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7f, 0x7f, 0x7f));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7f, 0x7f, 0x7f));
    return dark;
}

// Puts the application's palette back however the test ends.
struct PaletteGuard
{
    QPalette saved = QApplication::palette();
    ~PaletteGuard() { QApplication::setPalette(saved); }
};

// The colour of the most opaque pixel of a label's picture.
QColor strongestInk(const QLabel &label)
{
    const QImage image = label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QColor strongest;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color.alpha() > strongest.alpha() || !strongest.isValid()) {
                strongest = color;
            }
        }
    }
    strongest.setAlpha(255);
    return strongest;
}

// The contrast ratio of two colours as the accessibility guidelines measure it (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(StyleTest, coloursTakenFromThePaletteFollowAChangeOfTheAppearance)
{
    const PaletteGuard guard;
    QWidget window;
    auto *secondary = new QLabel(QStringLiteral("Stand: 12:00"), &window);
    Style::setSecondary(secondary);
    auto *prominent = new QPushButton(QStringLiteral("Neue App"), &window);
    Style::makeProminent(prominent);
    auto *symbol = new QLabel(&window);
    showSymbol(symbol, Symbol{QStringLiteral("checkmark.circle")}, QSize(24, 24));
    window.show();

    for (const QPalette &palette : {darkPalette(), guard.saved}) {
        QApplication::setPalette(palette);
        const QColor placeholder = palette.color(QPalette::Active, QPalette::PlaceholderText);
        // the widgets hear of the new palette through a posted event
        ASSERT_TRUE(waitUntil(
            [&] { return secondary->palette().color(QPalette::Active, QPalette::WindowText) == placeholder; }));
        const Style::ProminentColors colors = Style::prominentColors(palette);
        EXPECT_EQ(colors.background, palette.color(QPalette::Active, QPalette::Highlight));
        for (const QColor &color : {colors.background, colors.text, colors.disabledBackground, colors.disabledText}) {
            EXPECT_TRUE(prominent->styleSheet().contains(color.name())) << color.name().toStdString();
        }
        EXPECT_EQ(strongestInk(*symbol), palette.color(QPalette::Active, QPalette::WindowText));
    }
}

TEST(StyleTest, disabledProminentButtonsKeepReadableText)
{
    for (const QPalette &palette : {QApplication::style()->standardPalette(), darkPalette()}) {
        const Style::ProminentColors colors = Style::prominentColors(palette);
        EXPECT_GE(contrast(colors.disabledText, colors.disabledBackground), 4.5)
            << colors.disabledText.name().toStdString() << " on " << colors.disabledBackground.name().toStdString();
        EXPECT_NE(colors.disabledBackground, colors.background) << "a disabled button looks disabled";
    }
}

TEST(StyleTest, numbersUseDigitsOfEqualWidth)
{
    for (const Style::Text text : {Style::Text::body, Style::Text::caption, Style::Text::title3}) {
        EXPECT_TRUE(Style::hasTabularFigures(Style::tabularFigures(Style::font(text))));
    }
}

TEST(LineLimitedLabelTest, aCutTextEndsInAnEllipsisOnItsLastShownLine)
{
    struct Case
    {
        const char *name;
        int maximumLines;
        QString text;
        int lines;
        bool cut;
    };
    const QString sentence = QStringLiteral("Die Verbindung zu App Store Connect ist abgebrochen. ");
    const Case cases[] = {
        {"fits", 3, QStringLiteral("Kurz."), 1, false},
        {"wraps beyond", 3, sentence.repeated(8), 3, true},
        {"line breaks beyond", 3, QStringLiteral("eins\nzwei\ndrei\nvier\nfünf"), 3, true},
        {"exactly three", 3, QStringLiteral("eins\nzwei\ndrei"), 3, false},
        {"one line, too wide", 1, sentence.repeated(4), 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LineLimitedLabel label(c.maximumLines);
        label.setText(c.text);
        label.resize(300, label.linesHeight(c.maximumLines));
        const QStringList shown = label.shownLines();
        ASSERT_EQ(shown.size(), c.lines) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown.last().endsWith(QChar(0x2026)), c.cut) << shown.last().toStdString();
        for (const QString &line : shown) {
            EXPECT_LE(label.fontMetrics().horizontalAdvance(line), 300) << line.toStdString();
        }
        EXPECT_EQ(label.text(), c.text) << "the whole text stays to be selected and copied";
    }
}

} // namespace
