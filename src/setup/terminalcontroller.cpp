#include "setup/terminalcontroller.h"

#include "runner/tools.h"
#include "terminal/terminalemulatorview.h"

#include <QFontDatabase>

#include <utility>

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
    connect(m_view, &TerminalEmulatorView::firstOutput, this, [this] { m_view->send(std::exchange(m_held, {})); });
    connect(m_view, &TerminalEmulatorView::processExited, this, [this] { m_held.clear(); });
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
    if (folder) {
        QString quoted = *folder;
        quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        type(QStringLiteral("cd '") + quoted + QStringLiteral("'\n"));
    }
    type(run ? command + QLatin1Char('\n') : command);
    if (m_view->window() != m_view) {
        m_view->setFocus(Qt::OtherFocusReason); // the person's keys go to the terminal
    }
}

void TerminalController::type(const QString &text)
{
    if (m_view->isRunning() && !m_view->hasPrinted()) {
        // typed before the shell set up its line editor, the terminal would echo the text and
        // the editor draw it once more: it waits for the shell's first output, its prompt
        m_held += text;
        return;
    }
    m_view->send(text);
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
