#include "application/kestrovaapp.h"

#include "agent/workspace.h"
#include "application/checkforupdatesbutton.h"
#include "application/maximizeonopen.h"
#include "application/quitsignals.h"
#include "application/updater.h"
#include "chat/projectview.h"
#include "platform/l10n.h"
#include "projects/projectstore.h"
#include "setup/languagepicker.h"
#include "setup/setupmodel.h"
#include "setup/terminalcontroller.h"
#include "widgets/windowplacement.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>

KestrovaApp::KestrovaApp(QObject *parent)
    : QObject(parent)
{
    Updater::shared().startAtLaunch();
    // a chosen project shows its chat, on the workspace that may still run a turn for it
    m_projectViewFactory = [](const ProjectPtr &project, QWidget *parent) -> QWidget * {
        return new ProjectView(Workspace::open(project), parent);
    };
}

KestrovaApp::~KestrovaApp()
{
    // the windows go before the models they show
    for (const QPointer<QMainWindow> &window : std::as_const(m_windows)) {
        delete window.data();
    }
    delete m_settings.data();
}

ProjectStore *KestrovaApp::store()
{
    if (!m_store) {
        m_store = std::make_unique<ProjectStore>();
    }
    return m_store.get();
}

SetupModel *KestrovaApp::setup()
{
    if (!m_setup) {
        m_setup = std::make_unique<SetupModel>();
    }
    return m_setup.get();
}

TerminalController *KestrovaApp::terminal()
{
    if (!m_terminal) {
        m_terminal = std::make_unique<TerminalController>();
    }
    return m_terminal.get();
}

QMainWindow *KestrovaApp::newMainWindow()
{
    auto *window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(Kestrova::tr("Kestrova"));
    window->setMinimumSize(820, 560);
    window->setUnifiedTitleAndToolBarOnMac(true);
    window->setContextMenuPolicy(Qt::PreventContextMenu); // no menu to hide the toolbar

    auto *root = new RootView(store(), setup(), terminal(), window);
    if (m_projectViewFactory) {
        root->setProjectViewFactory(m_projectViewFactory);
    }
    window->setCentralWidget(root);
    window->addToolBar(root->toolBar());
    connect(root, &RootView::titleChanged, window, &QWidget::setWindowTitle);
    new MaximizeOnOpen(root);
    m_windows.removeAll(nullptr);
    m_windows << window;

    // the application menu: About, the update check right after it, settings, quit
    QMenu *menu = window->menuBar()->addMenu(Kestrova::tr("Kestrova"));
    QAction *about = menu->addAction(Kestrova::tr("Über Kestrova"), window, [this, window] { showAbout(window); });
    about->setMenuRole(QAction::AboutRole);
    menu->addAction(new CheckForUpdatesButton(&Updater::shared(), menu));
    menu->addSeparator();
    QAction *settings =
        menu->addAction(Kestrova::tr("Einstellungen …"), this, [this, window] { showSettings(window); });
    settings->setMenuRole(QAction::PreferencesRole);
    settings->setShortcut(QKeySequence::Preferences);
    menu->addSeparator();
    QAction *quit = menu->addAction(Kestrova::tr("Kestrova beenden"), qApp, &QApplication::quit);
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence::Quit);

    // the standard File menu: another window on the same apps, and closing this one
    QMenu *file = window->menuBar()->addMenu(Kestrova::tr("Ablage"));
    QAction *another = file->addAction(Kestrova::tr("Neues Fenster"), this, &KestrovaApp::showNewMainWindow);
    another->setShortcut(QKeySequence::New);
    QAction *close = file->addAction(Kestrova::tr("Schließen"), window, &QWidget::close);
    close->setShortcut(QKeySequence::Close);

    // the desktop's View menu: every toolbar action, and the way out of the terminal
    QMenu *view = window->menuBar()->addMenu(Kestrova::tr("Darstellung"));
    view->addActions(root->viewActions());
    return window;
}

QMainWindow *KestrovaApp::showNewMainWindow()
{
    QMainWindow *window = newMainWindow();
    window->show();
    window->activateWindow();
    return window;
}

QWidget *KestrovaApp::settingsWindow()
{
    if (!m_settings) {
        // a dialog, so screen readers meet it as a window of its own rather than a bare pane
        auto *window = new QDialog;
        window->setWindowTitle(Kestrova::tr("Einstellungen"));
        auto *form = new QFormLayout(window);
        form->setContentsMargins(24, 24, 24, 24);
        form->addRow(new LanguagePicker(window));
        window->setFixedWidth(360);
        window->adjustSize();
        m_settings = window;
    }
    return m_settings;
}

void KestrovaApp::showSettings(QWidget *mainWindow)
{
    QWidget *window = settingsWindow();
    if (!mainWindow) {
        const QList<QMainWindow *> windows = mainWindows();
        mainWindow = windows.isEmpty() ? nullptr : windows.last();
    }
    if (!window->isVisible() && mainWindow) {
        WindowPlacement::centreOn(window, mainWindow);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void KestrovaApp::showAbout(QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(Kestrova::tr("Über Kestrova"));
    box->setText(QStringLiteral("Kestrova %1").arg(QCoreApplication::applicationVersion()));
    box->open();
}

int KestrovaApp::exec()
{
    const QuitSignals quitSignals;
    const int status = QApplication::exec();
    // no child of a running operation outlives Kestrova, and nothing of the chat is lost
    Workspace::endAll();
    ProjectStore::waitForRemovals();
    Project::waitForAllSaves();
    return status;
}

void KestrovaApp::setProjectViewFactory(RootView::ProjectViewFactory factory)
{
    m_projectViewFactory = std::move(factory);
}

QList<QMainWindow *> KestrovaApp::mainWindows() const
{
    QList<QMainWindow *> windows;
    for (const QPointer<QMainWindow> &window : m_windows) {
        if (window) {
            windows << window;
        }
    }
    return windows;
}
