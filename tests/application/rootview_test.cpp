/*
 * Tests of the root view: the sidebar model and its selection, project screens made by a swappable
 * factory, the new-app dialog, the trash and the context menu. They also cover the single terminal
 * that windows share, the focus moves around it, the following of palette changes and the start-up
 * checks with their quota probe. MaximizeOnOpen, which fills the screen once when a window opens,
 * is tested on its own. Each fixture instance builds a terminal controller whose view factory
 * records a RecordingView, then a store, a setup model and a root view on them, and swaps the
 * desktop opener for one that only records URLs. A keyboard fixture puts a root view into a real
 * main window with its toolbar and drives it by key presses.
 */
#include "agentscript.h"
#include "kestrovatest.h"
#include "keyboardaccess.h"
#include "printers.h"
#include "recordingview.h"
#include "setupscripts.h"

#include "agent/quotamodel.h"
#include "application/maximizeonopen.h"
#include "application/rootview.h"
#include "platform/desktop.h"
#include "projects/projectstore.h"
#include "setup/setupmodel.h"
#include "setup/setupview.h"
#include "setup/terminalcontroller.h"
#include "setup/terminalpane.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <QCoroTask>

namespace {

using namespace SetupScripts;
using State = SetupCheck::State;

class RootViewTest : public KestrovaTest
{
protected:
    void SetUp() override
    {
        KestrovaTest::SetUp();
        // made after the world is fresh: the store loads the project root at once
        terminal = std::make_unique<TerminalController>([this](const QRect &frame) {
            recording = new RecordingView(frame);
            return recording;
        });
        store = std::make_unique<ProjectStore>();
        setup = std::make_unique<SetupModel>();
        root = std::make_unique<RootView>(store.get(), setup.get(), terminal.get());
        // The replacement opener records every URL and reports success, so opening in Xcode opens
        // nothing real.
        Desktop::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The view goes first, before the opener is cleared and the base teardown runs. The store,
        // setup model and terminal it was built on stay until the fixture is destroyed.
        root.reset();
        Desktop::setOpener(nullptr);
        KestrovaTest::TearDown();
    }

    // The made screens, recorded by a factory that marks each with its project's id.
    void recordProjectViews()
    {
        // Each made screen is named after its project's id and kept in made. QPointer entries read
        // null once a screen is deleted.
        root->setProjectViewFactory([this](const ProjectPtr &project, QWidget *parent) {
            auto *view = new QWidget(parent);
            view->setObjectName(project->id());
            made << view;
            return view;
        });
    }

    QStringList sidebarTexts() const
    {
        QStringList texts;
        const QAbstractItemModel *rows = root->sidebar()->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            texts << rows->index(row, 0).data().toString();
        }
        return texts;
    }
    QStringList selectedTexts() const
    {
        QStringList texts;
        // Only indexes in the selection model are listed, so a selection() that names a vanished
        // project can still give an empty list here.
        for (const QModelIndex &row : root->sidebar()->selectionModel()->selectedIndexes()) {
            texts << row.data().toString();
        }
        return texts;
    }

    // Row 0 is the setup row, row 1 the header, and row 2 onwards the projects, newest first.
    QModelIndex row(int number) const { return root->sidebar()->model()->index(number, 0); }

    // Opens the dialog as the "Neue App" button does, types and presses a button.
    void answerDialog(const QString &typed, const QString &buttonText)
    {
        // askName stays true while the dialog is open. Afterwards, whichever button was pressed,
        // the dialog is hidden and askName and the typed name are cleared.
        root->newAppButton()->click();
        ASSERT_TRUE(root->askName());
        QDialog *dialog = root->newAppDialog();
        ASSERT_TRUE(dialog && dialog->isVisible());
        auto *field = dialog->findChild<QLineEdit *>();
        EXPECT_TRUE(field->text().isEmpty()) << "every dialog opens with an empty field";
        EXPECT_EQ(field->placeholderText(), QStringLiteral("z. B. Gießplan"));
        field->setText(typed);
        // Clicks every button whose text matches; a text that no button has clicks nothing.
        for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons()) {
            if (button->text() == buttonText) {
                button->click();
            }
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(root->askName());
        EXPECT_TRUE(root->newName().isEmpty());
    }

    // Wraps a project row into the optional selection type so it compares with selection()
    // directly.
    std::optional<RootView::Sel> project(const ProjectPtr &p) const { return RootView::ProjectRow{p->id()}; }
    static std::optional<RootView::Sel> setupRow() { return RootView::SetupRow{}; }

    RecordingView *recording = nullptr;
    std::unique_ptr<TerminalController> terminal;
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<SetupModel> setup;
    std::unique_ptr<RootView> root;
    QList<QPointer<QWidget>> made;
    QList<QUrl> opened;
};

