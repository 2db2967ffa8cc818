#pragma once

#include "application/rootview.h"

#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>

#include <memory>

class ProjectStore;
class SetupModel;
class TerminalController;

// The application: starts the update check, owns the three long-lived models (made on first
// use, kept for the life of the process) and makes the main windows and the settings window.
class KestrovaApp : public QObject
{
    Q_OBJECT

public:
    // Starts the updater once, when the application is set up for updates.
    explicit KestrovaApp(QObject *parent = nullptr);
    ~KestrovaApp() override;

    ProjectStore *store();
    SetupModel *setup();
    TerminalController *terminal();

    // A new main window (deleted when closed): the root view, its toolbar and the menu.
    QMainWindow *newMainWindow();
    // Opens another main window on the same models, with its own selection and start-up checks.
    QMainWindow *showNewMainWindow();
    // The main windows still open, oldest first.
    QList<QMainWindow *> mainWindows() const;
    // The settings window with the language switch, made on first use.
    QWidget *settingsWindow();
    // Shows the settings window, opening it centred on the main window it is asked from (none:
    // the main window opened last).
    void showSettings(QWidget *mainWindow = nullptr);
    void showAbout(QWidget *parent);

    // Runs the application until it quits (the Quit command, the last window closed, or SIGTERM,
    // SIGHUP or SIGINT), then ends what still runs as the stop buttons do and waits for the chat
    // saves. Returns the event loop's exit status.
    int exec();

    // How every main window made from now on shows a chosen project.
    void setProjectViewFactory(RootView::ProjectViewFactory factory);

private:
    std::unique_ptr<ProjectStore> m_store;
    std::unique_ptr<SetupModel> m_setup;
    std::unique_ptr<TerminalController> m_terminal;
    RootView::ProjectViewFactory m_projectViewFactory;
    QList<QPointer<QMainWindow>> m_windows;
    QPointer<QWidget> m_settings;
};
