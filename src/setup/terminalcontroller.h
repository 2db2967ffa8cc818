#pragma once

#include "runner/runner.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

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
    // `command`, pressing Return only when `run` is true.
    void run(const QString &command, bool run, const std::optional<QString> &folder = std::nullopt);

    // Starts the login shell unless it was started before (also when it has ended since).
    void startShell();

    // "name=value" strings, one per entry.
    static QStringList environmentList(const Environment &environment);

Q_SIGNALS:
    void visibleChanged(bool visible);
    void shownInChanged(QWidget *window);

private:
    void type(const QString &text);

    bool m_visible = false;
    QPointer<TerminalEmulatorView> m_view;
    bool m_started = false;
    QPointer<QWidget> m_shownIn;
    QString m_held; // typed before the shell's first output
};