TEST_F(RootViewTest, sidebarHoldsTheSetupRowThenTheAppsNewestFirst)
{
    EXPECT_EQ(sidebarTexts(), (QStringList{"Einrichten", "Meine Apps"}));
    EXPECT_EQ(root->selection(), setupRow());
    EXPECT_EQ(selectedTexts(), QStringList{"Einrichten"});
    EXPECT_TRUE(qobject_cast<SetupView *>(root->detailContent()));

    store->create(QStringLiteral("Packliste"));
    store->create(QStringLiteral("Gießplan"));
    EXPECT_EQ(sidebarTexts(), (QStringList{"Einrichten", "Meine Apps", "Gießplan", "Packliste"}));
    // The header has no ItemIsSelectable flag, so clicks and arrow keys cannot choose it.
    EXPECT_FALSE(row(1).flags() & Qt::ItemIsSelectable) << "the header is no row";
    EXPECT_EQ(selectedTexts(), QStringList{"Einrichten"}) << "a new project elsewhere leaves the selection";

    // Row 3 is "Packliste", the older of the two projects and so projects()[1].
    root->sidebar()->selectionModel()->select(row(3), QItemSelectionModel::ClearAndSelect); // as a click does
    EXPECT_EQ(root->selection(), project(store->projects()[1]));
    EXPECT_EQ(root->detailContent()->windowTitle(), QStringLiteral("Packliste"));

    // With no row selected, selection() is empty and the setup screen shows.
    root->sidebar()->clearSelection();
    EXPECT_EQ(root->selection(), std::nullopt);
    EXPECT_TRUE(qobject_cast<SetupView *>(root->detailContent())) << "nothing selected shows the setup screen";
}

TEST_F(RootViewTest, setupStatusIconIsTheGreenSealOnlyWhenEveryCheckIsReady)
{
    const Symbol seal{QStringLiteral("checkmark.seal.fill"), Tint::green};
    const Symbol wrench{QStringLiteral("wrench.and.screwdriver"), Tint::orange};
    const auto checks = [](std::initializer_list<State> states) {
        QList<SetupCheck> list;
        for (State state : states) {
            // Each check gets a distinct name, c0, c1 and so on, and only its state differs.
            list << SetupCheck{QStringLiteral("c%1").arg(list.size()), QString(), state};
        }
        return list;
    };
    // An empty list counts as all ready; optional counts as ready, while checking or problem gives
    // the wrench.
    EXPECT_EQ(RootView::setupStatusIcon({}), seal);
    EXPECT_EQ(RootView::setupStatusIcon(checks({State::ok, State::optional})), seal);
    EXPECT_EQ(RootView::setupStatusIcon(checks({State::ok, State::checking})), wrench);
    EXPECT_EQ(RootView::setupStatusIcon(checks({State::optional, State::problem, State::ok})), wrench);
    EXPECT_EQ(root->setupStatusIcon(), wrench) << "from launch until the checks are done";
}

TEST_F(RootViewTest, newAppDialogCreatesTheTrimmedNameSelectsItAndShowsTheSidebar)
{
    recordProjectViews();
    // The sidebar is hidden first, so the test can show that creating an app brings it back.
    root->sidebarAction()->trigger();
    ASSERT_TRUE(root->sidebar()->parentWidget()->isHidden());

    // Spaces and a tab around the name are trimmed, giving "Gießplan".
    answerDialog(QStringLiteral(" \tGießplan  "), QStringLiteral("Erstellen"));
    ASSERT_EQ(store->projects().size(), 1);
    const ProjectPtr created = store->projects().first();
    EXPECT_EQ(created->info().name, QStringLiteral("Gießplan"));
    EXPECT_EQ(root->selection(), project(created));
    EXPECT_TRUE(root->sidebarShown());
    EXPECT_FALSE(root->sidebar()->parentWidget()->isHidden());
    EXPECT_EQ(selectedTexts(), QStringList{"Gießplan"});
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(root->detailContent(), made.first());

    answerDialog(QStringLiteral("Wetter"), QStringLiteral("Abbrechen"));
    // Neither cancelling nor a name of blanks creates a project, makes a screen or moves the
    // selection.
    answerDialog(QStringLiteral("   "), QStringLiteral("Erstellen"));
    EXPECT_EQ(store->projects().size(), 1);
    EXPECT_EQ(root->selection(), project(created));
    EXPECT_EQ(made.size(), 1);
}

TEST_F(RootViewTest, aFailedCreationIsDroppedAndKeepsTheSelection)
{
    QDir(projectRoot()).removeRecursively();
    // A plain file where the project root should be makes creation fail on disk; it is removed at
    // the end.
    writeFile(projectRoot(), "a plain file where the project root should be");

    answerDialog(QStringLiteral("Wetter"), QStringLiteral("Erstellen"));
    EXPECT_TRUE(store->projects().isEmpty());
    EXPECT_EQ(root->selection(), setupRow());
    EXPECT_TRUE(qobject_cast<SetupView *>(root->detailContent()));
    QFile::remove(projectRoot());
}

