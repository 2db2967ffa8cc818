#include "kestrovatest.h"
#include "printers.h"

#include "widgets/symbols.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

namespace {

// The drawn pixels of an icon: how many, and the colour of the most opaque one.
struct Ink
{
    int pixels = 0;
    QColor strongest;
};

Ink ink(const QIcon &icon)
{
    const QImage image = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    Ink result;
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color.alpha() > 0) {
                ++result.pixels;
            }
            if (color.alpha() > alpha) {
                alpha = color.alpha();
                result.strongest = color;
            }
        }
    }
    return result;
}

TEST(SymbolsTest, everySymbolOfTheScreensIsDrawnInItsTint)
{
    const char *names[] = {"app.dashed",
                           "plus",
                           "checkmark.seal.fill",
                           "wrench.and.screwdriver",
                           "terminal",
                           "apple.terminal",
                           "globe",
                           "arrow.clockwise",
                           "checkmark.circle.fill",
                           "exclamationmark.circle.fill",
                           "circle.dashed",
                           "gauge.with.dots.needle.33percent",
                           "hourglass",
                           "sidebar.left",
                           "play.fill",
                           "iphone",
                           "bag",
                           "arrow.up.circle.fill",
                           "checkmark.circle",
                           "checkmark",
                           "exclamationmark.triangle.fill",
                           "doc.on.doc",
                           "photo.badge.plus"};
    const QColor orange = tintColor(Tint::orange, QGuiApplication::palette());
    for (const char *name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isKnownSymbol(QLatin1String(name)));
        const Ink drawn = ink(symbolIcon(QLatin1String(name), Tint::orange));
        EXPECT_GT(drawn.pixels, 20);
        EXPECT_EQ(drawn.strongest.rgb(), orange.rgb());
        EXPECT_FALSE(symbolIcon(QLatin1String(name)).isNull()) << "untinted: the theme's or drawn";
    }
    EXPECT_TRUE(symbolIcon(QStringLiteral("no.such.symbol")).isNull());
    EXPECT_FALSE(isKnownSymbol(QStringLiteral("no.such.symbol")));
}

TEST(SymbolsTest, fillsKeepTheirGlyphAsAHole)
{
    // the check of a filled circle is cut out, so the middle shows what lies beneath
    const QImage image = symbolIcon(QStringLiteral("checkmark.circle.fill"), Tint::green)
                             .pixmap(QSize(48, 48), 1.0)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixelColor(24, 8).alpha(), 255) << "the circle";
    EXPECT_LT(image.pixelColor(21, 30).alpha(), 64) << "the checkmark";
}

} // namespace
