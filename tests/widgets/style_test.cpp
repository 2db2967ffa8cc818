#include "darkpalette.h"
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
        EXPECT_GE(Style::contrastRatio(colors.disabledText, colors.disabledBackground), 4.5)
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