TEST_F(RootViewTest, eachChoiceOfAProjectMakesANewScreenAndAVanishedProjectLeavesTheAreaEmpty)
{
    recordProjectViews();
    const ProjectPtr a = store->create(QStringLiteral("Alpha"));
    const ProjectPtr b = store->create(QStringLiteral("Beta"));

    // Three choices make three screens, even though the first and the third are the same project.
    root->setSelection(project(a));
    root->setSelection(project(b));
    root->setSelection(project(a));
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[0]->objectName(), a->id());
    EXPECT_EQ(made[2]->objectName(), a->id());
    EXPECT_NE(made[0], made[2]);
    // Left screens are deleted later, so deferred deletes are flushed before checking that the
    // QPointers are null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!made[0] && !made[1]) << "left screens are deleted";

    store->create(QStringLiteral("Gamma"));
    EXPECT_EQ(root->detailContent(), made[2]) << "a change of the list keeps the chosen screen";

    // A removed project stays in selection(), but the detail area becomes empty and no sidebar row
    // is selected.
    store->remove(a); // as another window does
    EXPECT_EQ(root->selection(), project(a));
    EXPECT_EQ(root->detailContent(), nullptr);
    EXPECT_TRUE(selectedTexts().isEmpty());
}

TEST_F(RootViewTest, theSidebarIsToldWhichRowsCameAndWentAndKeepsTheChosenApp)
{
    recordProjectViews();
    QAbstractItemModel *rows = root->sidebar()->model();
    // The tester checks the model's consistency on every change and fails the test at once on a
    // broken rule.
    const QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    const ProjectPtr a = store->create(QStringLiteral("Alpha"));
    const ProjectPtr b = store->create(QStringLiteral("Beta"));
    const ProjectPtr c = store->create(QStringLiteral("Gamma"));
    ASSERT_EQ(inserted.size(), 3);
    // The insertion signal's arguments are parent, first and last row, so 2 and 2 mean one row
    // right below the header.
    EXPECT_EQ(inserted.last().at(1).toInt(), 2) << "a new app comes first, below the header";
    EXPECT_EQ(inserted.last().at(2).toInt(), 2);

    root->setSelection(project(b));
    QWidget *screen = root->detailContent();
    // Gamma, the newest project, sits at row 2; removing it moves Beta up into row 2 while keeping
    // it selected and its screen unchanged.
    store->remove(c); // above the chosen one, as another window does
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.last().at(1).toInt(), 2);
    EXPECT_EQ(removed.last().at(2).toInt(), 2);
    EXPECT_EQ(sidebarTexts(), (QStringList{"Einrichten", "Meine Apps", "Beta", "Alpha"}));
    EXPECT_EQ(selectedTexts(), QStringList{"Beta"});
    EXPECT_EQ(root->selection(), project(b));
    EXPECT_EQ(root->detailContent(), screen);

    store->remove(a); // below it
    EXPECT_EQ(sidebarTexts(), (QStringList{"Einrichten", "Meine Apps", "Beta"}));
    EXPECT_EQ(selectedTexts(), QStringList{"Beta"});
    EXPECT_EQ(row(2).data(Qt::DecorationRole).value<QIcon>().isNull(), false) << "an app row has its icon";
    // No reset signal means every change came as row inserts and removes, which the view needs to
    // keep its selection.
    EXPECT_TRUE(reset.isEmpty()) << "the list is never made anew";
}

TEST_F(RootViewTest, theChatsAreReadInTheBackgroundOnceTheWindowIsOnScreen)
{
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
        const ProjectPtr made = store->create(name);
        made->append(ChatMessage::make(ChatMessage::Role::user, name));
        made->save();
    }
    Project::waitForAllSaves();
    // A second store reads the saved projects from disk, so their chats start out unread.
    ProjectStore reread;
    RootView window(&reread, setup.get(), terminal.get());
    const auto allRead = [&] {
        return std::all_of(reread.projects().cbegin(), reread.projects().cend(),
                           [](const ProjectPtr &p) { return p->isChatLoaded(); });
    };
    // Running pending events shows that nothing loads the chats before the window is on screen.
    QCoreApplication::processEvents();
    ASSERT_EQ(reread.projects().size(), 2);
    EXPECT_FALSE(reread.projects()[0]->isChatLoaded()) << "nothing is read before the window shows";
    EXPECT_FALSE(reread.projects()[1]->isChatLoaded());

    QSignalSpy started(&window, &RootView::startupFinished);
    window.show();
    ASSERT_TRUE(waitUntil(allRead));
    // projects()[0] is Beta, the newer project, so its first message is its own name.
    EXPECT_EQ(reread.projects()[0]->messages().constFirst().text, QStringLiteral("Beta"));
    EXPECT_EQ(reread.projects()[1]->messages().constFirst().text, QStringLiteral("Alpha"));
    // the start-up checks of the shown window end before the world goes
    ASSERT_TRUE(!started.isEmpty() || started.wait(30000));
}

