/*
 * Tests of the application object and the main windows it makes. Each window holds a root view as
 * its central widget, with that view's toolbar and a bar of three menus whose entries and
 * shortcuts are checked here. The settings window is made once and opens centred over the window
 * it was opened from, as does the restart question of its language picker. A second window from
 * "Neues Fenster" works on the same project store but keeps its own sidebar selection and runs its
 * own start-up checks. The fixture's static helpers read a menu's entry texts, a window's root
 * view and the sidebar's row texts.
 */
#include "kestrovatest.h"
#include "printers.h"

#include "application/checkforupdatesbutton.h"
#include "application/kestrovaapp.h"
#include "application/rootview.h"
#include "application/updater.h"
#include "projects/projectstore.h"
#include "setup/languagepicker.h"

#include <QAccessible>
#include <QDialog>
#include <QLayout>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

namespace {

class KestrovaAppTest : public KestrovaTest
{
protected:
    // A menu's item texts, a separator as "—".
    static QStringList items(const QMenu *menu)
    {
        QStringList texts;
        for (const QAction *action : menu->actions()) {
            // Mapping separators to one fixed mark lets a whole menu be compared with a single
            // string list, its separators in place.
            texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
        }
        return texts;
    }

    // qobject_cast gives null when the central widget is not a RootView, so callers must check
    // before use, as the third test does.
    static RootView *rootView(QMainWindow *window) { return qobject_cast<RootView *>(window->centralWidget()); }

    static QStringList sidebarTexts(const RootView *root)
    {
        QStringList texts;
        // Rows are read from the sidebar's own model in column 0 and the display role, so the
        // header row "Meine Apps" is listed too.
        const QAbstractItemModel *rows = root->sidebar()->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            texts << rows->index(row, 0).data().toString();
        }
        return texts;
    }
};

TEST_F(KestrovaAppTest, mainWindowHoldsTheRootViewToolbarAndApplicationMenu)
{
    KestrovaApp app;
    EXPECT_FALSE(Updater::shared().started()) << "the build is not set up for updates";

    QMainWindow *window = app.newMainWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrova"));
    // This minimum stops a window from shrinking below 820 x 560; the centring test lifts it to
    // place a smaller window.
    EXPECT_EQ(window->minimumSize(), QSize(820, 560));
    auto *root = qobject_cast<RootView *>(window->centralWidget());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->toolBar()->parentWidget(), window);
    EXPECT_TRUE(root->toolBar()->actions().contains(root->terminalAction()));

    const QList<QAction *> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Kestrova"));
    EXPECT_EQ(items(menus[0]->menu()),
              (QStringList{"Über Kestrova", "Nach Updates suchen …", "—", "Einstellungen …", "—", "Kestrova beenden"}));
    // The second entry of the application menu is itself a CheckForUpdatesButton, an action
    // subclass, so the cast is made on the QAction.
    EXPECT_TRUE(qobject_cast<CheckForUpdatesButton *>(menus.first()->menu()->actions()[1]));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Ablage"));
    EXPECT_EQ(items(menus[1]->menu()), (QStringList{"Neues Fenster", "Schließen"}));
    EXPECT_EQ(menus[1]->menu()->actions()[0]->shortcut(), QKeySequence(QKeySequence::New));
    EXPECT_EQ(menus[1]->menu()->actions()[1]->shortcut(), QKeySequence(QKeySequence::Close));
    // every toolbar action has a menu entry with a shortcut, and so has the way out of the terminal
    EXPECT_EQ(menus[2]->text(), QStringLiteral("Darstellung"));
    EXPECT_EQ(items(menus[2]->menu()), (QStringList{"Seitenleiste ein- oder ausblenden", "Terminal",
                                                    "Zwischen Terminal und Bildschirm wechseln"}));
    // Checks that every entry of the view menu has a shortcut.
    for (QAction *action : menus[2]->menu()->actions()) {
        EXPECT_FALSE(action->shortcut().isEmpty()) << action->text().toStdString();
    }
    // Membership is by pointer, so each toolbar action that is neither a separator nor a widget
    // action must be the very object the view menu holds, and the two cannot drift apart.
    for (QAction *action : root->toolBar()->actions()) {
        EXPECT_TRUE(action->isSeparator() || qobject_cast<QWidgetAction *>(action) ||
                    menus[2]->menu()->actions().contains(action))
            << action->text().toStdString();
    }

    QWidget *settings = app.settingsWindow();
    EXPECT_EQ(settings->width(), 360);
    EXPECT_EQ(settings->findChildren<LanguagePicker *>().size(), 1);
    EXPECT_EQ(settings->layout()->contentsMargins(), QMargins(24, 24, 24, 24));
    // A second call hands back the same widget instead of making another.
    EXPECT_EQ(app.settingsWindow(), settings) << "one settings window";
    // a screen reader meets a window of its own, named by its title
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(settings);
    ASSERT_NE(accessible, nullptr);
    // The Dialog role, not a plain widget's, is what makes a screen reader treat the settings as a
    // window of its own.
    EXPECT_EQ(accessible->role(), QAccessible::Dialog);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Einstellungen"));
}

