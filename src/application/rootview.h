#pragma once

#include "application/sidebar.h"
#include "projects/project.h"
#include "setup/setupcheck.h"
#include "widgets/symbols.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <variant>

class QAction;
class QDialog;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QWindow;
class ProjectStore;
class SetupModel;
class TerminalController;
class TerminalPane;

// The content of a main window: the sidebar with the setup row and the person's apps, the detail
// area (setup screen or the chosen app's chat) with the terminal pane below it, the toolbar, the
// new-app dialog and the start-up checks.
class RootView : public QWidget
{
    Q_OBJECT

public:
    // The sidebar selection: the setup row, or a project row by the project's id (folder name).
    using SetupRow = Sidebar::SetupRow;
    using ProjectRow = Sidebar::ProjectRow;
    using Sel = Sidebar::Sel;

    // Makes the detail screen of a chosen project; called anew each time another project is
    // chosen, and the screen it made is deleted when the choice moves on.
    using ProjectViewFactory = std::function<QWidget *(const ProjectPtr &project, QWidget *parent)>;

    RootView(ProjectStore *store, SetupModel *setup, TerminalController *terminal, QWidget *parent = nullptr);
    ~RootView() override;

    std::optional<Sel> selection() const { return m_selection; }
    void setSelection(const std::optional<Sel> &selection);

    // Whether the sidebar column is shown.
    bool sidebarShown() const { return m_sidebarShown; }
    void setSidebarShown(bool shown);

    // The new-app dialog: the text of its field, and whether it is shown.
    QString newName() const { return m_newName; }
    void setNewName(const QString &name);
    bool askName() const { return m_askName; }
    void setAskName(bool ask);

    // Replaces the default detail screen of a project (a plain page with its name).
    void setProjectViewFactory(ProjectViewFactory factory);

    // Makes a project from the dialog's name and opens it; an empty name or a failure does nothing.
    void createProject();
    // Moves a project to the Trash without asking; its selection goes back to the setup row.
    void moveToTrash(const ProjectPtr &project);
    void revealInFinder(const ProjectPtr &project);
    void openInXcode(const ProjectPtr &project);

    // Runs all setup checks and, when everything is ready, asks the agent for its quota once.
    QCoro::Task<> startup();

    // The setup row's icon: the green seal when every check is ok or optional, else the orange wrench.
    static Symbol setupStatusIcon(const QList<SetupCheck> &checks);
    Symbol setupStatusIcon() const;

    // The screen in the detail area's top pane; null when the chosen project no longer exists.
    QWidget *detailContent() const { return m_detail; }

    // The window's toolbar; the main window takes it in.
    QToolBar *toolBar() const;
    QAction *terminalAction() const { return m_terminalAction; }
    QAction *sidebarAction() const { return m_sidebarAction; }
    // Moves the keys between the shown terminal and the screen above it: the terminal keeps Tab
    // for the shell, so this is the keyboard's way out of it.
    QAction *terminalFocusAction() const { return m_terminalFocusAction; }
    // The actions of the window's "Darstellung" menu, each with its shortcut.
    QList<QAction *> viewActions() const;
    QListView *sidebar() const;
    QPushButton *newAppButton() const;
    QDialog *newAppDialog() const;
    TerminalPane *terminalPane() const;

    // The context menu of a project row.
    QMenu *contextMenu(const ProjectPtr &project);

Q_SIGNALS:
    void selectionChanged();
    // The window title the detail screen asks for.
    void titleChanged(const QString &title);
    // The start-up checks that showing the window began have ended.
    void startupFinished();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs the start-up checks once, reporting startupFinished.
    void beginStartup();
    void buildToolBar();
    void showProjects();
    void showSetupStatus();
    void showDetail();
    void showTerminal(bool visible);
    void switchTerminalFocus();
    // The control of this content that has the keys, or had them last while a menu bar has them.
    QWidget *focusInContent() const;
    // Gives the keys back to the screen: to what had them before the terminal, else to the
    // detail screen's first control.
    void focusScreen();
    void showTitle();
    QDialog *makeDialog();

    QPointer<ProjectStore> m_store;
    QPointer<SetupModel> m_setup;
    QPointer<TerminalController> m_terminal;

    std::optional<Sel> m_selection = SetupRow{};
    bool m_sidebarShown = true;
    QString m_newName;
    bool m_askName = false;
    bool m_started = false;
    // the window whose first showing on screen the start-up checks wait for
    QPointer<QWindow> m_awaitedWindow;

    ProjectViewFactory m_projectViewFactory;
    QSplitter *m_columns = nullptr;
    Sidebar *m_sidebar = nullptr;
    QSplitter *m_detailArea = nullptr;
    QWidget *m_detailHost = nullptr;
    QPointer<QWidget> m_detail;
    QString m_detailIdentity;
    QList<QPointer<QAction>> m_detailActions;
    QPointer<TerminalPane> m_terminalPane;
    QPointer<QWidget> m_focusBeforeTerminal;
    QPointer<QWidget> m_lastFocus;
    QPointer<QToolBar> m_toolBar;
    QAction *m_sidebarAction = nullptr;
    QAction *m_terminalAction = nullptr;
    QAction *m_terminalFocusAction = nullptr;
    QPointer<QDialog> m_dialog;
    QLineEdit *m_nameField = nullptr;
};