TEST_F(RootViewTest, trashingTheSelectedProjectGoesBackToSetupAndAnotherKeepsTheScreen)
{
    recordProjectViews();
    const ProjectPtr a = store->create(QStringLiteral("Alpha"));
    const ProjectPtr b = store->create(QStringLiteral("Beta"));
    root->setSelection(project(a));
    QWidget *screen = root->detailContent();

    // Trashing a project that is not selected keeps both the selection and the screen, and deletes
    // the project's folder.
    root->moveToTrash(b);
    EXPECT_EQ(root->selection(), project(a));
    EXPECT_EQ(root->detailContent(), screen);
    EXPECT_FALSE(QFileInfo::exists(b->dir()));

    // Trashing the selected project goes back to the setup row, which is selected again in the
    // sidebar.
    root->moveToTrash(a);
    EXPECT_EQ(root->selection(), setupRow());
    EXPECT_EQ(selectedTexts(), QStringList{"Einrichten"});
    EXPECT_TRUE(qobject_cast<SetupView *>(root->detailContent()));
    EXPECT_EQ(sidebarTexts(), (QStringList{"Einrichten", "Meine Apps"}));
    EXPECT_FALSE(QFileInfo::exists(a->dir()));
}

TEST_F(RootViewTest, contextMenuRevealsOpensInXcodeAndTrashes)
{
    const ProjectPtr p = store->create(QStringLiteral("Gießplan"));
    QMenu *menu = root->contextMenu(p);
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Im Finder zeigen"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("In Xcode öffnen"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), QStringLiteral("In den Papierkorb"));

    // The rule matches "open -R" with any path, so the reveal runs against a recorded fake tool.
    addRule(Rule(QStringLiteral("open")).args({QStringLiteral("-R"), QStringLiteral("*")}));
    actions[0]->trigger();
    // The reveal runs its process without blocking, so the test waits until the call is recorded.
    ASSERT_TRUE(waitUntil([this] { return !calls(QStringLiteral("open")).isEmpty(); }));
    EXPECT_EQ(calls(QStringLiteral("open")).first().args, (QStringList{QStringLiteral("-R"), p->dir()}));

    actions[1]->trigger();
    // The Xcode entry goes through the desktop opener with the project's dir, then /app/, the
    // target name and .xcodeproj.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(p->dir() + QStringLiteral("/app/") + p->info().target +
                                                      QStringLiteral(".xcodeproj"))});

    actions[3]->trigger();
    EXPECT_TRUE(store->projects().isEmpty());
    // The test deletes the menu it was given.
    delete menu;
}

