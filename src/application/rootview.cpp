#include "application/rootview.h"

#include "agent/claudeagent.h"
#include "platform/desktop.h"
#include "platform/l10n.h"
#include "projects/projectstore.h"
#include "setup/setupmodel.h"
#include "setup/setupview.h"
#include "setup/terminalcontroller.h"
#include "setup/terminalpane.h"
#include "terminal/terminalemulatorview.h"
#include "widgets/style.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>

namespace {

const QString kSetupIdentity = QStringLiteral("setup");

// Strips spaces and tabs (every whitespace but line breaks) from both ends.
QString trimmedName(const QString &text)
{
    const auto blank = [](QChar c) {
        return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar(0x0b) &&
               c != QChar(0x0c) && c != QChar(0x85) && c != QChar(QChar::LineSeparator) &&
               c != QChar(QChar::ParagraphSeparator);
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    while (end > begin && blank(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// The detail screen of a project until the chat screen is plugged in: its name, large.
QWidget *placeholderView(const ProjectPtr &project, QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setWindowTitle(project->info().name);
    auto *layout = new QVBoxLayout(view);
    auto *name = new QLabel(project->info().name, view);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    Style::setFont(name, Style::Text::title2);
    layout->addWidget(name);
    return view;
}

QCoro::Task<> runStartup(QPointer<SetupModel> setup)
{
    if (!setup) {
        co_return;
    }
    co_await setup->refresh();
    if (!setup || !setup->allReady()) {
        co_return;
    }
    co_await ClaudeAgent::refreshQuota();
}

// Shows or hides the sidebar: the system's own shortcut on a Mac (Control-Command-S; Qt calls
// Command Control there), and Control-Alt-S elsewhere.
QKeySequence sidebarShortcut()
{
#ifdef Q_OS_MACOS
    return QKeySequence(Qt::CTRL | Qt::META | Qt::Key_S);
#else
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S);
#endif
}

} // namespace

RootView::RootView(ProjectStore *store, SetupModel *setup, TerminalController *terminal, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_setup(setup)
    , m_terminal(terminal)
    , m_projectViewFactory(placeholderView)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // a menu bar takes the keys while the person goes through its menus, and gives them back
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now)) {
            m_lastFocus = now;
        }
    });

    m_columns = new QSplitter(Qt::Horizontal, this);
    m_columns->setChildrenCollapsible(false);
    m_columns->setHandleWidth(1);
    layout->addWidget(m_columns);

    m_sidebar = new Sidebar(store, m_columns);
    connect(m_sidebar, &Sidebar::chosen, this, [this] { setSelection(m_sidebar->chosenRow()); });
    connect(m_sidebar, &Sidebar::newAppRequested, this, [this] { setAskName(true); });
    connect(m_sidebar, &Sidebar::revealRequested, this, &RootView::revealInFinder);
    connect(m_sidebar, &Sidebar::openInXcodeRequested, this, &RootView::openInXcode);
    connect(m_sidebar, &Sidebar::trashRequested, this, &RootView::moveToTrash);

    m_detailArea = new QSplitter(Qt::Vertical, m_columns);
    m_detailArea->setChildrenCollapsible(false);
    m_detailHost = new QWidget(m_detailArea);
    m_detailHost->setMinimumHeight(380);
    auto *hostLayout = new QVBoxLayout(m_detailHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);

    m_columns->addWidget(m_sidebar);
    m_columns->addWidget(m_detailArea);
    m_columns->setStretchFactor(0, 0);
    m_columns->setStretchFactor(1, 1);
    m_columns->setSizes({230, 1000});

    buildToolBar();

    connect(store, &ProjectStore::projectsChanged, this, [this] {
        showProjects();
        showDetail();
    });
    connect(setup, &SetupModel::checksChanged, this, &RootView::showSetupStatus);
    connect(terminal, &TerminalController::visibleChanged, this, &RootView::showTerminal);

    showProjects();
    showSetupStatus();
    showDetail();
    showTerminal(terminal->visible());
}

RootView::~RootView()
{
    // a toolbar no window took in is still ours
    if (m_toolBar && !m_toolBar->parent()) {
        delete m_toolBar.data();
    }
}

QToolBar *RootView::toolBar() const
{
    return m_toolBar;
}

QDialog *RootView::newAppDialog() const
{
    return m_dialog;
}

