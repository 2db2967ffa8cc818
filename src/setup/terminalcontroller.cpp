#include "setup/terminalcontroller.h"

#include "runner/tools.h"
#include "terminal/terminalemulatorview.h"

#include <QFontDatabase>
#include <QTimer>

namespace {

TerminalEmulatorView *makeRealView(const QRect &frame)
{
    return new TerminalEmulatorView(frame);
}

} // namespace

TerminalController::TerminalController(QObject *parent)
    : TerminalController(makeRealView, parent)
{
}

TerminalController::TerminalController(const ViewFactory &makeView, QObject *parent)
    : QObject(parent)
    , m_view(makeView(QRect(0, 0, 600, 240)))
{
    m_promptCheck = new QTimer(this);
    m_promptCheck->setInterval(kPromptCheckMs);
    connect(m_promptCheck, &QTimer::timeout, this, [this] { typeHeld(true); });
    // a shell prints its prompt when it has the terminal back
    connect(m_view, &TerminalEmulatorView::output, this, [this] {
        m_outputSinceTick = true;
        typeHeld();
    });
    connect(m_view, &TerminalEmulatorView::processExited, this, [this] {
        m_held.clear();
        m_promptCheck->stop();
    });
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    m_view->setFont(font);
}

TerminalController::~TerminalController()
{
    delete m_view.data();
}

TerminalEmulatorView *TerminalController::view() const
{
    return m_view;
}

void TerminalController::setVisible(bool visible)
{
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    Q_EMIT visibleChanged(m_visible);
}

void TerminalController::setShownIn(QWidget *window)
{
    if (m_shownIn == window) {
        return;
    }
    m_shownIn = window;
    Q_EMIT shownInChanged(m_shownIn);
}

void TerminalController::handOver(const QWidget *window)
{
    if (m_shownIn && m_shownIn != window) {
        return;
    }
    // told also when the guard has already let go of the closing window
    m_shownIn = nullptr;
    Q_EMIT shownInChanged(nullptr);
}

void TerminalController::startShell()
{
    if (m_started) {
        return;
    }
    m_started = true;
    m_view->startProcess(Tools::zsh(), {QStringLiteral("-l")}, environmentList(Runner::childEnvironment()),
                         QStringLiteral("-zsh"));
}

void TerminalController::run(const QString &command, bool run, const std::optional<QString> &folder)
{
    setVisible(true);
    startShell();
    QStringList pieces;
    if (folder) {
        QString quoted = *folder;
        quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        pieces << QStringLiteral("cd '") + quoted + QStringLiteral("'\n");
    }
    pieces << (run ? command + QLatin1Char('\n') : command);
    m_held << pieces;
    typeHeld();
    if (m_view->window() != m_view) {
        m_view->setFocus(Qt::OtherFocusReason); // the person's keys go to the terminal
    }
}

void TerminalController::typeHeld(bool tick)
{
    while (!m_held.isEmpty()) {
        // a view whose shell never started takes the text as it is
        if (m_view->isRunning() && !shellAtPrompt(tick)) {
            m_promptCheck->start();
            return;
        }
        const QStringList pieces = m_held.takeFirst();
        for (const QString &piece : pieces) {
            m_view->send(piece);
        }
        m_mayRun = pieces.last().endsWith(QLatin1Char('\n'));
        m_jobSeen = false;
        m_quietTicks = 0;
        tick = false;
    }
    m_promptCheck->stop();
}

bool TerminalController::shellAtPrompt(bool tick)
{
    // typed before the shell set up its line editor, the terminal would echo the text and the
    // editor draw it once more: the first command waits for the shell's first output, its prompt
    if (!m_view->hasPrinted()) {
        return false;
    }
    if (!m_view->processOwnsTerminal()) {
        // a program the shell started reads what is typed: a password would be typed there
        m_jobSeen = true;
        m_quietTicks = 0;
        m_outputSinceTick = false;
        return false;
    }
    if (tick) {
        m_quietTicks = m_outputSinceTick ? 0 : m_quietTicks + 1;
        m_outputSinceTick = false;
    }
    return !m_mayRun || m_jobSeen || m_quietTicks >= kQuietTicks;
}

QStringList TerminalController::environmentList(const Environment &environment)
{
    QStringList list;
    list.reserve(environment.size());
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        list << it.key() + QLatin1Char('=') + it.value();
    }
    return list;
}