TEST_F(RootViewTest, terminalButtonShowsAndHidesThePaneWithoutRestartingTheShell)
{
    QAction *button = root->terminalAction();
    EXPECT_EQ(button->text(), QStringLiteral("Terminal"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Terminal ein- oder ausblenden"));
    // No pane exists before the terminal is first shown.
    EXPECT_EQ(root->terminalPane(), nullptr);

    button->trigger();
    EXPECT_TRUE(terminal->visible());
    ASSERT_NE(root->terminalPane(), nullptr);
    EXPECT_EQ(recording->parentWidget(), root->terminalPane());
    button->trigger();
    EXPECT_FALSE(terminal->visible());
    // Hiding destroys the pane but keeps the controller's view, so the shell is not started again.
    EXPECT_EQ(root->terminalPane(), nullptr);
    EXPECT_EQ(terminal->view(), recording) << "the view lives on";

    // Running a command shows the pane as well and checks the button, and still only one shell has
    // started.
    terminal->run(QStringLiteral("claude auth login"), false); // a repair shows the pane too
    EXPECT_NE(root->terminalPane(), nullptr);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(recording->starts.size(), 1);
}

TEST_F(RootViewTest, theTerminalShowsInTheWindowThatShowedItLastAndTheOthersSayWhereItIs)
{
    RootView other(store.get(), setup.get(), terminal.get()); // a second window on the same models
    // The note counts as shown when the pane's elsewhere note is not hidden.
    const auto noteShown = [](const RootView &view) { return !view.terminalPane()->elsewhereNote()->isHidden(); };

    other.terminalAction()->trigger();
    ASSERT_TRUE(root->terminalPane() && other.terminalPane()) << "every window shows its pane";
    // The view sits in the pane of the window that showed the terminal, while the other window's
    // pane shows the note instead.
    EXPECT_EQ(recording->parentWidget(), other.terminalPane());
    EXPECT_FALSE(noteShown(other));
    EXPECT_TRUE(noteShown(*root));
    EXPECT_EQ(root->terminalPane()->elsewhereNote()->findChild<QLabel *>()->text(),
              QStringLiteral("Das Terminal ist in einem anderen Fenster geöffnet."));
    QPushButton *bringHere = root->terminalPane()->takeOverButton();
    EXPECT_EQ(bringHere->text(), QStringLiteral("Hierher holen"));

    // Taking over moves the one view into this pane, gives it the keys, and moves the note to the
    // other window.
    bringHere->click();
    EXPECT_EQ(recording->parentWidget(), root->terminalPane());
    EXPECT_EQ(root->focusWidget(), recording) << "brought here to type into";
    EXPECT_FALSE(noteShown(*root));
    EXPECT_TRUE(noteShown(other));

    // hidden everywhere, then shown from the second window again: it shows there
    other.terminalAction()->trigger();
    EXPECT_FALSE(terminal->visible());
    EXPECT_TRUE(!root->terminalPane() && !other.terminalPane());
    other.terminalAction()->trigger();
    EXPECT_EQ(recording->parentWidget(), other.terminalPane());
    EXPECT_TRUE(noteShown(*root));

    // a repair pressed in the first window types where the person pressed it
    auto *setupScreen = qobject_cast<SetupView *>(root->detailContent());
    ASSERT_NE(setupScreen, nullptr);
    // A repair run from the setup screen moves the view into the window where it was pressed and
    // types the command there.
    setupScreen->perform(SetupCheck::Terminal{QStringLiteral("claude auth login"), false});
    EXPECT_EQ(recording->parentWidget(), root->terminalPane());
    EXPECT_TRUE(noteShown(other));
    EXPECT_EQ(recording->sent, QStringList{"claude auth login"});
    EXPECT_EQ(recording->starts.size(), 1) << "one shell for every window";
}

TEST_F(RootViewTest, closingTheWindowThatHoldsTheTerminalHandsItToAnOpenOne)
{
    // The window owns the second root view, so deleting the window deletes the view too.
    auto *window = new QMainWindow; // a second main window, as the application makes it
    auto *closing = new RootView(store.get(), setup.get(), terminal.get(), window);
    window->setCentralWidget(closing);
    closing->terminalAction()->trigger();
    ASSERT_EQ(recording->parentWidget(), closing->terminalPane());
    ASSERT_FALSE(root->terminalPane()->elsewhereNote()->isHidden());

    // When the holding window goes, the view moves to the open window's pane, the note there goes,
    // and the shell keeps running.
    delete window; // it closes
    ASSERT_NE(root->terminalPane(), nullptr);
    EXPECT_EQ(recording->parentWidget(), root->terminalPane());
    EXPECT_TRUE(root->terminalPane()->elsewhereNote()->isHidden());
    EXPECT_TRUE(terminal->visible());
    EXPECT_EQ(recording->starts.size(), 1);

    // The open window can still hide and show the terminal as usual.
    root->terminalAction()->trigger(); // the open window goes on working
    EXPECT_EQ(root->terminalPane(), nullptr);
    EXPECT_EQ(recording->parentWidget(), nullptr);
    root->terminalAction()->trigger();
    EXPECT_EQ(recording->parentWidget(), root->terminalPane());
}

TEST_F(RootViewTest, theShownTerminalTakesTheKeysAndHandsThemBackWhenHidden)
{
    root->setProjectViewFactory([](const ProjectPtr &, QWidget *parent) {
        auto *view = new QWidget(parent);
        auto *field = new QLineEdit(view);
        (new QVBoxLayout(view))->addWidget(field);
        // The field is the screen's focus proxy, so focusing the screen puts the keys in the
        // field.
        view->setFocusProxy(field);
        return view;
    });
    const ProjectPtr created = store->create(QStringLiteral("Wetter"));
    root->setSelection(RootView::ProjectRow{created->id()});
    root->show();
    root->activateWindow();
    // Focus checks need an active window, so the test waits until it is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
    auto *field = root->detailContent()->findChild<QLineEdit *>();
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    root->terminalAction()->trigger();
    // Showing the terminal moves the keys into it, so typing goes to the shell and not the project
    // screen.
    EXPECT_EQ(QApplication::focusWidget(), recording) << "typed into the terminal, not sent to the agent";
    root->terminalAction()->trigger();
    EXPECT_EQ(QApplication::focusWidget(), field);

    // keys moved elsewhere meanwhile stay where the person put them
    root->terminalAction()->trigger();
    // The sidebar takes the keys while the terminal is shown; hiding it must not pull them back to
    // the field.
    root->sidebar()->setFocus();
    root->terminalAction()->trigger();
    EXPECT_EQ(QApplication::focusWidget(), root->sidebar());

    // the start-up checks of the shown window end before the world goes
    ASSERT_TRUE(waitUntil([&] { return !setup->running(); }, 30000));
}

TEST_F(RootViewTest, theSidebarFollowsAChangeOfTheAppearance)
{
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // These colours only have to differ from the light palette's for the test to see the change.
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xf2, 0xf2, 0xf2));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(0x8c, 0x8c, 0x8c));
    QWidget *sidebar = root->sidebar()->parentWidget();
    const QModelIndex header = row(1);

    for (const QPalette &palette : {dark, light}) {
        QApplication::setPalette(palette);
        // the widgets hear of the new palette through a posted event
        ASSERT_TRUE(waitUntil(
            [&] { return sidebar->palette().color(QPalette::Window) == palette.color(QPalette::Window).darker(104); }));
        // The header row takes the palette's placeholder colour as its text brush.
        EXPECT_EQ(header.data(Qt::ForegroundRole).value<QBrush>().color(), palette.color(QPalette::PlaceholderText));
        const QString accent = palette.color(QPalette::Active, QPalette::Highlight).name();
        // The accent is the active highlight colour, written into the style sheets of the sidebar
        // and of the new-app button.
        EXPECT_TRUE(root->sidebar()->styleSheet().contains(accent)) << "the selected row";
        EXPECT_TRUE(root->newAppButton()->styleSheet().contains(accent)) << "the prominent button";
    }
}

