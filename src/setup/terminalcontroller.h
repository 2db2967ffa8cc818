#pragma once

#include "runner/runner.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QTimer;
class QWidget;
class TerminalEmulatorView;

// The one embedded terminal of the application: owns the terminal view, starts the person's
// login shell in it at most once, shows the pane and types commands into the shell.
class TerminalController : public QObject
{
    Q_OBJECT

public:
    // Makes the view for the given frame; tests hand in a recording one.
    using ViewFactory = std::function<TerminalEmulatorView *(const QRect &frame)>;

    explicit TerminalController(QObject *parent = nullptr);
    explicit TerminalController(const ViewFactory &makeView, QObject *parent = nullptr);
    ~TerminalController() override;

    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    TerminalEmulatorView *view() const;
    bool started() const { return m_started; }

    // The window whose pane holds the view: the one that showed the terminal last. The panes of
    // other windows say where it is; none when that window has closed.
    QWidget *shownIn() const { return m_shownIn; }
    void setShownIn(QWidget *window);
    // A closing window gives the view up, so the pane of another window takes it.
    void handOver(const QWidget *window);

    // Shows the pane, starts the shell if needed, changes to `folder` when given, and types
    // `command`, pressing Return only when `run` is true. The command is typed only into the shell
    // itself at its prompt: while a program it started reads the terminal (a password prompt), it
    // waits until the shell is back, and is dropped when the shell ends first.
    void run(const QString &command, bool run, const std::optional<QString> &folder = std::nullopt);

    // Starts the login shell unless it was started before (also when it has ended since).
    void startShell();

    // How often the shell is looked at while a command waits for it, besides its output.
    static constexpr int kPromptCheckMs = 250;
    // Looks in a row at a quiet shell that has the terminal, after which a command typed with
    // Return counts as done (a command that never left the shell, or ended unseen).
    static constexpr int kQuietTicks = 3;

    // "name=value" strings, one per entry.
    static QStringList environmentList(const Environment &environment);

Q_SIGNALS:
    void visibleChanged(bool visible);
    void shownInChanged(QWidget *window);

private:
    // Types the waiting commands that the shell can take now, in order.
    void typeHeld(bool tick = false);
    // Whether the shell itself waits at its prompt for what is typed.
    bool shellAtPrompt(bool tick);

    bool m_visible = false;
    QPointer<TerminalEmulatorView> m_view;
    bool m_started = false;
    QPointer<QWidget> m_shownIn;
    // commands waiting for the shell, each as the pieces to type
    QList<QStringList> m_held;
    QTimer *m_promptCheck = nullptr;
    // a command typed with Return may still run: the shell counts as back at its prompt once a
    // job of it was seen holding the terminal and gave it back, or the shell sat quiet for a while
    bool m_mayRun = false;
    bool m_jobSeen = false;
    bool m_outputSinceTick = false;
    int m_quietTicks = 0;
};
