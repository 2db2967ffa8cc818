#include "setup/terminalpane.h"

#include "platform/l10n.h"
#include "setup/terminalcontroller.h"
#include "terminal/terminalemulatorview.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TerminalPane::TerminalPane(TerminalController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_view(controller->view())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    if (m_view) {
        m_view->setAccessibleName(Kestrova::tr("Terminal"));
    }

    m_elsewhere = new QWidget(this);
    auto *note = new QVBoxLayout(m_elsewhere);
    note->addStretch();
    auto *text = new QLabel(Kestrova::tr("Das Terminal ist in einem anderen Fenster geöffnet."), m_elsewhere);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);
    m_takeOverButton = new QPushButton(Kestrova::tr("Hierher holen"), m_elsewhere);
    note->addWidget(text);
    note->addWidget(m_takeOverButton, 0, Qt::AlignHCenter);
    note->addStretch();
    layout->addWidget(m_elsewhere);
    connect(m_takeOverButton, &QPushButton::clicked, this, [this] {
        takeOver();
        if (m_view) {
            m_view->setFocus(Qt::OtherFocusReason); // brought here to type into
        }
    });

    connect(controller, &TerminalController::shownInChanged, this, &TerminalPane::showWhere);
    const QWidget *shownIn = controller->shownIn();
    if (!shownIn || shownIn == window()) {
        takeOver();
    } else {
        showWhere();
    }
    controller->startShell();
}

TerminalPane::~TerminalPane()
{
    if (!m_controller) {
        return;
    }
    disconnect(m_controller, nullptr, this, nullptr);
    // hand the view back before Qt deletes the children: it outlives every pane
    const bool held = holdsView();
    if (held) {
        layout()->removeWidget(m_view);
        m_view->hide();
        m_view->setParent(nullptr);
    }
    // still shown means this window closes: another window's pane takes the terminal
    if (held && m_controller->visible()) {
        m_controller->handOver(window());
    }
}

bool TerminalPane::holdsView() const
{
    return m_view && m_view->parentWidget() == this;
}

void TerminalPane::takeOver()
{
    if (!m_controller) {
        return;
    }
    m_controller->setShownIn(window());
    showWhere();
}

void TerminalPane::showWhere()
{
    if (!m_controller || !m_view) {
        return;
    }
    if (!m_controller->shownIn()) {
        takeOver(); // the window that had it has closed
        return;
    }
    const bool here = m_controller->shownIn() == window();
    if (here && !holdsView()) {
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_view);
        m_view->show();
    }
    m_elsewhere->setVisible(!here);
}