TEST_F(RootViewTest, startupProbesTheQuotaOnceOnlyWhenEveryCheckIsReady)
{
    const auto probes = [this] {
        QList<Call> list = calls(QStringLiteral("claude"));
        // Only agent calls carrying the system-prompt flag count as quota probes.
        list.removeIf([](const Call &call) { return !call.args.contains(QStringLiteral("--system-prompt")); });
        return list.size();
    };
    addRule(AgentScript()
                .rateLimit(QStringLiteral("allowed"), AgentScript::Window{0.4, 4102444800}, std::nullopt)
                .probeRule());

    // A logged-out auth status is a problem, so this run must not probe.
    addRules({xcodeSelect(kDeveloper), xcodeVersion(kVersion), firstLaunch(0), runtimes(kRuntimes), devices(kDevices),
              claudeVersion(QStringLiteral("2.1.348 (Claude Code)\n")), authStatus(kLoggedOut, 1)});
    QCoro::waitFor(root->startup());
    EXPECT_EQ(probes(), 0) << "one problem means no probe";
    EXPECT_EQ(root->setupStatusIcon().name, QStringLiteral("wrench.and.screwdriver"));

    // The second run starts from clean rules on a healthy setup, with the same probe answer.
    clearRules();
    addRule(AgentScript()
                .rateLimit(QStringLiteral("allowed"), AgentScript::Window{0.4, 4102444800}, std::nullopt)
                .probeRule());
    addRules(healthyMac());
    QCoro::waitFor(root->startup());
    EXPECT_EQ(probes(), 1);
    ASSERT_TRUE(QuotaModel::shared().quota());
    // The 0.4 comes from the scripted five-hour rate-limit window.
    EXPECT_EQ(QuotaModel::shared().quota()->fiveHour->used, 0.4);
    EXPECT_EQ(root->setupStatusIcon().name, QStringLiteral("checkmark.seal.fill"));
    EXPECT_EQ(row(0).data().toString(), QStringLiteral("Einrichten"));
    EXPECT_EQ(root->selection(), setupRow()) << "the start-up leaves the selection alone";
}

TEST(MaximizeOnOpenTest, fillsTheAvailableAreaOnceAndThenLeavesTheSizeAlone)
{
    QWidget window;
    auto *content = new QWidget(&window);
    window.resize(300, 200);
    // The helper is attached to a child widget and acts on the window that child belongs to.
    new MaximizeOnOpen(content);
    window.show();
    const QRect area = window.screen()->availableGeometry();
    ASSERT_TRUE(waitUntil([&] { return window.frameGeometry() == area; }));

    // After the first fill, a resize is kept as asked.
    window.resize(320, 240);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(320, 240));
}

TEST(MaximizeOnOpenTest, theWholeFrameTitleBarIncludedFillsTheAvailableArea)
{
    // a 1512 x 982 screen whose window manager puts a title bar and thin borders around windows
    const QRect area(0, 25, 1512, 957);
    const QMargins frame(1, 24, 1, 1);
    const QRect inside = MaximizeOnOpen::fittedGeometry(area, frame);
    // The frame is taken off the area: (0 + 1, 25 + 24, 1512 - 1 - 1, 957 - 24 - 1) gives (1, 49,
    // 1510, 932).
    EXPECT_EQ(inside, QRect(1, 49, 1510, 932));
    EXPECT_EQ(inside.marginsAdded(frame), area);
    EXPECT_EQ(MaximizeOnOpen::fittedGeometry(area, QMargins()), area) << "no frame: the inside fills it";
}

// A window manager that frames the window only some time after it is shown.
class LateFrame : public MaximizeOnOpen
{
public:
    using MaximizeOnOpen::MaximizeOnOpen;
    // The frame that the override hands back, set by the test to mimic a frame that comes late.
    QMargins frame;

protected:
    // Returns the test's margins instead of the window's real frame.
    QMargins windowFrame(const QWidget *) const override { return frame; }
};