TerminalPane *RootView::terminalPane() const
{
    return m_terminalPane;
}

QListView *RootView::sidebar() const
{
    return m_sidebar->list();
}

QPushButton *RootView::newAppButton() const
{
    return m_sidebar->newAppButton();
}

void RootView::buildToolBar()
{
    m_toolBar = new QToolBar;
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(18, 18));
    m_toolBar->toggleViewAction()->setEnabled(false);

    m_sidebarAction = new QAction(symbolIcon(QStringLiteral("sidebar.left")),
                                  Kestrova::tr("Seitenleiste ein- oder ausblenden"), this);
    m_sidebarAction->setPriority(QAction::LowPriority); // the icon alone, like the system's toggle
    m_sidebarAction->setShortcut(sidebarShortcut());
    connect(m_sidebarAction, &QAction::triggered, this, [this] { setSidebarShown(!m_sidebarShown); });
    m_toolBar->addAction(m_sidebarAction);

    auto *spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);

    m_terminalAction = new QAction(symbolIcon(QStringLiteral("apple.terminal")), Kestrova::tr("Terminal"), this);
    m_terminalAction->setToolTip(Kestrova::tr("Terminal ein- oder ausblenden"));
    m_terminalAction->setCheckable(true);
    // Control with Shift: a shell never sees it, since a terminal cannot tell it from Control alone
    m_terminalAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y));
    connect(m_terminalAction, &QAction::triggered, this, [this] {
        if (m_terminal) {
            if (!m_terminal->visible()) {
                m_terminal->setShownIn(window()); // shown from here, so it shows here
            }
            m_terminal->setVisible(!m_terminal->visible());
        }
    });
    m_toolBar->addAction(m_terminalAction);

    // F6 moves between the parts of a window on every desktop, and no shell uses it
    m_terminalFocusAction = new QAction(Kestrova::tr("Zwischen Terminal und Bildschirm wechseln"), this);
    m_terminalFocusAction->setShortcut(QKeySequence(Qt::Key_F6));
    connect(m_terminalFocusAction, &QAction::triggered, this, &RootView::switchTerminalFocus);

    // the shortcuts belong to the window's content, so they work also without a menu bar
    for (QAction *action : viewActions()) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

QList<QAction *> RootView::viewActions() const
{
    return {m_sidebarAction, m_terminalAction, m_terminalFocusAction};
}

QWidget *RootView::focusInContent() const
{
    QWidget *focus = window()->focusWidget();
    return focus && isAncestorOf(focus) ? focus : m_lastFocus.data();
}

void RootView::switchTerminalFocus()
{
    QWidget *focus = focusInContent();
    if (m_terminalPane && focus && m_terminalPane->isAncestorOf(focus)) {
        focusScreen();
        return;
    }
    if (!m_terminalPane) {
        return;
    }
    m_focusBeforeTerminal = focus;
    if (m_terminalPane->holdsView() && m_terminal) {
        m_terminal->view()->setFocus(Qt::ShortcutFocusReason);
    } else {
        m_terminalPane->takeOverButton()->setFocus(Qt::ShortcutFocusReason);
    }
}

void RootView::focusScreen()
{
    QWidget *back = m_focusBeforeTerminal && m_focusBeforeTerminal->isVisible() &&
                            !(m_terminalPane && m_terminalPane->isAncestorOf(m_focusBeforeTerminal))
                        ? m_focusBeforeTerminal.data()
                        : nullptr;
    // else the detail screen's first control that Tab would reach
    for (QWidget *candidate = m_detail; !back && candidate;) {
        if (candidate->isVisible() && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            back = candidate;
            break;
        }
        candidate = candidate->nextInFocusChain();
        if (candidate == m_detail || !m_detail->isAncestorOf(candidate)) {
            break;
        }
    }
    if (!back) {
        back = m_detail;
    }
    if (back) {
        back->setFocus(Qt::ShortcutFocusReason);
    }
}

void RootView::setSelection(const std::optional<Sel> &selection)
{
    if (m_selection == selection) {
        return;
    }
    m_selection = selection;
    m_sidebar->showSelection(m_selection);
    showDetail();
    Q_EMIT selectionChanged();
}

void RootView::setSidebarShown(bool shown)
{
    if (m_sidebarShown == shown) {
        return;
    }
    m_sidebarShown = shown;
    m_sidebar->setVisible(shown);
}

