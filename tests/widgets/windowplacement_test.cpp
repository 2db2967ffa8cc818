/*
 * Checks WindowPlacement twice: first centredFramePosition as pure arithmetic on a fixed screen
 * and frame, then centreOnShow on a real message box opened over a real window.
 */
#include "kestrovatest.h"
#include "printers.h"

#include "widgets/windowplacement.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

TEST(WindowPlacementTest, aWindowStandsCentredOnItsAnchorAndMovesOnlyAsFarAsTheScreenNeeds)
{
    // a 1512 x 982 screen below a 25 point menu bar; windows get a 24 point title bar
    const QRect available(0, 25, 1512, 957);
    // Margins are left, top, right and bottom, so a 360 x 95 client becomes a 362 x 120 frame.
    const QMargins frame(1, 24, 1, 1);
    struct Case
    {
        const char *name;
        QSize size;
        QRect anchor;
        QPoint framePosition;
    };
    // Centred on the whole screen, x is (1512 - 362) / 2 = 575. The bottom-right anchor is centred
    // at x 1456, which would put the 402-wide frame's right edge past 1512, so it is pulled back
    // to 1512 - 402 = 1110. The top-left anchor would give negative values, which are raised to 0
    // and 25.
    const Case cases[] = {
        {"centred on a window that fills the screen", {360, 95}, available, {575, 444}},
        {"centred on a window at the right", {360, 95}, {900, 300, 600, 400}, {1019, 440}},
        {"a window at the top-left corner: kept below the menu bar", {400, 200}, {0, 25, 200, 100}, {0, 25}},
        {"a window at the bottom-right: kept on the screen", {400, 200}, {1400, 900, 112, 82}, {1110, 757}},
        {"taller than the screen: the title bar stays reachable", {360, 2000}, available, {575, 25}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint position = WindowPlacement::centredFramePosition(c.size, frame, c.anchor, available);
        EXPECT_EQ(position, c.framePosition);
    }
}

TEST(WindowPlacementTest, aMessageBoxIsCentredWithTheSizeItTakesForShowing)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget anchor;
    // The anchor is offset by a third and sized at half, so its centre is not the screen's centre,
    // and a box centred on the screen would fail.
    anchor.setGeometry(
        QRect(available.topLeft() + QPoint(available.width() / 3, available.height() / 3), available.size() / 2));
    anchor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));

    auto *box = new QMessageBox(&anchor);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(QStringLiteral("Kestrova startet kurz neu, um die Sprache zu wechseln."));
    box->addButton(QMessageBox::Ok);
    box->addButton(QMessageBox::Cancel);
    // Installed before open(), so the placement can use the size the box takes when it is shown.
    WindowPlacement::centreOnShow(box, &anchor);
    box->open();
    ASSERT_TRUE(box->isVisible());
    const QPoint offset = box->frameGeometry().center() - anchor.frameGeometry().center();
    // Allows two pixels in total across x and y for rounding when halving odd sizes.
    EXPECT_LE(offset.manhattanLength(), 2) << "box at " << box->frameGeometry().x() << "," << box->frameGeometry().y();
    box->close();
}

} // namespace