TEST(MaximizeOnOpenTest, aFrameThatBecomesKnownAfterShowingIsFittedOnceThenThePersonDecides)
{
    QWidget window;
    auto *content = new QWidget(&window);
    window.resize(300, 200);
    auto *maximize = new LateFrame(content);
    window.show();
    const QRect area = window.screen()->availableGeometry();
    // the inside fills the area (the test platform keeps its own thin frame on the screen)
    ASSERT_TRUE(waitUntil([&] { return window.size() == area.size(); }));

    // the window manager frames it and moves the inside into its frame
    maximize->frame = QMargins(2, 28, 2, 2);
    // Moves the inside by the new frame's left and top edges, as the window manager does when it
    // frames the window.
    window.move(window.pos() + QPoint(2, 28));
    // Once the frame is known, the inside is fitted a second time, to the area minus that frame.
    ASSERT_TRUE(waitUntil([&] { return window.geometry() == area.marginsRemoved(maximize->frame); }))
        << "inside at " << window.geometry().x() << "," << window.geometry().y();

    // later moves and frames are the person's own
    maximize->frame = QMargins(4, 30, 4, 4);
    // After that second fit, a new frame and a new geometry are left as they are.
    window.setGeometry(QRect(area.topLeft() + QPoint(40, 60), QSize(320, 240)));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.geometry(), QRect(area.topLeft() + QPoint(40, 60), QSize(320, 240)));
}

} // namespace

// The main window as the application makes it: a root view with its toolbar, on the fixture's
// models, shown and active.
class MainWindowKeyboardTest : public RootViewTest
{
protected:
    void SetUp() override
    {
        RootViewTest::SetUp();
        // The fixture's own root view goes; this window holds its own view on the same store,
        // setup model and terminal.
        root.reset(); // the window below has its own
        window = std::make_unique<QMainWindow>();
        view = new RootView(store.get(), setup.get(), terminal.get(), window.get());
        window->setCentralWidget(view);
        window->addToolBar(view->toolBar());
        // the start-up checks find no Mac tools: problems with details and repairs
        QSignalSpy started(view, &RootView::startupFinished);
        window->show();
        // Waiting for the start-up checks makes the setup screen show its problems with their fix
        // buttons before a test starts.
        ASSERT_TRUE(!started.isEmpty() || started.wait(30000));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        RootViewTest::TearDown();
    }
    QWidget *focus() const { return window->focusWidget(); }
    // Presses a key where the keys go now.
    void press(QKeySequence keys)
    {
        // Only the first key combination of the sequence is pressed.
        const QKeyCombination combination = keys[0];
        // Keys go to the window's focus widget, or to the window when nothing has focus.
        QTest::keyClick(focus() ? focus() : window.get(), combination.key(), combination.keyboardModifiers());
    }
    // The keys are in the terminal only when the focus widget is the controller's own view.
    bool inTerminal() const { return focus() && focus() == terminal->view(); }

    std::unique_ptr<QMainWindow> window;
    RootView *view = nullptr;
};