TEST_F(KestrovaAppTest, settingsAndTheRestartQuestionOpenCentredOnTheWindowTheyBelongTo)
{
    KestrovaApp app;
    QMainWindow *window = app.newMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // a window the person made smaller and put off-centre
    const QRect area = window->screen()->availableGeometry();
    // For an area of 1000 x 800 at (0, 0) this is a 500 x 400 window at (500, 266), well away from
    // the centre.
    const QRect placed(area.topLeft() + QPoint(area.width() / 2, area.height() / 3), area.size() / 2);
    // Without lifting the 820 x 560 minimum, the window could not take half of a small screen.
    window->setMinimumSize(0, 0);
    window->setGeometry(placed);
    // The window manager applies a geometry change later, so the test waits for it before
    // measuring any centres.
    ASSERT_TRUE(waitUntil([&] { return window->geometry() == placed; }));

    // Index 3 skips "Über Kestrova", the updates entry and the separator.
    QAction *settings = window->menuBar()->actions()[0]->menu()->actions()[3];
    ASSERT_EQ(settings->text(), QStringLiteral("Einstellungen …"));
    settings->trigger();
    QWidget *settingsWindow = app.settingsWindow();
    ASSERT_TRUE(settingsWindow->isVisible());
    const auto offset = [](const QWidget *one, const QWidget *other) {
        // The sum of the x and y gaps between the two frame centres; up to 2 pixels are allowed
        // for rounding.
        return (one->frameGeometry().center() - other->frameGeometry().center()).manhattanLength();
    };
    EXPECT_LE(offset(settingsWindow, window), 2);

    auto *picker = settingsWindow->findChild<LanguagePicker *>();
    ASSERT_NE(picker, nullptr);
    // Picking another language makes the picker ask about a restart. The question is rejected at
    // the end so that no open dialog outlives the test.
    picker->choose(QStringLiteral("en"));
    ASSERT_NE(picker->question(), nullptr);
    ASSERT_TRUE(picker->question()->isVisible());
    EXPECT_LE(offset(picker->question(), settingsWindow), 2);
    picker->question()->reject();
}

TEST_F(KestrovaAppTest, newWindowOpensAnotherWindowOnTheSameAppsWithItsOwnSelectionAndStartup)
{
    KestrovaApp app;
    // Plain widgets titled with the project's name replace the real project screens, so the test
    // can tell them apart by window title.
    app.setProjectViewFactory([](const ProjectPtr &project, QWidget *parent) { // no chat, no phone watch
        auto *screen = new QWidget(parent);
        screen->setWindowTitle(project->info().name);
        return screen;
    });
    QMainWindow *first = app.newMainWindow();
    // The spy is connected before show, so a start-up signal sent as the window appears is not
    // missed.
    QSignalSpy firstStarted(rootView(first), &RootView::startupFinished);
    first->show(); // as at launch

    QAction *newWindow = first->menuBar()->actions()[1]->menu()->actions()[0];
    ASSERT_EQ(newWindow->text(), QStringLiteral("Neues Fenster"));
    newWindow->trigger();
    ASSERT_EQ(app.mainWindows().size(), 2);
    QMainWindow *second = app.mainWindows()[1];
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isVisible());
    RootView *one = rootView(first);
    RootView *two = rootView(second);
    ASSERT_TRUE(one && two);
    QSignalSpy secondStarted(two, &RootView::startupFinished);

    // each window runs its own start-up checks
    ASSERT_TRUE(waitUntil([&] { return firstStarted.size() == 1 && secondStarted.size() == 1; }));
    // Two recorded calls mean each window made its own check run instead of sharing the first
    // one's.
    EXPECT_EQ(calls(QStringLiteral("xcode-select")).size(), 2);

    // an app made in one window shows in the other, whose selection stays its own
    one->setNewName(QStringLiteral("Gießplan"));
    one->createProject();
    // The store lists its newest project first.
    const ProjectPtr created = app.store()->projects().first();
    EXPECT_EQ(one->selection(), std::optional<RootView::Sel>(RootView::ProjectRow{created->id()}));
    EXPECT_EQ(sidebarTexts(two), (QStringList{"Einrichten", "Meine Apps", "Gießplan"}));
    EXPECT_EQ(two->selection(), std::optional<RootView::Sel>(RootView::SetupRow{}));
    // Clearing the second window's selection leaves the first window's selection and screen as
    // they were.
    two->sidebar()->clearSelection(); // as a click into the empty list does
    EXPECT_EQ(two->selection(), std::nullopt);
    EXPECT_EQ(one->selection(), std::optional<RootView::Sel>(RootView::ProjectRow{created->id()}));
    EXPECT_EQ(one->detailContent()->windowTitle(), QStringLiteral("Gießplan"));

    // closing one window leaves the other working
    QPointer<QMainWindow> closed = first;
    QAction *close = first->menuBar()->actions()[1]->menu()->actions()[1];
    close->trigger();
    // Closing deletes the window later, so posted deferred deletes are flushed before the QPointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(app.mainWindows(), QList<QMainWindow *>{second});
    EXPECT_TRUE(second->isVisible());
    // Made straight in the store, the new app shows in the window left open, newest first under
    // the header.
    app.store()->create(QStringLiteral("Packliste"));
    EXPECT_EQ(sidebarTexts(two), (QStringList{"Einrichten", "Meine Apps", "Packliste", "Gießplan"}));
    two->newAppButton()->click();
    EXPECT_TRUE(two->newAppDialog()->isVisible());
    two->newAppDialog()->reject();
}

} // namespace