void RootView::setNewName(const QString &name)
{
    if (m_newName == name) {
        return;
    }
    m_newName = name;
    if (m_nameField && m_nameField->text() != name) {
        m_nameField->setText(name);
    }
}

void RootView::setAskName(bool ask)
{
    if (m_askName == ask) {
        return;
    }
    m_askName = ask;
    if (ask) {
        QDialog *dialog = m_dialog ? m_dialog.data() : makeDialog();
        m_nameField->setText(m_newName);
        dialog->open();
        m_nameField->setFocus(Qt::OtherFocusReason);
    } else if (m_dialog && m_dialog->isVisible()) {
        m_dialog->hide();
    }
}

QDialog *RootView::makeDialog()
{
    auto *dialog = new QDialog(this);
    m_dialog = dialog;
    dialog->setObjectName(QStringLiteral("newAppDialog"));
    dialog->setWindowTitle(Kestrova::tr("Neue App"));
    dialog->setWindowModality(Qt::WindowModal);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(8);
    auto *title = new QLabel(Kestrova::tr("Wie soll deine App heißen?"), dialog);
    Style::setFont(title, Style::Text::headline);
    auto *message = new QLabel(Kestrova::tr("Ein kurzer Arbeitstitel reicht."), dialog);
    message->setWordWrap(true);
    m_nameField = new QLineEdit(dialog);
    m_nameField->setPlaceholderText(Kestrova::tr("z. B. Gießplan"));
    m_nameField->setAccessibleName(title->text());
    m_nameField->setMinimumWidth(280);
    connect(m_nameField, &QLineEdit::textChanged, this, &RootView::setNewName);
    layout->addWidget(title);
    layout->addWidget(message);
    layout->addSpacing(4);
    layout->addWidget(m_nameField);
    layout->addSpacing(8);

    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *create = buttons->addButton(Kestrova::tr("Erstellen"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Kestrova::tr("Abbrechen"), QDialogButtonBox::RejectRole);
    create->setDefault(true);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::accepted, this, &RootView::createProject);
    connect(dialog, &QDialog::rejected, this, [this] { setNewName(QString()); });
    connect(dialog, &QDialog::finished, this, [this] { setAskName(false); });
    return dialog;
}

void RootView::setProjectViewFactory(ProjectViewFactory factory)
{
    m_projectViewFactory = factory ? std::move(factory) : ProjectViewFactory(placeholderView);
    // a shown project screen is made anew by the new factory
    if (m_detailIdentity != kSetupIdentity) {
        m_detailIdentity.clear();
        showDetail();
    }
}

void RootView::createProject()
{
    const QString name = trimmedName(m_newName);
    setNewName(QString());
    if (name.isEmpty() || !m_store) {
        return;
    }
    ProjectPtr project;
    try {
        project = m_store->create(name);
    } catch (const std::exception &) {
        return; // dropped: whatever went wrong is left to the store
    }
    setSelection(ProjectRow{project->id()});
    setSidebarShown(true);
}

void RootView::moveToTrash(const ProjectPtr &project)
{
    if (!project || !m_store) {
        return;
    }
    if (m_selection == Sel(ProjectRow{project->id()})) {
        setSelection(SetupRow{});
    }
    m_store->remove(project);
}

void RootView::revealInFinder(const ProjectPtr &project)
{
    if (project) {
        Desktop::reveal(project->dir());
    }
}

void RootView::openInXcode(const ProjectPtr &project)
{
    if (project) {
        Desktop::openXcodeProject(
            QDir(project->appDir()).filePath(project->info().target + QStringLiteral(".xcodeproj")));
    }
}

QCoro::Task<> RootView::startup()
{
    return runStartup(m_setup);
}

Symbol RootView::setupStatusIcon(const QList<SetupCheck> &checks)
{
    const bool ready = std::all_of(checks.cbegin(), checks.cend(), [](const SetupCheck &c) { return c.isReady(); });
    return ready ? Symbol{QStringLiteral("checkmark.seal.fill"), Tint::green}
                 : Symbol{QStringLiteral("wrench.and.screwdriver"), Tint::orange};
}

Symbol RootView::setupStatusIcon() const
{
    return setupStatusIcon(m_setup ? m_setup->checks() : QList<SetupCheck>());
}

QMenu *RootView::contextMenu(const ProjectPtr &project)
{
    return m_sidebar->contextMenu(project);
}

void RootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started || m_awaitedWindow) {
        return;
    }
    // the checks start once the window is on screen: the person sees it first, and the children
    // they start do not hold up its first paint
    QWindow *shown = window()->windowHandle();
    if (!shown || shown->isExposed()) {
        beginStartup();
        return;
    }
    m_awaitedWindow = shown;
    shown->installEventFilter(this);
}

bool RootView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_awaitedWindow && event->type() == QEvent::Expose && m_awaitedWindow->isExposed()) {
        m_awaitedWindow->removeEventFilter(this);
        m_awaitedWindow = nullptr;
        // after the window has handled its exposure, which paints it
        QMetaObject::invokeMethod(this, &RootView::beginStartup, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void RootView::beginStartup()
{
    if (m_started) {
        return;
    }
    m_started = true;
    // the chats the person may open next, then the checks
    if (m_store) {
        m_store->readChatsInBackground();
    }
    QCoro::connect(startup(), this, [this] { Q_EMIT startupFinished(); });
}

void RootView::showProjects()
{
    m_sidebar->showProjects();
    m_sidebar->showSelection(m_selection);
}

void RootView::showSetupStatus()
{
    m_sidebar->setSetupIcon(symbolIcon(setupStatusIcon()));
}

void RootView::showDetail()
{
    QString identity;
    ProjectPtr project;
    if (!m_selection || std::holds_alternative<SetupRow>(*m_selection)) {
        identity = kSetupIdentity;
    } else if (m_store) {
        project = m_store->find(std::get<ProjectRow>(*m_selection).id);
        if (project) {
            identity = QStringLiteral("project:") + project->id();
        }
    }
    if (identity == m_detailIdentity && (m_detail || identity.isEmpty())) {
        return;
    }
    m_detailIdentity = identity;

    for (const QPointer<QAction> &action : std::as_const(m_detailActions)) {
        if (action && m_toolBar) {
            m_toolBar->removeAction(action);
        }
    }
    m_detailActions.clear();
    if (m_detail) {
        // the old screen (and the workspace it holds) goes once the current event is done
        m_detail->hide();
        m_detailHost->layout()->removeWidget(m_detail);
        m_detail->deleteLater();
        m_detail = nullptr;
    }

    if (identity == kSetupIdentity) {
        m_detail = new SetupView(m_setup, m_terminal, m_detailHost);
    } else if (project) {
        m_detail = m_projectViewFactory(project, m_detailHost);
    }
    if (m_detail) {
        m_detailHost->layout()->addWidget(m_detail);
        m_detail->show();
        for (QAction *action : m_detail->actions()) {
            m_toolBar->insertAction(m_terminalAction, action);
            m_detailActions << action;
        }
        connect(m_detail, &QWidget::windowTitleChanged, this, &RootView::showTitle);
    }
    showTitle();
}

void RootView::showTerminal(bool visible)
{
    m_terminalAction->setChecked(visible);
    if (visible && !m_terminalPane && m_terminal) {
        // keys typed "into the terminal" must never reach the chat as a wish
        m_focusBeforeTerminal = focusInContent();
        auto *pane = new TerminalPane(m_terminal, m_detailArea);
        pane->setMinimumHeight(140);
        pane->setBackgroundRole(QPalette::Base);
        pane->setAutoFillBackground(true);
        m_terminalPane = pane;
        m_detailArea->addWidget(pane);
        const int total = m_detailArea->height();
        m_detailArea->setSizes({qMax(380, total - 220), 220});
        if (!m_terminal->shownIn() || m_terminal->shownIn() == window()) {
            m_terminal->view()->setFocus(Qt::OtherFocusReason); // the other windows' panes only say where it is
        }
    } else if (!visible && m_terminalPane) {
        QWidget *focus = window()->focusWidget();
        const bool terminalHadFocus = !focus || m_terminalPane->isAncestorOf(focus);
        delete m_terminalPane.data();
        if (terminalHadFocus) {
            // back to the screen that had the keys; a screen chosen meanwhile takes them itself
            focusScreen();
        }
        m_focusBeforeTerminal = nullptr;
    }
}

void RootView::showTitle()
{
    const QString title = m_detail ? m_detail->windowTitle() : QString();
    Q_EMIT titleChanged(title.isEmpty() ? Kestrova::tr("Kestrova") : title);
}