TEST_F(MainWindowKeyboardTest, everyControlHasANameAndTabReachesEveryOneThatTakesInput)
{
    const SetupView *setupScreen = qobject_cast<SetupView *>(view->detailContent());
    ASSERT_NE(setupScreen, nullptr);
    ASSERT_FALSE(setupScreen->findChildren<QPushButton *>(QStringLiteral("fix")).isEmpty());

    // KeyboardAccess::unnamed lists the controls that have no name; an empty list means all of
    // them are named.
    EXPECT_EQ(KeyboardAccess::unnamed(window.get()), QStringList());
    const QList<QWidget *> chain = KeyboardAccess::tabChain(view->sidebar());
    QStringList missed;
    // Every control that takes input must be in the Tab chain that starts at the sidebar.
    for (QWidget *control : KeyboardAccess::inputControls(window.get())) {
        if (!chain.contains(control)) {
            missed << KeyboardAccess::describe({control});
        }
    }
    EXPECT_EQ(missed, QStringList()) << "Tab visits " << KeyboardAccess::describe(chain).join(u", ").toStdString();
    const auto *detail = setupScreen->findChild<QLabel *>(QStringLiteral("detail"));
    // The check's detail label must be in the chain and selectable by keyboard, so its text can be
    // copied.
    EXPECT_TRUE(chain.contains(detail)) << "a check's detail can be selected and copied by keyboard";
    EXPECT_TRUE(detail->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    // the new-app dialog
    view->newAppButton()->click();
    QDialog *dialog = view->newAppDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(KeyboardAccess::unnamed(dialog), QStringList());
    EXPECT_EQ(dialog->findChild<QLineEdit *>()->accessibleName(), QStringLiteral("Wie soll deine App heißen?"));
    // In the dialog, the chain starts at the name field.
    const QList<QWidget *> dialogChain = KeyboardAccess::tabChain(dialog->findChild<QLineEdit *>());
    for (QWidget *control : KeyboardAccess::inputControls(dialog)) {
        EXPECT_TRUE(dialogChain.contains(control)) << KeyboardAccess::describe({control}).join(u"").toStdString();
    }
    dialog->reject();
}

TEST_F(MainWindowKeyboardTest, theArrowKeysChooseTheNextAppInTheSidebar)
{
    const ProjectPtr older = store->create(QStringLiteral("Packliste"));
    const ProjectPtr newer = store->create(QStringLiteral("Gießplan"));
    view->setSelection(RootView::ProjectRow{newer->id()});
    view->sidebar()->setFocus();
    // Down moves from the newer app to the older one, and its screen follows.
    press(QKeySequence(Qt::Key_Down));
    EXPECT_EQ(view->selection(), std::optional<RootView::Sel>(RootView::ProjectRow{older->id()}));
    EXPECT_EQ(view->detailContent()->windowTitle(), QStringLiteral("Packliste"));
    press(QKeySequence(Qt::Key_Up));
    EXPECT_EQ(view->selection(), std::optional<RootView::Sel>(RootView::ProjectRow{newer->id()}));
    // Home goes to the setup row, which is row 0.
    press(QKeySequence(Qt::Key_Home));
    EXPECT_EQ(view->selection(), std::optional<RootView::Sel>(RootView::SetupRow{}));
}

TEST_F(MainWindowKeyboardTest, theToolbarActionsAndTheWayOutOfTheTerminalWorkByKeyboard)
{
    // the sidebar
    view->sidebar()->setFocus();
    // The sidebar action's shortcut toggles the sidebar both ways.
    press(view->sidebarAction()->shortcut());
    EXPECT_FALSE(view->sidebarShown());
    press(view->sidebarAction()->shortcut());
    EXPECT_TRUE(view->sidebarShown());

    // the terminal opens with the keys in it, and keeps Tab for the shell
    view->sidebar()->setFocus();
    press(view->terminalAction()->shortcut());
    ASSERT_TRUE(terminal->visible());
    ASSERT_TRUE(inTerminal());
    EXPECT_EQ(terminal->view()->accessibleName(), QStringLiteral("Terminal"));
    EXPECT_EQ(KeyboardAccess::unnamed(view->terminalPane()), QStringList());
    for (const QKeySequence &tab :
         {QKeySequence(Qt::Key_Tab), QKeySequence(Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_Tab)}) {
        // Tab, Shift-Backtab and Ctrl-Tab all stay in the terminal instead of moving the focus.
        press(tab);
        EXPECT_TRUE(inTerminal()) << tab.toString().toStdString();
    }

    // the way out: back to where the keys were, and in again
    press(view->terminalFocusAction()->shortcut());
    EXPECT_EQ(focus(), view->sidebar());
    EXPECT_TRUE(terminal->visible()) << "the pane stays";
    press(view->terminalFocusAction()->shortcut());
    EXPECT_TRUE(inTerminal());

    // the terminal's own shortcut closes it also from inside, and the keys go back
    press(view->terminalAction()->shortcut());
    EXPECT_FALSE(terminal->visible());
    EXPECT_EQ(focus(), view->sidebar());

    // with the keys on a screen that was chosen meanwhile, the way out lands on its first control
    press(view->terminalAction()->shortcut());
    ASSERT_TRUE(inTerminal());
    // With the sidebar hidden there is no earlier place to go back to, so the keys land in the
    // detail screen or one of its controls.
    view->sidebar()->hide();
    press(view->terminalFocusAction()->shortcut());
    ASSERT_NE(focus(), nullptr);
    EXPECT_TRUE(view->detailContent()->isAncestorOf(focus()) || focus() == view->detailContent())
        << KeyboardAccess::describe({focus()}).join(u"").toStdString();
}

TEST_F(MainWindowKeyboardTest, afterAMenuWasOpenedAndClosedF6LeavesTheTerminalInOnePress)
{
    QMenu *menu = window->menuBar()->addMenu(QStringLiteral("Darstellung"));
    // The view's actions go into a menu of this window, so that menu can be opened over the
    // terminal.
    menu->addActions(view->viewActions());
    const ProjectPtr project = store->create(QStringLiteral("Gießplan"));
    view->setSelection(RootView::ProjectRow{project->id()});
    view->sidebar()->setFocus();
    press(view->terminalAction()->shortcut());
    ASSERT_TRUE(inTerminal());

    // the person opens the menu and closes it again without choosing
    window->menuBar()->setActiveAction(menu->menuAction());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == menu; }));
    QTest::keyClick(menu, Qt::Key_Escape);
    // the menu bar keeps the keys, to go on to another menu by the arrow keys
    ASSERT_TRUE(waitUntil([&] { return !menu->isVisible() && focus() == window->menuBar(); }));
    // as the window manager does once the popup has gone
    ASSERT_TRUE(waitUntil([&] {
        // Activation is asked for on every try, until the window system reports this window as
        // focused.
        window->activateWindow();
        return QGuiApplication::focusWindow() == window->windowHandle();
    }));

    // A single press must leave the terminal for the sidebar, not just take the keys back from the
    // menu bar.
    press(view->terminalFocusAction()->shortcut());
    EXPECT_EQ(focus(), view->sidebar()) << KeyboardAccess::describe({focus()}).join(u"").toStdString();
    // the next key lands where the keys are
    press(QKeySequence(Qt::Key_Home));
    EXPECT_EQ(view->selection(), std::optional<RootView::Sel>(RootView::SetupRow{}));

    // and back in, and out again, one press each
    press(view->terminalFocusAction()->shortcut());
    EXPECT_TRUE(inTerminal());
    press(view->terminalFocusAction()->shortcut());
    EXPECT_EQ(focus(), view->sidebar());
}
